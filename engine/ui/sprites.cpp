/*
 * Keeps one table from names to sprites for the whole process and fills it from code, resource
 * folders and JSON descriptions. JSON text goes through ParseSidecar, is checked field by field in
 * AddFromJson and ends in Add, which takes ownership. Register stores a bare pointer to a sprite
 * owned elsewhere. Sprites point at their textures without owning them, and AdoptTexture hands a
 * texture to the table to keep. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/ui/sprites.h"

#include "engine/resources/resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

struct Registry {
    // Pointers without ownership; std::less<> allows lookup by string_view without building a
    // string.
    std::map<std::string, Sprite*, std::less<>> sprites;
    // Held through unique_ptr so that a sprite keeps its address when the vector grows.
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<std::unique_ptr<Texture>> textures;
};
Registry& State() {
    // Built on first use, so code that runs during static initialization can already register
    // sprites.
    static Registry r;
    return r;
}

// Joins the parts into a message such as "ui.json: field 'sprites[2].rect' is missing".
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& what) {
    throw std::runtime_error(file + ": field '" + field + "' " + what);
}

// The count has to match exactly, so callers may index the result without checking its size.
std::vector<float> Numbers(const nlohmann::json& j, const std::string& file, const std::string& field,
                           size_t count) {
    if (!j.is_array() || j.size() != count)
        Fail(file, field, "must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const auto& v : j) {
        if (!v.is_number())
            Fail(file, field, "must be a list of " + std::to_string(count) + " numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

// One sprite description.
void AddFromJson(const nlohmann::json& j, const std::string& file, const std::string& where, Texture& texture,
                 const std::string& name, bool needRect) {
    // Filled in completely before it is added, so a bad field leaves no half-made sprite in the
    // table.
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(name);
    sprite->texture = &texture;
    sprite->rect = {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    if (j.contains("rect")) {
        const auto r = Numbers(j["rect"], file, where + "rect", 4);
        // In a 64x64 image, a rectangle at x 32 with width 32 just fits; at x 40 it would reach 72
        // and is refused.
        if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > texture.width ||
            r[1] + r[3] > texture.height)
            Fail(file, where + "rect",
                 "lies outside the " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                     " image");
        sprite->rect = {r[0], r[1], r[2], r[3]};
    } else if (needRect) {
        Fail(file, where + "rect", "is missing");
    }
    if (j.contains("pivot")) {
        const auto p = Numbers(j["pivot"], file, where + "pivot", 2);
        sprite->pivot = {p[0], p[1]};
    }
    if (j.contains("border")) {
        const auto b = Numbers(j["border"], file, where + "border", 4);
        for (float v : b)
            if (v < 0)
                Fail(file, where + "border", "must not be negative");
        // Opposite borders together may not exceed the sprite: 20 and 16 on a width of 32 fail.
        // The check needs the final rect, so it comes after that field is read.
        if (b[0] + b[2] > sprite->rect.width || b[1] + b[3] > sprite->rect.height)
            Fail(file, where + "border", "is wider than the sprite");
        sprite->border = {b[0], b[1], b[2], b[3]};
    }
    if (j.contains("pixelsPerUnit")) {
        if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
            Fail(file, where + "pixelsPerUnit", "must be a positive number");
        sprite->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    }
    Sprites::Add(std::move(sprite));
}

}  // namespace

// A sprite with a name already in use takes over the name. The earlier one stays in owned, so
// references to it remain valid until Clear.
Sprite& Sprites::Add(std::unique_ptr<Sprite> sprite) {
    if (!sprite)
        throw std::invalid_argument("Sprites::Add: no sprite given");
    // Taken before the move, which leaves the pointer null but the sprite at the same address.
    Sprite& s = *sprite;
    State().owned.push_back(std::move(sprite));
    State().sprites[s.Name()] = &s;
    return s;
}

// The caller keeps ownership, so the sprite has to live as long as its entry. The key is the given
// name, whatever the sprite itself is called.
Sprite& Sprites::Register(const std::string& name, Sprite& sprite) {
    State().sprites[name] = &sprite;
    return sprite;
}

// Returns how many sprites were loaded, not how many new names the table gained.
size_t Sprites::RegisterFolder(std::string_view folder) {
    size_t n = 0;
    for (Sprite* s : Resources::LoadAll<Sprite>(folder)) {
        Register(*s);
        ++n;
    }
    return n;
}

// Stores the rectangle and border as given, without the checks made on JSON input. The texture
// must outlive the sprite.
Sprite& Sprites::Add(const std::string& name, Texture& texture, Rect rect, Vector2 pivot, Vector4 border) {
    auto s = std::make_unique<Sprite>();
    s->SetName(name);
    s->texture = &texture;
    s->rect = rect;
    s->pivot = pivot;
    s->border = border;
    return Add(std::move(s));
}

Sprite& Sprites::Add(const std::string& name, Texture& texture) {
    return Add(name, texture, {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)});
}

Texture& Sprites::AdoptTexture(std::unique_ptr<Texture> texture) {
    if (!texture)
        throw std::invalid_argument("Sprites::AdoptTexture: no texture given");
    State().textures.push_back(std::move(texture));
    // Refers to the texture itself, not to its slot in the vector, so it stays valid when more are
    // adopted.
    return *State().textures.back();
}

void Sprites::LoadSidecar(const std::string& path, Texture& texture, const std::string& name) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    ParseSidecar(text.str(), path, texture, name);
}

// Accepts two forms. An object without "sprites" describes one sprite under the given name, whose
// rect defaults to the whole texture. With a "sprites" list, each entry needs its own name and
// rect, and the given name is not used. Entries are added one by one, so those before a faulty
// entry stay registered when it throws.
void Sprites::ParseSidecar(std::string_view json, const std::string& file, Texture& texture,
                           const std::string& name) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as a runtime_error that names the file, the same type the other failures use.
        throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object())
        throw std::runtime_error(file + ": must hold a JSON object");
    if (!j.contains("sprites")) {
        AddFromJson(j, file, "", texture, name, false);
        return;
    }
    if (!j["sprites"].is_array())
        Fail(file, "sprites", "must be a list");
    for (size_t i = 0; i < j["sprites"].size(); ++i) {
        const auto& e = j["sprites"][i];
        const std::string where = "sprites[" + std::to_string(i) + "].";
        if (!e.is_object())
            Fail(file, "sprites[" + std::to_string(i) + "]", "must be an object");
        // The order matters: indexing a const object by a missing key is not allowed, and reading
        // a non-string as a string would throw the JSON library's own error.
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            Fail(file, where + "name", "must be a non-empty string");
        AddFromJson(e, file, where, texture, e["name"].get<std::string>(), true);
    }
}

Sprite* Sprites::Find(std::string_view name) {
    auto& s = State().sprites;
    auto it = s.find(name);
    return it == s.end() ? nullptr : it->second;
}

// For names that must exist; Find returns nullptr where absence is acceptable.
Sprite& Sprites::Get(std::string_view name) {
    if (Sprite* s = Find(name))
        return *s;
    throw std::out_of_range("Sprite " + std::string(name) + " is not found.");
}

// Created on first request, and again after a Clear. A sprite already registered as "white" is
// returned in its place.
Sprite& Sprites::White() {
    if (Sprite* s = Find("white"))
        return *s;
    auto t = std::make_unique<Texture>();
    t->SetName("white");
    t->Resize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color::White());
    return Add("white", AdoptTexture(std::move(t)));
}

// Goes from users to used: the table points at sprites and the sprites at textures. References
// obtained from Add, White or AdoptTexture dangle afterwards, while registered sprites lose just
// their entry.
void Sprites::Clear() {
    State().sprites.clear();
    State().owned.clear();
    State().textures.clear();
}

}  // namespace Engine
