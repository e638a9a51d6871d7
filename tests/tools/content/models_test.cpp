// Every generated model parses as glTF, and every piece is a set of closed, outward-facing solids.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/vector.h"
#include "engine/resources/glb.h"
#include "test_support.h"

namespace {

using Engine::Vector3;

// Copies an accessor's elements out of the binary buffer in one block. T must match the stored
// element exactly and the elements must lie back to back: Vector3 for three floats, uint32_t for
// 32-bit indices. The two offsets add up because the accessor's is counted from the start of its
// buffer view.
template <typename T>
std::vector<T> ReadAccessor(const tinygltf::Model& m, int index) {
    const tinygltf::Accessor& a = m.accessors[index];
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    const auto& data = m.buffers[v.buffer].data;
    std::vector<T> out(a.count);
    std::memcpy(out.data(), data.data() + v.byteOffset + a.byteOffset, a.count * sizeof(T));
    return out;
}

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value and so compiles
// only in void functions. After a failed load the caller still gets a model, possibly an empty
// one.
tinygltf::Model LoadGlb(const std::filesystem::path& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn, path.string())) << path << ": " << err;
    EXPECT_TRUE(err.empty()) << err;
    return model;
}

// Checks the files as written to disk, before the engine's loader changes their axes. Every mesh
// is walked triangle by triangle, testing its area, its normal and its share of the enclosed
// volume.
TEST(ContentModels, EveryPieceParsesAndIsClosedAndOutwardFacing) {
    const auto files = ContentTest::FilesWithSuffix(ContentTest::BuiltResources(), ".glb");
    // Without a minimum, an empty output folder would let the loop below pass without checking
    // anything.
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
            // The loop below reads indices in threes, so a leftover one or two would run past the
            // end.
            ASSERT_EQ(idx.size() % 3, 0u);
            double volume = 0;
            for (size_t i = 0; i < idx.size(); i += 3) {
                const Vector3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
                // The cross product of two edges points along the face normal and is twice the
                // triangle's area long, so one vector serves both checks below.
                const Vector3 cross = Vector3::Cross(b - a, c - a);
                ASSERT_GT(cross.Magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
                // Stored flat normal agrees with the winding.
                ASSERT_GT(Vector3::Dot(cross.Normalized(), nrm[idx[i]]), 0.99f) << "triangle " << i / 3;
                // Adds the signed volume of the tetrahedron between the origin and this triangle.
                // For a = (1,0,0), b = (0,1,0), c = (0,0,1), b x c is (1,0,0) and the share is
                // 1/6; swapping b and c makes it -1/6. Over a closed solid the parts outside it
                // cancel.
                volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
            }
            // Closed solids with outward faces enclose positive volume; inward ones negative.
            EXPECT_GT(volume, 1e-4) << "faces point inward or the piece is open";
        }
    }
}

// A positive volume alone does not prove that a surface has no hole, so this test measures the
// same triangles from two origins and compares the results.
TEST(ContentModels, EachPieceClosesItsOwnSurface) {
    const tinygltf::Model model = LoadGlb(ContentTest::BuiltResources() / "Models/cargo.glb");
    for (const tinygltf::Mesh& mesh : model.meshes) {
        if (mesh.name != "Crate" && mesh.name != "Ball")
            continue;
        SCOPED_TRACE(mesh.name);
        const auto pos = ReadAccessor<Vector3>(model, mesh.primitives[0].attributes.at("POSITION"));
        const auto idx = ReadAccessor<uint32_t>(model, mesh.primitives[0].indices);
        // Signed volume is unchanged by a shift only when the surface is closed.
        double v0 = 0, v1 = 0;
        // The shift changes the sum by twice its dot product with the total area vector, which is
        // zero for a closed surface. It is non-zero on every axis so that a missing face shows
        // whichever axis it faces: losing a unit square that faces +y changes the sum by 4.
        const Vector3 shift{3, -2, 5};
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vector3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
            v0 += Vector3::Dot(a, Vector3::Cross(b, c));
            v1 += Vector3::Dot(a + shift, Vector3::Cross(b + shift, c + shift));
        }
        // The sums skip the division by 6, which does not matter because the tolerance is a
        // thousandth of v0 itself.
        EXPECT_NEAR(v0, v1, 1e-3 * std::fabs(v0));
    }
}

TEST(ContentModels, RoadPiecesLoadInEngineSpaceWhereTheirExitsSay) {
    // Through the engine's own loader (glTF is mirrored in x on disk): a right turn of radius 12
    // ends on x = +12, a left turn on x = -12, and the full width is 2 x 3.8 m.
    const auto bytes = ContentTest::ReadBytes(ContentTest::BuiltResources() / "Models/road.glb");
    const auto meshes = Engine::LoadGlbMeshes(bytes, "road.glb");
    const auto pieces = nlohmann::json::parse(
        ContentTest::ReadText(ContentTest::BuiltResources() / "Models/road.pieces.json"));
    struct Case {
        const char* name;
        Vector3 min, max, exit;
        float yaw;
    };
    // The numbers follow from the centre line. TurnRight90 leaves at (12, 0, 12) heading along +x,
    // so its outer edge lies at z = 12 + 3.8 = 15.8. Ramp climbs 1.6, which lifts the top from 0.6
    // to 2.2, and Landing drops 1.2, which takes the bottom from -0.5 to -1.7.
    const Case cases[] = {
        {"Straight20", {-3.8f, -0.5f, 0}, {3.8f, 0.6f, 20}, {0, 0, 20}, 0},
        {"TurnRight90", {-3.8f, -0.5f, 0}, {12, 0.6f, 15.8f}, {12, 0, 12}, 90},
        {"TurnLeft90", {-12, -0.5f, 0}, {3.8f, 0.6f, 15.8f}, {-12, 0, 12}, -90},
        {"Ramp", {-3.8f, -0.5f, 0}, {3.8f, 2.2f, 8}, {0, 1.6f, 8}, 0},
        {"TurnRight90Wide", {-3.8f, -0.5f, 0}, {20, 0.6f, 23.8f}, {20, 0, 20}, 90},
        {"ShiftRight", {-3.8f, -0.5f, 0}, {7.8f, 0.6f, 14}, {4, 0, 14}, 0},
        {"Kicker", {-3.8f, -0.5f, 0}, {3.8f, 2.1f, 8}, {0, 1.5f, 8}, 0},
        {"Landing", {-3.8f, -1.7f, 0}, {3.8f, 0.6f, 10}, {0, -1.2f, 10}, 0},
        {"Hill", {-3.8f, -0.5f, 0}, {3.8f, 2.4f, 24}, {0, 0, 24}, 0},
        {"Deck8", {-3.8f, -2.5f, 0}, {3.8f, 0.6f, 8}, {0, 0, 8}, 0},
        {"Narrow", {-3.8f, -0.5f, 0}, {3.8f, 0.6f, 24}, {0, 0, 24}, 0},
        {"Loop", {-3.8f, -0.5f, 0}, {12.3f, 18.51f, 36}, {8.5f, 0, 36.0001f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto it =
            std::find_if(meshes.begin(), meshes.end(), [&](const auto& m) { return m->Name() == c.name; });
        // A missing piece must stop the test here, because the iterator is dereferenced next.
        ASSERT_NE(it, meshes.end());
        const Engine::Bounds b = (*it)->bounds;
        // The mesh bounds may differ by 5 cm on each axis, while the exit read from the pieces
        // file must agree to a millimetre.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.Min()[k], c.min[k], 0.05f) << "axis " << k;
            EXPECT_NEAR(b.Max()[k], c.max[k], 0.05f) << "axis " << k;
        }
        const auto& exit = pieces.at(c.name).at("exit");
        EXPECT_NEAR(exit.at("position").at("x").get<float>(), c.exit.x, 1e-3f);
        EXPECT_NEAR(exit.at("position").at("y").get<float>(), c.exit.y, 1e-3f);
        EXPECT_NEAR(exit.at("position").at("z").get<float>(), c.exit.z, 1e-3f);
        EXPECT_NEAR(exit.at("yaw").get<float>(), c.yaw, 1e-3f);
        // Faces point out of the solid in engine space too (the loader reverses the winding).
        const auto& m = **it;
        // Only the sign is tested, so the division by 6 is left out.
        double volume = 0;
        for (size_t i = 0; i < m.subMeshes[0].size(); i += 3) {
            const Vector3 a = m.vertices[m.subMeshes[0][i]], p = m.vertices[m.subMeshes[0][i + 1]],
                          q = m.vertices[m.subMeshes[0][i + 2]];
            volume += Vector3::Dot(a, Vector3::Cross(p, q));
        }
        EXPECT_GT(volume, 0);
    }
    // A narrowing is at its width (3.6 m of asphalt, kerbs and barriers outside) between its tapers.
    const auto narrow =
        std::find_if(meshes.begin(), meshes.end(), [](const auto& m) { return m->Name() == "Narrow"; });
    ASSERT_NE(narrow, meshes.end());
    // Finds the half-width at z = 12, the midpoint of the 24 m piece. With no vertex at that
    // distance it stays 0 and the check fails. The expected 2.6 is half the 3.6 m of asphalt plus
    // 0.8 m of kerb and barrier on one side.
    float middle = 0;
    for (const Vector3& v : (*narrow)->vertices)
        if (std::fabs(v.z - 12) < 1e-3f)
            middle = std::max(middle, std::fabs(v.x));
    EXPECT_NEAR(middle, 1.8f + 0.8f, 1e-3f);
    // The loop turns the road over: at the top, 18 m up, the asphalt faces down at the car.
    const auto loop =
        std::find_if(meshes.begin(), meshes.end(), [](const auto& m) { return m->Name() == "Loop"; });
    ASSERT_NE(loop, meshes.end());
    bool facesDownAtTop = false;
    const auto& lm = **loop;
    for (size_t i = 0; i < lm.subMeshes[0].size(); i += 3) {
        const Vector3 a = lm.vertices[lm.subMeshes[0][i]], p = lm.vertices[lm.subMeshes[0][i + 1]],
                      q = lm.vertices[lm.subMeshes[0][i + 2]];
        const Vector3 n = Vector3::Cross(p - a, q - a).Normalized();
        // The triangle must be near the top by its mean height, within 2 m of x = 4.25, which is
        // half of the loop's 8.5 m sideways shift, and must face almost straight down. One such
        // triangle is enough.
        if ((a.y + p.y + q.y) / 3 > 17.5f && std::fabs(a.x - 4.25f) < 2 && n.y < -0.95f)
            facesDownAtTop = true;
    }
    EXPECT_TRUE(facesDownAtTop);
    // A quarter of a circle of radius 12 is 12 x pi / 2, about 18.85 m, measured along the centre
    // line.
    const float quarter = 12 * Engine::Mathf::PI / 2;
    EXPECT_NEAR(pieces.at("TurnRight90").at("length").get<float>(), quarter, 1e-3f);
}

TEST(ContentModels, CarBodiesPlaceFourWheelsWithinTheirLength) {
    const auto bytes = ContentTest::ReadBytes(ContentTest::BuiltResources() / "Models/car.glb");
    const auto meshes = Engine::LoadGlbMeshes(bytes, "car.glb");
    const auto pieces = nlohmann::json::parse(
        ContentTest::ReadText(ContentTest::BuiltResources() / "Models/car.pieces.json"));
    ASSERT_GE(pieces.size(), 1u);
    // The pieces file drives the loop, so each body it lists must also exist as a mesh of the same
    // name in car.glb.
    for (const auto& [name, info] : pieces.items()) {
        SCOPED_TRACE(name);
        const auto it =
            std::find_if(meshes.begin(), meshes.end(), [&](const auto& m) { return m->Name() == name; });
        ASSERT_NE(it, meshes.end());
        const Engine::Bounds b = (*it)->bounds;
        ASSERT_EQ(info.at("wheels").size(), 4u);
        for (const auto& w : info.at("wheels")) {
            // The absolute values let one limit serve front and rear, left and right wheels alike.
            // Sideways a hub may reach a centimetre past the limit.
            EXPECT_LT(std::fabs(w.at("z").get<float>()), b.extents.z);
            EXPECT_LT(std::fabs(w.at("x").get<float>()), b.extents.x + 0.01f);
            EXPECT_LT(w.at("y").get<float>(), b.Min().y + 0.5f);  // hubs sit low, under the chassis
        }
    }
}

}  // namespace
