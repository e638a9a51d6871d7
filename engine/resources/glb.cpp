/*
 * Converts between glTF binary bytes and engine meshes, in both directions. Loading parses the
 * bytes into a tinygltf model and turns each glTF mesh into one Mesh, reading attributes and
 * indices through a reader that checks an accessor's range before handing out values. Saving
 * builds a model around one growing buffer, adding a view and an accessor per array. The x axis,
 * the v coordinate and the triangle winding run opposite ways in file and engine, so both
 * directions apply the same three flips and a round trip cancels them. Input that cannot be loaded
 * ends in a ResourceError.
 */
#include "engine/resources/glb.h"

#include <cstring>
#include <limits>
#include <map>
#include <sstream>

#include <tiny_gltf.h>

#include "engine/core/log.h"
#include "engine/resources/resource_error.h"

namespace Engine {

namespace {

// Reads accessor `index` as `components` floats per element (normalised integers scaled to 0..1).
class AccessorReader {
public:
    // Follows accessor, buffer view and buffer in turn, checking each index before it is used.
    // Once construction succeeds, elements below Count() lie inside the buffer, which is why Float
    // and Index do no bounds checks of their own. The reader keeps a reference to the file name
    // and pointers into the model, so both must outlive it and the model's buffers must not be
    // resized meanwhile.
    AccessorReader(const tinygltf::Model& model, int index, const std::string& file, const std::string& what)
        : file(file), what(what + " (accessor " + std::to_string(index) + ")") {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
            Fail("accessor index out of range");
        accessor = &model.accessors[index];
        if (accessor->sparse.isSparse)
            Fail("sparse accessors are not supported");
        if (accessor->bufferView < 0 || accessor->bufferView >= static_cast<int>(model.bufferViews.size()))
            Fail("accessor has no valid buffer view");
        const tinygltf::BufferView& view = model.bufferViews[accessor->bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
            Fail("buffer view has no buffer");
        const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
        componentSize = tinygltf::GetComponentSizeInBytes(accessor->componentType);
        componentCount = tinygltf::GetNumComponentsInType(accessor->type);
        if (componentSize <= 0 || componentCount <= 0)
            Fail("unknown component type");
        const size_t elementSize = static_cast<size_t>(componentSize) * componentCount;
        // Every number below comes from the file: each sum and product is checked for wrapping
        // before it is compared with the real size of what it points into.
        const std::string viewName = "buffer view " + std::to_string(accessor->bufferView);
        size_t viewEnd = 0;
        // A wrapped sum could come out small and pass the comparison, so wrapping counts as a
        // failure by itself. With offset 100 and length 50 the buffer must hold at least 150
        // bytes.
        if (__builtin_add_overflow(view.byteOffset, view.byteLength, &viewEnd) || viewEnd > buffer.size())
            Fail(viewName + ": byteOffset " + std::to_string(view.byteOffset) + " + byteLength " +
                 std::to_string(view.byteLength) + " runs past the end of its buffer (" +
                 std::to_string(buffer.size()) + " bytes)");
        if (view.byteStride != 0 && view.byteStride < elementSize)
            Fail(viewName + ": byteStride " + std::to_string(view.byteStride) +
                 " is smaller than one element (" + std::to_string(elementSize) + " bytes)");
        // A stride of 0 means the elements are tightly packed, so the element's own size becomes
        // the step.
        stride = view.byteStride ? view.byteStride : elementSize;
        // This must come before the subtraction that follows, which would wrap to a huge value if
        // the offset were larger than the view.
        if (accessor->byteOffset > view.byteLength)
            Fail("byteOffset " + std::to_string(accessor->byteOffset) + " lies past the end of " + viewName +
                 " (" + std::to_string(view.byteLength) + " bytes)");
        const size_t room = view.byteLength - accessor->byteOffset;
        size_t span = 0;
        // The last element needs its own bytes but no padding after it, so the span is (count - 1)
        // * stride + elementSize: 3 elements of 12 bytes at stride 16 take 2 * 16 + 12 = 44 bytes,
        // not 48. The test for a count above 0 comes first because 0 - 1 would wrap; an empty
        // accessor passes.
        if (accessor->count > 0 && (__builtin_mul_overflow(accessor->count - 1, stride, &span) ||
                                    __builtin_add_overflow(span, elementSize, &span) || span > room))
            Fail("count " + std::to_string(accessor->count) + " of " + std::to_string(elementSize) +
                 "-byte elements (stride " + std::to_string(stride) + ") runs past the end of " + viewName +
                 " (" + std::to_string(room) + " bytes left after byteOffset)");
        data = buffer.data() + view.byteOffset + accessor->byteOffset;
    }

    size_t Count() const { return accessor->count; }
    int Components() const { return componentCount; }
    int ComponentType() const { return accessor->componentType; }

    // The caller keeps element below Count() and component below Components(). Unsigned bytes and
    // shorts are divided by their largest value, so byte 51 gives 0.2 and byte 255 gives 1; types
    // without a case throw.
    float Float(size_t element, int component) const {
        const unsigned char* p = data + element * stride + static_cast<size_t>(component) * componentSize;
        switch (accessor->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copying the bytes avoids reading through a float pointer that the file's offsets
                // may have left misaligned.
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return v / 65535.0f;
            }
            default:
                Fail("component type cannot be read as a number");
                return 0;
        }
    }

    // Unlike Float, this returns the stored integer unscaled, widened to 32 bits. It reads the
    // first component of the element, and signed or float data throws.
    uint32_t Index(size_t element) const {
        const unsigned char* p = data + element * stride;
        switch (accessor->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default:
                Fail("indices must be unsigned integers");
                return 0;
        }
    }

    // Also called from outside the class, so that errors found by the caller name the same place,
    // as in "mesh 'box' primitive 0 POSITION (accessor 3): must be float VEC3".
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ResourceError(file, what + ": " + problem);
    }

private:
    const tinygltf::Accessor* accessor = nullptr;
    const unsigned char* data = nullptr;
    size_t stride = 0;
    int componentSize = 0;
    int componentCount = 0;
    const std::string& file;
    std::string what;
};

// Returns the accessor index stored under the exact attribute name, or -1 when the primitive lacks
// it.
int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// Builds one Mesh from all triangle primitives of a glTF mesh: their vertices are appended to
// common arrays and each primitive becomes a sub-mesh of its own. Node transforms are not read, so
// vertices stay in the mesh's own space. Any error throws, and the half-built mesh is released
// with it.
std::unique_ptr<Mesh> ConvertMesh(const tinygltf::Model& model, size_t meshIndex, const std::string& file) {
    const tinygltf::Mesh& source = model.meshes[meshIndex];
    auto mesh = std::make_unique<Mesh>();
    // An unnamed mesh is called after its position in the file, so the third one becomes "mesh2".
    mesh->SetName(source.name.empty() ? "mesh" + std::to_string(meshIndex) : source.name);
    bool anyNormals = false, anyUv = false, anyColors = false;
    // Primitives that share their attribute set share vertices.
    std::map<std::map<std::string, int>, uint32_t> baseByAttributes;

    for (size_t p = 0; p < source.primitives.size(); ++p) {
        const tinygltf::Primitive& primitive = source.primitives[p];
        const std::string where = "mesh '" + mesh->Name() + "' primitive " + std::to_string(p);
        // A mode of -1 means the file left it out, and glTF's default is triangles. A skipped
        // primitive adds no sub-mesh, so later sub-mesh numbers fall behind the primitive numbers.
        if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
            Log::Warning(file, ": ", where, " is not made of triangles; skipped");
            continue;
        }
        const int positionIndex = Attribute(primitive, "POSITION");
        if (positionIndex < 0)
            throw ResourceError(file, where + " has no POSITION attribute");

        uint32_t base;
        size_t vertexCount;
        // Matching compares the whole attribute map, names and accessor indices alike. A match
        // reuses the vertices already appended, so several primitives over one vertex set cost
        // that set once.
        if (auto shared = baseByAttributes.find(primitive.attributes); shared != baseByAttributes.end()) {
            base = shared->second;
            // No range check is needed here: the first primitive with this attribute set already
            // passed this index through an AccessorReader, which would have thrown.
            vertexCount = model.accessors[positionIndex].count;
        } else {
            base = static_cast<uint32_t>(mesh->vertices.size());
            baseByAttributes.emplace(primitive.attributes, base);
            const AccessorReader positions(model, positionIndex, file, where + " POSITION");
            if (positions.Components() != 3 || positions.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)
                positions.Fail("must be float VEC3");
            vertexCount = positions.Count();
            for (size_t i = 0; i < vertexCount; ++i)
                mesh->vertices.push_back(
                    {-positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2)});

            // Reads an optional attribute through the given callback and returns false when it is
            // absent, so that the caller can pad the array instead. An attribute that is present
            // but malformed throws. A wantComponents of 0 leaves the component check to the
            // callback.
            auto optional = [&](const char* name, int wantComponents, auto&& read, bool& any) {
                const int index = Attribute(primitive, name);
                if (index < 0)
                    return false;
                const AccessorReader reader(model, index, file, where + " " + name);
                // Attributes are matched to vertices by position in the array, so a different
                // count would shift the data of every later primitive.
                if (reader.Count() != vertexCount)
                    reader.Fail("count differs from POSITION");
                if (wantComponents && reader.Components() != wantComponents)
                    reader.Fail("has " + std::to_string(reader.Components()) + " components");
                for (size_t i = 0; i < vertexCount; ++i) read(reader, i);
                any = true;
                return true;
            };
            const size_t end = base + vertexCount;
            // The optional arrays must be as long as the vertex array before anything is appended,
            // so that value i of this primitive lands at base + i. Padding up to end after a
            // missing attribute keeps that true for the next one.
            mesh->normals.resize(base);
            mesh->uv.resize(base);
            mesh->colors.resize(base, Color::White());
            if (!optional(
                    "NORMAL", 3,
                    [&](const AccessorReader& r, size_t i) {
                        // Normals are mirrored in x like the positions, or lighting would come
                        // from the wrong side.
                        mesh->normals.push_back({-r.Float(i, 0), r.Float(i, 1), r.Float(i, 2)});
                    },
                    anyNormals))
                mesh->normals.resize(end);
            if (!optional(
                    "TEXCOORD_0", 2,
                    [&](const AccessorReader& r, size_t i) {
                        // glTF puts v = 0 at the top of the image while the engine's texture rows
                        // run bottom to top, so 0.25 becomes 0.75.
                        mesh->uv.push_back({r.Float(i, 0), 1.0f - r.Float(i, 1)});
                    },
                    anyUv))
                mesh->uv.resize(end);
            if (!optional(
                    "COLOR_0", 0,
                    [&](const AccessorReader& r, size_t i) {
                        // Colours may have three or four components; without a fourth, alpha is
                        // set to 1.
                        if (r.Components() != 3 && r.Components() != 4)
                            r.Fail("must be VEC3 or VEC4");
                        mesh->colors.push_back({r.Float(i, 0), r.Float(i, 1), r.Float(i, 2),
                                                r.Components() == 4 ? r.Float(i, 3) : 1.0f});
                    },
                    anyColors))
                mesh->colors.resize(end, Color::White());
        }

        std::vector<uint32_t>& indices = mesh->subMeshes.emplace_back();
        if (primitive.indices >= 0) {
            const AccessorReader reader(model, primitive.indices, file, where + " indices");
            if (reader.Count() % 3 != 0)
                reader.Fail("count is not a multiple of 3");
            indices.reserve(reader.Count());
            for (size_t i = 0; i < reader.Count(); ++i) {
                const uint32_t index = reader.Index(i);
                // Tested before base is added, because indices in the file count from the
                // primitive's own first vertex. With base 4 and 3 vertices, index 2 becomes 6,
                // while index 3 throws instead of reaching into another primitive's vertices.
                if (index >= vertexCount)
                    reader.Fail("index " + std::to_string(index) + " is out of range");
                indices.push_back(base + index);
            }
        } else {
            // Without an index accessor, consecutive vertices form the triangles, so the vertex
            // count itself must divide by 3.
            if (vertexCount % 3 != 0)
                throw ResourceError(file, where + ": vertex count is not a multiple of 3");
            for (size_t i = 0; i < vertexCount; ++i) indices.push_back(base + static_cast<uint32_t>(i));
        }
        // Mirroring x turns front faces into back faces unless the winding is reversed too.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    }
    // An array made of nothing but padding is dropped, so an empty array tells later code that the
    // mesh has no such data.
    if (!anyUv)
        mesh->uv.clear();
    if (!anyColors)
        mesh->colors.clear();
    // Runs after the loop because normals come from the finished triangles, with their winding
    // already reversed.
    if (!anyNormals)
        mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

// Appends `bytes` to the buffer (4-byte aligned) as a new buffer view; returns its index.
int AddView(tinygltf::Model& model, const void* bytes, size_t size, int target) {
    // Buffer 0 must already exist; EncodeGlb creates it before its first call. Padding goes in
    // front of the new data, so a buffer of 10 bytes grows to 12 and the view starts there,
    // aligned for the 4-byte floats and indices stored here.
    std::vector<unsigned char>& data = model.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), p, p + size);
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

// The accessor starts at the beginning of its view, since its byte offset keeps its default of 0.
// The count is in elements, not bytes or floats: 4 vertices give a count of 4 although they hold
// 12 floats.
int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

}  // namespace

std::vector<std::unique_ptr<Mesh>> LoadGlbMeshes(std::span<const uint8_t> bytes, const std::string& file) {
    tinygltf::TinyGLTF gltf;
    tinygltf::Model model;
    std::string error, warning;
    // Images are not needed for meshes; skip decoding them.
    gltf.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                           const unsigned char*, int, void*) { return true; },
                        nullptr);
    // The parser takes the length as an unsigned int, so a larger size would be cut off by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw ResourceError(file, "too large for a glTF binary (" + std::to_string(bytes.size()) + " bytes)");
    bool loaded = false;
    try {
        loaded = gltf.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                           static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        // Keeping the text and leaving loaded false sends a thrown parser error down the same path
        // as a returned one, so callers see a single exception type.
        error = e.what();  // the parser may throw on malformed JSON inside the file
    }
    // The parser's warning stands in when it failed without an error text.
    if (!loaded)
        throw ResourceError(file, "not a valid glTF binary (" + (error.empty() ? warning : error) + ")");
    std::vector<std::unique_ptr<Mesh>> meshes;
    // The result keeps the file's mesh order, and one bad mesh fails the whole load.
    for (size_t i = 0; i < model.meshes.size(); ++i) meshes.push_back(ConvertMesh(model, i, file));
    if (meshes.empty())
        throw ResourceError(file, "holds no meshes");
    return meshes;
}

// Writes the given meshes into one binary glTF, with a node per mesh in a single scene. Null
// entries are skipped, and the input meshes are not changed.
std::vector<uint8_t> EncodeGlb(const std::vector<const Mesh*>& meshes) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "tolvar";
    model.buffers.emplace_back();
    tinygltf::Scene scene;
    for (const Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        const size_t n = mesh->vertices.size();
        std::vector<float> positions, normals, uv, colors;
        Vector3 lo{}, hi{};
        for (size_t i = 0; i < n; ++i) {
            const Vector3 v{-mesh->vertices[i].x, mesh->vertices[i].y, mesh->vertices[i].z};
            positions.insert(positions.end(), {v.x, v.y, v.z});
            // The first vertex seeds both corners; starting from zero would stretch the box to the
            // origin, so x values from 2 to 5 would report a minimum of 0.
            if (i == 0)
                lo = hi = v;
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        tinygltf::Primitive base;
        base.mode = TINYGLTF_MODE_TRIANGLES;
        const int positionAccessor = AddAccessor(
            model, AddView(model, positions.data(), positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        // glTF requires the minimum and maximum on POSITION accessors, and they must describe the
        // mirrored values actually written.
        model.accessors[positionAccessor].minValues = {lo.x, lo.y, lo.z};
        model.accessors[positionAccessor].maxValues = {hi.x, hi.y, hi.z};
        base.attributes["POSITION"] = positionAccessor;
        // Optional arrays are written when they match the vertices one to one. An array left empty
        // on a mesh with vertices is omitted, and loading then restores it as absent or, for
        // normals, recalculates it.
        if (mesh->normals.size() == n) {
            for (const Vector3& v : mesh->normals) normals.insert(normals.end(), {-v.x, v.y, v.z});
            base.attributes["NORMAL"] = AddAccessor(
                model, AddView(model, normals.data(), normals.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
        }
        if (mesh->uv.size() == n) {
            for (const Vector2& v : mesh->uv) uv.insert(uv.end(), {v.x, 1.0f - v.y});
            base.attributes["TEXCOORD_0"] =
                AddAccessor(model, AddView(model, uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
        }
        if (mesh->colors.size() == n) {
            for (const Color& c : mesh->colors) colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
            base.attributes["COLOR_0"] = AddAccessor(
                model, AddView(model, colors.data(), colors.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n);
        }
        tinygltf::Mesh out;
        out.name = mesh->Name();
        for (const auto& subMesh : mesh->subMeshes) {
            // A copy, because the winding is reversed for the file and the caller's mesh must stay
            // as it is.
            std::vector<uint32_t> indices(subMesh);
            for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
            // Copying base gives the sub-meshes the same attribute accessors, so the vertices are
            // stored once, and ConvertMesh recognises the equal attribute sets and shares them
            // again on loading.
            tinygltf::Primitive primitive = base;
            primitive.indices = AddAccessor(
                model,
                AddView(model, indices.data(), indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
            out.primitives.push_back(primitive);
        }
        model.meshes.push_back(out);
        tinygltf::Node node;
        node.name = mesh->Name();
        // Taken from the model's own list rather than from the input position, since skipped null
        // entries make the two differ.
        node.mesh = static_cast<int>(model.meshes.size()) - 1;
        model.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    std::ostringstream stream;
    tinygltf::TinyGLTF gltf;
    // The two flags turn pretty printing off and select the binary container, which is the form
    // LoadGlbMeshes reads.
    gltf.WriteGltfSceneToStream(&model, stream, false, true);
    const std::string text = stream.str();
    return {text.begin(), text.end()};
}

}  // namespace Engine
