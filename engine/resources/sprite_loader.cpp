/*
 * Turns a PNG resource into sprites and sets its texture's sampling options, both steered by an
 * optional JSON sidecar. The two public functions each read the sidecar for themselves through
 * ReadSidecar and share no state here. In LoadSprites the top-level settings become the defaults
 * on which each part's own settings are layered before MakeSprite builds it. A bad value throws
 * ResourceError naming the file and field, so a caller gets the complete list of sprites or none.
 */
#include "engine/resources/sprite_loader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads the numeric array `field` of `node` into `out` (size n), naming the field on error.
void ReadFloats(const Json& node, const char* field, float* out, size_t n, const std::string& file,
                const std::string& where) {
    const auto it = node.find(field);
    // A missing field leaves `out` as it was; callers put the fallback there beforehand, which is
    // how defaults and the missing-rect test work.
    if (it == node.end())
        return;
    // The length must match exactly: a pivot of three numbers is an error, not cut down to two.
    if (!it->is_array() || it->size() != n)
        throw ResourceError(file,
                            where + "'" + field + "' must be an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number())
            throw ResourceError(file, where + "'" + field + "' must hold numbers only");
        out[i] = (*it)[i].get<float>();
    }
}

struct SpriteSettings {
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100.0f;
};

// Starts from a copy of the defaults and replaces only the fields the node holds. With a default
// of 100 pixels per unit, a node that gives just a pivot keeps the 100 and the default border.
SpriteSettings ReadSettings(const Json& node, const SpriteSettings& defaults, const std::string& file,
                            const std::string& where) {
    SpriteSettings s = defaults;
    float pivot[2] = {s.pivot.x, s.pivot.y};
    ReadFloats(node, "pivot", pivot, 2, file, where);
    s.pivot = {pivot[0], pivot[1]};
    float border[4] = {s.border.x, s.border.y, s.border.z, s.border.w};
    ReadFloats(node, "border", border, 4, file, where);
    s.border = {border[0], border[1], border[2], border[3]};
    if (const auto it = node.find("pixelsPerUnit"); it != node.end()) {
        if (!it->is_number() || it->get<float>() <= 0)
            throw ResourceError(file, where + "'pixelsPerUnit' must be a positive number");
        s.pixelsPerUnit = it->get<float>();
    }
    return s;
}

std::unique_ptr<Sprite> MakeSprite(Texture* texture, Rect rect, const SpriteSettings& s, std::string name) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(std::move(name));
    sprite->texture = texture;
    sprite->rect = rect;
    sprite->pivot = s.pivot;
    sprite->border = s.border;
    sprite->pixelsPerUnit = s.pixelsPerUnit;
    return sprite;
}

// The sidecar's JSON object, or a null value when the PNG has no sidecar.
Json ReadSidecar(const ResourceFile& file, std::string& sidecar) {
    // The path goes back through `sidecar` so callers can name the sidecar, not the PNG, in their
    // own errors.
    sidecar = file.SiblingPath(".sprite.json");
    if (sidecar.empty())
        return nullptr;
    std::ifstream in(sidecar, std::ios::binary);
    if (!in)
        throw ResourceError(sidecar, "cannot be opened for reading");
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    try {
        // An empty sidecar ends here as a parse error, since empty text is not valid JSON; an
        // empty object `{}` is accepted and changes nothing.
        root = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw ResourceError(sidecar, std::string("malformed JSON: ") + e.what());
    }
    if (!root.is_object())
        throw ResourceError(sidecar, "must hold a JSON object");
    return root;
}

// A string field limited to a few words; returns the index of the word, or -1 when absent.
int ReadChoice(const Json& root, const char* field, std::initializer_list<const char*> words,
               const std::string& file) {
    const auto it = root.find(field);
    if (it == root.end())
        return -1;
    // A value of another type skips the search and gets the same error as an unknown word.
    if (it->is_string()) {
        int i = 0;
        for (const char* word : words) {
            if (it->get<std::string>() == word)
                return i;
            ++i;
        }
    }
    std::string allowed;
    for (const char* word : words) allowed += (allowed.empty() ? "" : ", ") + std::string(word);
    throw ResourceError(file, std::string("'") + field + "' must be one of: " + allowed);
}

}  // namespace

void ApplyTextureSettings(const ResourceFile& file, Texture& texture) {
    std::string sidecar;
    const Json root = ReadSidecar(file, sidecar);
    if (root.is_null())
        return;
    // The index follows the order of the words here, so reordering the list would swap the modes.
    // An absent field gives -1 and leaves the texture's setting alone.
    if (const int filter = ReadChoice(root, "filter", {"point", "bilinear"}, sidecar); filter >= 0)
        texture.filter = filter == 0 ? FilterMode::Point : FilterMode::Bilinear;
    if (const int wrap = ReadChoice(root, "wrap", {"clamp", "repeat"}, sidecar); wrap >= 0)
        texture.wrap = wrap == 0 ? WrapMode::Clamp : WrapMode::Repeat;
    if (const auto it = root.find("mipmaps"); it != root.end()) {
        if (!it->is_boolean())
            throw ResourceError(sidecar, "'mipmaps' must be true or false");
        texture.mipmaps = it->get<bool>();
    }
}

std::vector<std::unique_ptr<Asset>> LoadSprites(const ResourceFile& file) {
    // The texture is its own cached asset, shared by every sprite of the file.
    Texture* texture = Resources::Load<Texture>(file.resourcePath);
    if (!texture)
        throw ResourceError(file.filePath, "has no texture to cut sprites from");
    const Rect full{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name;
    // `ui/gear` gives `gear`.
    const std::string stemName = file.resourcePath.substr(file.resourcePath.rfind('/') + 1);

    std::vector<std::unique_ptr<Asset>> out;
    std::string sidecar;
    const Json root = ReadSidecar(file, sidecar);
    if (root.is_null()) {
        out.push_back(MakeSprite(texture, full, {}, stemName));
        return out;
    }
    const SpriteSettings defaults = ReadSettings(root, {}, sidecar, "");
    const auto sprites = root.find("sprites");
    if (sprites == root.end()) {
        out.push_back(MakeSprite(texture, full, defaults, stemName));
        return out;
    }
    if (!sprites->is_array())
        throw ResourceError(sidecar, "'sprites' must be an array");
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& node = (*sprites)[i];
        const std::string where = "sprites[" + std::to_string(i) + "].";
        if (!node.is_object())
            throw ResourceError(sidecar, where + " must be an object");
        const auto name = node.find("name");
        if (name == node.end() || !name->is_string() || name->get<std::string>().empty())
            throw ResourceError(sidecar, where + "'name' must be a non-empty string");
        // The -1 width survives when ReadFloats finds no rect, so it marks the field as missing; a
        // negative width in the file gets the same error.
        float r[4] = {0, 0, -1, -1};
        ReadFloats(node, "rect", r, 4, sidecar, where);
        if (r[2] < 0)
            throw ResourceError(sidecar, where + "'rect' is required");
        // Edges may touch the border: on a 64-pixel-wide texture, x 48 with width 16 ends at 64
        // and passes, while width 17 gives 65 and fails.
        if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > full.width || r[1] + r[3] > full.height)
            throw ResourceError(sidecar, where + "'rect' lies outside the texture");
        out.push_back(MakeSprite(texture, {r[0], r[1], r[2], r[3]},
                                 ReadSettings(node, defaults, sidecar, where), name->get<std::string>()));
    }
    return out;
}

}  // namespace Engine
