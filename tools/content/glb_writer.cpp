/*
 * Packs meshes into one binary blob and describes that blob in a JSON document, then joins the two
 * as the chunks of a GLB file. For each mesh WriteGlb appends the vertex arrays and the merged
 * indices through BinaryBuffer::View, and an accessor records how each view is to be read. The
 * JSON refers to everything by array index, so entries are appended and their positions kept as
 * they go. Byte counts go into the headers only after both chunks have been padded.
 */
#include "tools/content/glb_writer.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace Tolvar::Tools {

namespace {

using nlohmann::json;

constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Views share one growing byte array, and a view's index is its position in the JSON array passed
// to View, so the same array must be passed throughout.
class BinaryBuffer {
public:
    // Appends raw floats or ints as one buffer view, 4-byte aligned.
    template <typename T>
    int View(const std::vector<T>& items, size_t bytesPerItem, int target, json& views) {
        while (bytes.size() % 4) bytes.push_back(0);
        // The offset is taken after the padding; taken before it, the view would start on the
        // padding bytes.
        const size_t offset = bytes.size();
        const size_t length = items.size() * bytesPerItem;
        bytes.resize(offset + length);
        // bytesPerItem must equal sizeof(T), since the copy reads items.size() * bytesPerItem
        // bytes from the vector. An empty vector skips the copy because its data pointer may be
        // null.
        if (length) std::memcpy(bytes.data() + offset, items.data(), length);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
        return static_cast<int>(views.size() - 1);
    }
    std::vector<uint8_t> bytes;
};

// Lowest byte first, as GLB requires on any host: 0x46546C67 comes out as 67 6C 54 46.
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WriteGlb(const std::vector<NamedMesh>& meshes) {
    // The item sizes 12, 8 and 16 passed to View below are literals; this stops the build if a
    // type gains padding or another component type size.
    static_assert(sizeof(Engine::Vector3) == 12 && sizeof(Engine::Vector2) == 8 && sizeof(Engine::Color) == 16);
    json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "tolvar_content"}};
    json nodes = json::array(), jmeshes = json::array(), accessors = json::array(), views = json::array();
    BinaryBuffer bin;
    auto accessor = [&](int view, size_t count, int componentType, const char* type) {
        accessors.push_back({{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return static_cast<int>(accessors.size() - 1);
    };
    for (const NamedMesh& nm : meshes) {
        const Engine::Mesh& m = nm.mesh;
        std::vector<uint32_t> indices;
        // Submeshes share one vertex array, so their index lists can be joined without an offset;
        // the split between them is not kept.
        for (const auto& s : m.subMeshes) indices.insert(indices.end(), s.begin(), s.end());
        const int pos = accessor(bin.View(m.vertices, 12, kArrayBuffer, views), m.vertices.size(), kFloat, "VEC3");
        Engine::Vector3 lo = m.vertices.empty() ? Engine::Vector3{} : m.vertices[0], hi = lo;
        for (const auto& v : m.vertices)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        // glTF requires min and max on the POSITION accessor. A mesh without vertices gets zeros
        // for both.
        accessors[pos]["min"] = {lo.x, lo.y, lo.z};
        accessors[pos]["max"] = {hi.x, hi.y, hi.z};
        const int nrm = accessor(bin.View(m.normals, 12, kArrayBuffer, views), m.normals.size(), kFloat, "VEC3");
        const int uv = accessor(bin.View(m.uv, 8, kArrayBuffer, views), m.uv.size(), kFloat, "VEC2");
        const int col = accessor(bin.View(m.colors, 16, kArrayBuffer, views), m.colors.size(), kFloat, "VEC4");
        const int idx =
            accessor(bin.View(indices, 4, kElementArrayBuffer, views), indices.size(), kUnsignedInt, "SCALAR");
        json primitive = {{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}},
                          {"indices", idx},
                          {"mode", 4}};
        jmeshes.push_back({{"name", nm.name}, {"primitives", json::array({primitive})}});
        nodes.push_back({{"name", nm.name}, {"mesh", jmeshes.size() - 1}});
    }
    json sceneNodes = json::array();
    for (size_t i = 0; i < nodes.size(); ++i) sceneNodes.push_back(i);
    doc["scene"] = 0;
    doc["scenes"] = json::array({{{"nodes", sceneNodes}}});
    doc["nodes"] = nodes;
    doc["meshes"] = jmeshes;
    doc["accessors"] = accessors;
    doc["bufferViews"] = views;
    while (bin.bytes.size() % 4) bin.bytes.push_back(0);
    // The blob is padded before its length is recorded here, so the JSON and the chunk header give
    // the same number.
    doc["buffers"] = json::array({{{"byteLength", bin.bytes.size()}}});

    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<uint8_t> out;
    AppendU32(out, 0x46546C67);  // "glTF"
    AppendU32(out, 2);
    // Total file size: 12 bytes of file header, then an 8-byte header ahead of each chunk. With
    // 400 bytes of JSON and 96 of data that is 12 + 8 + 400 + 8 + 96 = 524.
    AppendU32(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.bytes.size()));
    AppendU32(out, static_cast<uint32_t>(text.size()));
    AppendU32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    AppendU32(out, static_cast<uint32_t>(bin.bytes.size()));
    AppendU32(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.bytes.begin(), bin.bytes.end());
    return out;
}

}  // namespace Tolvar::Tools
