/*
 * Builds small GLB files with tinygltf, feeds them to the engine's loader and checks the meshes or
 * the errors that come out. GlbBuilder packs arrays into one binary buffer and serialises its
 * model; the resulting bytes are either written as a resource and loaded by path, or handed
 * straight to LoadGlbMeshes. A round trip through EncodeGlb checks the writer against the loader.
 * The failing cases expect a ResourceError that carries the file name and the detail at fault, and
 * the last of them read prepared files from disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <tiny_gltf.h>

#include "engine/core/mesh.h"
#include "engine/resources/glb.h"
#include "resource_fixture.h"

using namespace Engine;
using Engine::Testing::ResourceFolder;

namespace {

// Builds a .glb the way an outside tool would (right-handed, uv origin top-left):
// mesh "Straight" with two primitives sharing one vertex set (uint16 indices, byte colours),
// mesh "Turn" with one unindexed triangle and no normals.
class GlbBuilder {
public:
    // Buffer 0 has to exist from the start, because Accessor and Bytes both index it without a
    // check.
    GlbBuilder() {
        model.asset.version = "2.0";
        model.buffers.emplace_back();
    }

    // Appends the values to buffer 0 with a view and an accessor of their own and returns the
    // accessor's index, which primitives use for attributes and indices. T has to match
    // componentType, since the bytes are copied as they are.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, int type, size_t count,
                 bool normalized = false) {
        // Padding starts each view on a multiple of four. In RoadGlb the first index list fills
        // bytes 144 to 149, so the second starts at 152.
        auto& data = model.buffers[0].data;
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding and before the insert, so it points at the first byte of the
        // values.
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        const auto* p = reinterpret_cast<const unsigned char*>(values.data());
        data.insert(data.end(), p, p + view.byteLength);
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        accessor.type = type;
        // Counts elements, not numbers: 12 floats as VEC3 make a count of 4.
        accessor.count = count;
        accessor.normalized = normalized;
        // glTF requires min and max on POSITION accessors. This box is far wider than the data, so
        // the later check that the bounds start at {-1, 0, 0} holds only if they are not taken
        // from here.
        if (type == TINYGLTF_TYPE_VEC3 && componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            accessor.minValues = {-10, -10, -10};
            accessor.maxValues = {10, 10, 10};
        }
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // Call this once per builder: it adds a node for each mesh to the model itself, and it may
    // drop the buffer that Accessor needs.
    std::vector<uint8_t> Bytes() {
        tinygltf::Scene scene;
        for (size_t i = 0; i < model.meshes.size(); ++i) {
            tinygltf::Node node;
            node.mesh = static_cast<int>(i);
            node.translation = {100, 0, 0};  // ignored: meshes come in their own space
            model.nodes.push_back(node);
            scene.nodes.push_back(static_cast<int>(i));
        }
        // glTF does not allow a scene with an empty node list, so a model without meshes gets no
        // scene.
        if (!scene.nodes.empty())
            model.scenes.push_back(scene);
        if (model.buffers[0].data.empty())
            model.buffers.clear();  // a GLB may not carry an empty BIN chunk
        std::ostringstream out;
        tinygltf::TinyGLTF gltf;
        // The last two arguments turn pretty printing off and binary output on.
        gltf.WriteGltfSceneToStream(&model, out, false, true);
        const std::string text = out.str();
        return {text.begin(), text.end()};
    }

    tinygltf::Model model;
};

std::vector<uint8_t> RoadGlb() {
    GlbBuilder b;
    const int positions = b.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},
                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    // The fourth normal points along x, unlike the others, so that mirroring shows in it: {1, 0,
    // 0} has to load as {-1, 0, 0}.
    const int normals = b.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0},
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    const int uvs = b.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 1, 0.25f}, TINYGLTF_COMPONENT_TYPE_FLOAT,
                               TINYGLTF_TYPE_VEC2, 4);
    // Normalized bytes load as fractions, 255 as 1 and 0 as 0. The fourth colour has zero alpha to
    // show that alpha is read too.
    const int colors =
        b.Accessor(std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0},
                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4, true);
    const int first = b.Accessor(std::vector<uint16_t>{0, 1, 2}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                 TINYGLTF_TYPE_SCALAR, 3);
    const int second = b.Accessor(std::vector<uint16_t>{1, 3, 2}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                  TINYGLTF_TYPE_SCALAR, 3);
    tinygltf::Mesh straight;
    straight.name = "Straight";
    // Both primitives name the same attribute accessors and differ in their indices alone, which
    // lets the loader keep four vertices instead of eight.
    for (int indices : {first, second}) {
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.attributes = {
            {"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", uvs}, {"COLOR_0", colors}};
        p.indices = indices;
        straight.primitives.push_back(p);
    }
    b.model.meshes.push_back(straight);

    tinygltf::Mesh turn;
    turn.name = "Turn";
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.attributes = {{"POSITION", b.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0},
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3)}};
    turn.primitives.push_back(p);
    b.model.meshes.push_back(turn);
    return b.Bytes();
}

void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

// The part after % picks a mesh by its name in the file; an unknown name such as Bridge gives null
// and does not fall back to the first mesh.
TEST_F(ResourceFolder, GlbMeshesAreSubAssetsByName) {
    Write("Models/road.glb", RoadGlb());
    Mesh* straight = Resources::Load<Mesh>("Models/road%Straight");
    Mesh* turn = Resources::Load<Mesh>("Models/road%Turn");
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("Models/road"), straight);  // the container gives its first mesh
    EXPECT_EQ(Resources::Load<Mesh>("Models/road%Bridge"), nullptr);
    EXPECT_EQ(straight->Name(), "Straight");
    EXPECT_EQ(straight->Path(), "Models/road%Straight");

    // Two primitives over one vertex set: four vertices, two sub-meshes.
    ASSERT_EQ(straight->vertices.size(), 4u);
    ASSERT_EQ(straight->subMeshes.size(), 2u);
    ExpectVector(straight->vertices[1], {-1, 0, 0});  // x mirrored into our left-handed space
    ExpectVector(straight->normals[3], {-1, 0, 0});
    EXPECT_EQ(straight->subMeshes[0], (std::vector<uint32_t>{0, 2, 1}));  // winding reversed with it
    EXPECT_EQ(straight->subMeshes[1], (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_NEAR(straight->uv[3].y, 0.75f, 1e-6f);  // v measured from the bottom
    EXPECT_EQ(straight->colors[1], Color::Green());
    EXPECT_EQ(straight->colors[3].a, 0.0f);
    ExpectVector(straight->bounds.Min(), {-1, 0, 0});  // node translation ignored

    // Without normals in the file they are computed, and point out of the front face (+z).
    ASSERT_EQ(turn->normals.size(), 3u);
    ExpectVector(turn->normals[0], {0, 0, 1});
    EXPECT_TRUE(turn->colors.empty());
    EXPECT_TRUE(turn->uv.empty());
    EXPECT_EQ(turn->TriangleCount(), 1u);

    // Parts are expected in the order the meshes have in the file.
    std::vector<std::string> parts;
    for (const ResourcePart& part : Resources::LoadParts("Models/road"))
        parts.push_back(part.asset->Name() + "_" + part.typeName);
    EXPECT_EQ(parts, (std::vector<std::string>{"Straight_Mesh", "Turn_Mesh"}));
}

// Indices and positions must come back unchanged, so whatever the encoder mirrors and rewinds for
// glTF, the loader has to undo exactly.
TEST(Glb, EncodeThenLoadGivesTheSameMeshes) {
    Mesh a;
    a.SetName("Ramp");
    a.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 1, 3}, {2, 1, 3}};
    a.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    a.colors = {Color::Red(), Color::Green(), Color::Blue(), Color{0.5f, 0.5f, 0.5f, 0.5f}};
    a.subMeshes = {{0, 2, 1}, {1, 2, 3}};
    // Needs the vertices and sub-meshes to be set already. The comparison below reads a normal for
    // each vertex.
    a.RecalculateNormals();
    Mesh b;
    b.SetName("Pad");
    // This mesh has no uv or colours, which checks that absent channels stay empty after the round
    // trip.
    b.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    b.subMeshes = {{0, 1, 2}};
    b.RecalculateNormals();

    const auto loaded = LoadGlbMeshes(EncodeGlb({&a, &b}), "memory.glb");
    ASSERT_EQ(loaded.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        const Mesh& original = m == 0 ? a : b;
        const Mesh& back = *loaded[m];
        SCOPED_TRACE(original.Name());
        EXPECT_EQ(back.Name(), original.Name());
        EXPECT_EQ(back.subMeshes, original.subMeshes);
        // Has to stop the test on a mismatch, because the loop below indexes both meshes with one
        // counter.
        ASSERT_EQ(back.vertices.size(), original.vertices.size());
        for (size_t i = 0; i < back.vertices.size(); ++i) {
            ExpectVector(back.vertices[i], original.vertices[i]);
            ExpectVector(back.normals[i], original.normals[i]);
        }
        EXPECT_EQ(back.uv.size(), original.uv.size());
        EXPECT_EQ(back.colors, original.colors);
    }
    ExpectVector(b.normals[0], {0, 1, 0});  // a floor wound clockwise from above faces up
}

TEST(Glb, BrokenContentThrowsNamingTheFileAndProblem) {
    // An index past the vertex count and a POSITION-less primitive are data errors, not crashes.
    GlbBuilder outOfRange;
    tinygltf::Mesh mesh;
    tinygltf::Primitive p;
    p.attributes = {{"POSITION", outOfRange.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0},
                                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3)}};
    // Index 7 points past the three vertices, whose last valid index is 2.
    p.indices = outOfRange.Accessor(std::vector<uint16_t>{0, 1, 7}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                    TINYGLTF_TYPE_SCALAR, 3);
    mesh.primitives.push_back(p);
    outOfRange.model.meshes.push_back(mesh);

    GlbBuilder noPositions;
    tinygltf::Mesh empty;
    empty.name = "Empty";
    tinygltf::Primitive normalsOnly;
    normalsOnly.attributes = {
        {"NORMAL", noPositions.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1},
                                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3)}};
    empty.primitives.push_back(normalsOnly);
    noPositions.model.meshes.push_back(empty);

    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // The third case is a valid container without meshes. The fourth is a bare 12-byte header
    // whose length field claims 99 bytes.
    const std::vector<Case> cases{{outOfRange.Bytes(), "out of range"},
                                  {noPositions.Bytes(), "POSITION"},
                                  {GlbBuilder().Bytes(), "no meshes"},
                                  {{'g', 'l', 'T', 'F', 2, 0, 0, 0, 99, 0, 0, 0}, "glTF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // Loading without an error is reported as a failure, and an exception of another type is
        // not caught here, so it fails the test as well.
        try {
            LoadGlbMeshes(c.bytes, "Models/broken.glb");
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Models/broken.glb");
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check for that.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TOLVAR_SOURCE_DIR) + "/tests/engine/resources/glb/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Each fixture is triangle.glb (one float VEC3 accessor over a 36-byte view) with one number
// changed so that unchecked arithmetic wraps around or reads past the buffer.
TEST(Glb, OffsetsCountsAndStridesAreCheckedAgainstTheRealBuffer) {
    // The unchanged file has to load first; otherwise the refusals below could come from something
    // other than the altered number.
    const auto good = LoadGlbMeshes(ReadFixture("triangle.glb"), "triangle.glb");
    ASSERT_EQ(good.size(), 1u);
    EXPECT_EQ(good[0]->vertices.size(), 3u);

    struct Case {
        const char* file;
        const char* field;
    };
    // In 64-bit arithmetic the first three wrap. A count of 2^62 times 12 bytes per element gives
    // 0; a view offset of 2^64 - 36 plus 36 bytes gives 0; an accessor offset of 2^64 - 8 plus 36
    // gives 28, which looks as if it fits. The last two do not wrap: 48 bytes exceed the 36 of the
    // good view, and a stride of 4 is shorter than one 12-byte element.
    const Case cases[] = {
        {"count_wraps.glb", "count 4611686018427387904"},
        {"view_offset_wraps.glb", "byteOffset 18446744073709551580"},
        {"accessor_offset_wraps.glb", "byteOffset 18446744073709551608"},
        {"view_past_buffer.glb", "byteLength 48"},
        {"stride_too_small.glb", "byteStride 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = ReadFixture(c.file);
        // Tells a missing fixture apart from a file the loader refused.
        ASSERT_FALSE(bytes.empty());
        try {
            LoadGlbMeshes(bytes, c.file);
            ADD_FAILURE() << "accepted";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), c.file);
            // The message has to hold both the field and its value, which shows that the intended
            // check refused the file and not a later one.
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}
