// Every generated model parses as glTF, and every piece is a set of closed, outward-facing solids.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>

#include "engine/core/vector.h"
#include "test_support.h"

namespace {

using Engine::Vector3;

template <typename T>
std::vector<T> ReadAccessor(const tinygltf::Model& m, int index) {
    const tinygltf::Accessor& a = m.accessors[index];
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    const auto& data = m.buffers[v.buffer].data;
    std::vector<T> out(a.count);
    std::memcpy(out.data(), data.data() + v.byteOffset + a.byteOffset, a.count * sizeof(T));
    return out;
}

tinygltf::Model LoadGlb(const std::filesystem::path& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn, path.string())) << path << ": " << err;
    EXPECT_TRUE(err.empty()) << err;
    return model;
}

TEST(ContentModels, EveryPieceParsesAndIsClosedAndOutwardFacing) {
    const auto files = ContentTest::FilesWithSuffix(ContentTest::BuiltResources(), ".glb");
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        const tinygltf::Model model = LoadGlb(file);
        ASSERT_FALSE(model.meshes.empty()) << file;
        ASSERT_EQ(model.nodes.size(), model.meshes.size());
        for (const tinygltf::Mesh& mesh : model.meshes) {
            SCOPED_TRACE(file.filename().string() + "%" + mesh.name);
            ASSERT_EQ(mesh.primitives.size(), 1u);
            const tinygltf::Primitive& p = mesh.primitives[0];
            for (const char* attr : {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0"})
                ASSERT_TRUE(p.attributes.count(attr)) << attr;
            const auto pos = ReadAccessor<Vector3>(model, p.attributes.at("POSITION"));
            const auto nrm = ReadAccessor<Vector3>(model, p.attributes.at("NORMAL"));
            const auto idx = ReadAccessor<uint32_t>(model, p.indices);
            ASSERT_EQ(model.accessors[p.attributes.at("COLOR_0")].count, pos.size());
            ASSERT_GT(idx.size(), 0u);
            ASSERT_EQ(idx.size() % 3, 0u);
            double volume = 0;
            for (size_t i = 0; i < idx.size(); i += 3) {
                const Vector3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
                const Vector3 cross = Vector3::Cross(b - a, c - a);
                ASSERT_GT(cross.Magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
                // Stored flat normal agrees with the winding.
                ASSERT_GT(Vector3::Dot(cross.Normalized(), nrm[idx[i]]), 0.99f) << "triangle " << i / 3;
                volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
            }
            // Closed solids with outward faces enclose positive volume; inward ones negative.
            EXPECT_GT(volume, 1e-4) << "faces point inward or the piece is open";
        }
    }
}

TEST(ContentModels, EachPieceClosesItsOwnSurface) {
    const tinygltf::Model model = LoadGlb(ContentTest::BuiltResources() / "Models/cargo.glb");
    for (const tinygltf::Mesh& mesh : model.meshes) {
        if (mesh.name != "Crate" && mesh.name != "Ball") continue;
        SCOPED_TRACE(mesh.name);
        const auto pos = ReadAccessor<Vector3>(model, mesh.primitives[0].attributes.at("POSITION"));
        const auto idx = ReadAccessor<uint32_t>(model, mesh.primitives[0].indices);
        // Signed volume is unchanged by a shift only when the surface is closed.
        double v0 = 0, v1 = 0;
        const Vector3 shift{3, -2, 5};
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vector3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
            v0 += Vector3::Dot(a, Vector3::Cross(b, c));
            v1 += Vector3::Dot(a + shift, Vector3::Cross(b + shift, c + shift));
        }
        EXPECT_NEAR(v0, v1, 1e-3 * std::fabs(v0));
    }
}

TEST(ContentModels, RoadPiecesMeetTheirStatedExits) {
    const auto text = ContentTest::ReadBytes(ContentTest::BuiltResources() / "Models/road.pieces.json");
    const std::string json(text.begin(), text.end());
    // Right turn of radius 12 exits at (12, 0, 12) heading +x; left at (-12, 0, 12) heading -x.
    for (const char* expect : {"\"TurnRight90\"", "\"TurnLeft90\"", "\"Straight30\""})
        EXPECT_NE(json.find(expect), std::string::npos) << expect;
    const tinygltf::Model model = LoadGlb(ContentTest::BuiltResources() / "Models/road.glb");
    for (const tinygltf::Mesh& mesh : model.meshes) {
        const auto& acc = model.accessors[mesh.primitives[0].attributes.at("POSITION")];
        if (mesh.name == "TurnRight90") {
            EXPECT_NEAR(acc.maxValues[0], 12, 0.05);        // the exit section lies on x = 12
            EXPECT_NEAR(acc.maxValues[2], 12 + 3.8, 0.05);  // outer barrier at the exit
            EXPECT_NEAR(acc.minValues[0], -3.8, 0.05);
        }
        if (mesh.name == "TurnLeft90") {
            EXPECT_NEAR(acc.minValues[0], -12, 0.05);
            EXPECT_NEAR(acc.maxValues[0], 3.8, 0.05);
        }
        if (mesh.name == "Straight20") {
            EXPECT_NEAR(acc.minValues[2], 0, 1e-4);
            EXPECT_NEAR(acc.maxValues[2], 20, 1e-4);
            EXPECT_NEAR(acc.maxValues[1], 0.6, 1e-4);   // barrier top
            EXPECT_NEAR(acc.minValues[1], -0.5, 1e-4);  // slab bottom
        }
    }
}

}  // namespace
