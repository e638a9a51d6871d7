// The track as the generator lays it: every block's road ends exactly where the next block's road
// begins, and no level (nor a level with a part spliced in) lays one block's ground over another's.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/matrix.h"
#include "engine/core/mesh.h"
#include "engine/core/quaternion.h"
#include "engine/resources/glb.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

json ReadJson(const fs::path& p) {
    return json::parse(ContentTest::ReadText(p));
}

// Meshes of the built models by resource path ("Models/road%Straight10").
class Meshes {
public:
    const Engine::Mesh& Get(const std::string& path) {
        const std::string model = path.substr(0, path.find('%')), part = path.substr(path.find('%') + 1);
        if (!files.count(model))
            files[model] = Engine::LoadGlbMeshes(
                ContentTest::ReadBytes(ContentTest::BuiltResources() / (model + ".glb")), model);
        for (const auto& m : files[model])
            if (m->Name() == part)
                return *m;
        throw std::runtime_error("no mesh " + path);
    }

private:
    std::map<std::string, std::vector<std::unique_ptr<Engine::Mesh>>> files;
};

bool HasPoint(const std::vector<Vector3>& points, Vector3 q) {
    for (const Vector3& p : points)
        if ((p - q).SqrMagnitude() < 2e-3f * 2e-3f)
            return true;
    return false;
}

// The road's cross-section where a piece begins: the start face of a straight.
const std::vector<Vector3>& Section(Meshes& meshes) {
    static std::vector<Vector3> section;
    if (section.empty())
        for (const Vector3& v : meshes.Get("Models/road%Straight10").vertices)
            if (std::fabs(v.z) < 1e-4f && !HasPoint(section, v))
                section.push_back(v);
    return section;
}

// The monster arena's wider cross-section: its blocks meet each other in it (and the common road
// through the pieces that open to and close from it).
const std::vector<Vector3>& ArenaSection(Meshes& meshes) {
    static std::vector<Vector3> section;
    if (section.empty())
        for (const Vector3& v : meshes.Get("Models/stadium%Arena10").vertices)
            if (std::fabs(v.z) < 1e-4f && !HasPoint(section, v))
                section.push_back(v);
    return section;
}

bool HasSection(const std::vector<Vector3>& road, const std::vector<Vector3>& section, Vector3 at,
                const Quaternion& heading) {
    for (const Vector3& p : section)
        if (!HasPoint(road, at + heading * p))
            return false;
    return true;
}

// Whether the whole cross-section (the common one or the arena's) is among `road` at the pose
// (exit, heading yaw).
bool EndsAt(const std::vector<Vector3>& road, Vector3 exit, float yaw, Meshes& meshes) {
    const Quaternion heading = Quaternion::Euler(0, yaw, 0);
    return HasSection(road, Section(meshes), exit, heading) ||
           HasSection(road, ArenaSection(meshes), exit, heading);
}

// One built block: its exit and the vertices or triangles of its colliders on a layer, in its own space.
struct Block {
    Vector3 size;  // as stored: a turn's offset across unsigned
    Vector3 exit;
    float turn = 0;  // degrees about y at the exit
    float length = 0;
    float markerTurn = 0;         // the RotaryBlockInfo's turn about y, 0 without one
    std::vector<Vector3> road;    // vertices of the road colliders
    std::vector<Vector3> ground;  // ground tops, three corners a triangle
};

Block LoadBlock(const std::string& path, Meshes& meshes) {
    static std::map<std::string, Block> loaded;
    if (const auto it = loaded.find(path); it != loaded.end())
        return it->second;
    const json d = ReadJson(ContentTest::BuiltResources() / (path + ".json"));
    Block b;
    const json& s = d.at("size");
    b.exit = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("z").get<float>()};
    b.size = b.exit;
    b.length = s.at("w").get<float>();
    for (const json& e : d.at("maskElementsData")) {
        json transform, collider;
        for (const json& c : e.at("componentsInfo")) {
            if (c.at("fullComponentName") == "Tolvar.Application.Generation.RotaryBlockInfo")
                b.markerTurn =
                    json::parse(c.at("serializedJson").get<std::string>()).at("turn").at("y").get<float>();
            if (c.at("fullComponentName") == "Engine.Transform")
                transform = json::parse(c.at("serializedJson").get<std::string>());
            if (c.at("fullComponentName") == "Engine.MeshCollider")
                collider = json::parse(c.at("serializedJson").get<std::string>());
        }
        if (collider.is_null())
            continue;
        EXPECT_EQ(e.at("pathToRootTransform").size(), 1u) << path << ": colliders sit on the root's children";
        const json &p = transform.at("localPosition"), &r = transform.at("localRotation");
        const Engine::Matrix4x4 m =
            Engine::Matrix4x4::TRS({p.at("x").get<float>(), p.at("y").get<float>(), p.at("z").get<float>()},
                                   Quaternion(r.at("x").get<float>(), r.at("y").get<float>(),
                                              r.at("z").get<float>(), r.at("w").get<float>()),
                                   {1, 1, 1});
        const Engine::Mesh& mesh = meshes.Get(collider.at("sharedMeshPath").get<std::string>());
        const int layer = transform.at("layer").get<int>();
        if (layer == 9) {  // Road
            for (const Vector3& v : mesh.vertices) b.road.push_back(m.MultiplyPoint3x4(v));
        } else if (layer == 8) {  // Ground: the upward faces
            const auto& idx = mesh.subMeshes[0];
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                if (mesh.normals[idx[i]].y > 0.9f)
                    for (int k = 0; k < 3; ++k)
                        b.ground.push_back(m.MultiplyPoint3x4(mesh.vertices[idx[i + k]]));
        }
    }
    // The size says how far across a turn exits, not to which side: the road says that.
    if (std::fabs(b.exit.x) > 1e-3f)
        for (const float side : {1.0f, -1.0f}) {
            const Vector3 exit{side * std::fabs(b.exit.x), b.exit.y, b.exit.z};
            if (EndsAt(b.road, exit, side * 90, meshes)) {
                b.exit = exit;
                b.turn = side * 90;
            }
        }
    return loaded[path] = b;
}

TEST(ContentTrack, EveryBlockEndsWhereTheNextBegins) {
    Meshes meshes;
    const std::vector<Vector3>& section = Section(meshes);
    ASSERT_GE(section.size(), 8u);
    int checked = 0;
    for (const fs::path& file :
         ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Data/Blocks", ".json")) {
        const std::string path =
            fs::relative(file, ContentTest::BuiltResources()).replace_extension("").string();
        SCOPED_TRACE(path);
        const Block b = LoadBlock(path, meshes);
        ASSERT_FALSE(b.road.empty());
        // Straight blocks never change the track's height, and a quarter turn's exit lies as far
        // across as ahead, which is what the generator's step assumes.
        EXPECT_EQ(b.exit.y, 0.0f);
        if (std::fabs(b.exit.x) > 1e-3f) {
            EXPECT_NE(b.turn, 0.0f) << "exits across but does not turn there";
            EXPECT_NEAR(std::fabs(b.exit.x), b.exit.z, 1e-3f);
        }
        // The generator turns the track by the marker's turn: it must be the road's.
        EXPECT_EQ(b.markerTurn, b.turn);
        EXPECT_TRUE(EndsAt(b.road, {}, 0, meshes)) << "the road does not begin at the origin";
        EXPECT_TRUE(EndsAt(b.road, b.exit, b.turn, meshes))
            << "the road does not end at the exit: " << b.exit.x << ", " << b.exit.y << ", " << b.exit.z;
        ++checked;
    }
    EXPECT_GE(checked, 22);
}

// The ground of a laid track, block by block, in world x and z.
struct Footprint {
    std::vector<std::array<Engine::Vector2, 3>> triangles;
    Engine::Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
};

Vector3 Rounded(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Lays the blocks end to end, each at the previous one's exit; the generator's own step (an
// axis-aligned heading, the stored size, a rotary block's turn) must put every block there too.
std::vector<Footprint> Lay(const std::vector<std::string>& paths, Meshes& meshes) {
    std::vector<Footprint> out;
    Vector3 position, cursor, direction{0, 0, 1};
    float yaw = 0;
    for (const std::string& path : paths) {
        const Block b = LoadBlock(path, meshes);
        EXPECT_LT((cursor - position).Magnitude(), 1e-2f) << "the generator lays " << path << " elsewhere";
        if (b.markerTurn != 0) {
            const Vector3 turned = Rounded(Quaternion::Euler(0, b.markerTurn, 0) * direction);
            Vector3 step = b.size;
            step.x *= turned.x != 0 ? turned.x : direction.x;
            if (turned.z < 0 || direction.z < 0)
                step.z = -step.z;
            cursor = cursor + step;
            direction = turned;
        } else {
            cursor = cursor + direction * b.size.z;
        }
        const Quaternion heading = Quaternion::Euler(0, yaw, 0);
        Footprint f;
        for (size_t i = 0; i + 2 < b.ground.size(); i += 3) {
            std::array<Engine::Vector2, 3> t;
            for (int k = 0; k < 3; ++k) {
                const Vector3 w = position + heading * b.ground[i + k];
                t[k] = {w.x, w.z};
                f.low = {std::min(f.low.x, w.x), std::min(f.low.y, w.z)};
                f.high = {std::max(f.high.x, w.x), std::max(f.high.y, w.z)};
            }
            f.triangles.push_back(t);
        }
        out.push_back(std::move(f));
        position = position + heading * b.exit;
        yaw += b.turn;
    }
    return out;
}

float Cross(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Strictly inside, by more than a hair: neighbours share edges.
bool Inside(const std::array<Engine::Vector2, 3>& t, Engine::Vector2 p) {
    const float area = Cross(t[0], t[1], t[2]);
    if (std::fabs(area) < 1e-6f)
        return false;
    const float s = area > 0 ? 1.0f : -1.0f, margin = 0.02f * std::sqrt(std::fabs(area));
    return s * Cross(t[0], t[1], p) > margin && s * Cross(t[1], t[2], p) > margin &&
           s * Cross(t[2], t[0], p) > margin;
}

// The first pair of blocks whose grounds overlap, as "i and j", or "".
std::string Overlap(const std::vector<Footprint>& track) {
    for (size_t j = 1; j < track.size(); ++j)
        for (size_t i = 0; i < j; ++i) {
            const Footprint &a = track[i], &b = track[j];
            if (a.high.x <= b.low.x || b.high.x <= a.low.x || a.high.y <= b.low.y || b.high.y <= a.low.y)
                continue;
            for (const auto& t : b.triangles) {
                const Engine::Vector2 c = (t[0] + t[1] + t[2]) / 3.0f;
                for (const Engine::Vector2 p :
                     {c, c + (t[0] - c) * 0.8f, c + (t[1] - c) * 0.8f, c + (t[2] - c) * 0.8f})
                    for (const auto& u : a.triangles)
                        if (Inside(u, p))
                            return "blocks " + std::to_string(i) + " and " + std::to_string(j);
            }
        }
    return "";
}

std::vector<std::string> BlocksOf(const fs::path& asset) {
    return ReadJson(asset).at("data").get<std::vector<std::string>>();
}

TEST(ContentTrack, LevelsNeverLayGroundOverGround) {
    Meshes meshes;
    const fs::path built = ContentTest::BuiltResources();
    const auto launches = ContentTest::FilesWithSuffix(built / "Parts/Launch", ".json");
    std::vector<fs::path> scenarios = ContentTest::FilesWithSuffix(built / "Parts/Bank", ".json");
    for (const fs::path& p : ContentTest::FilesWithSuffix(built / "Parts/Monster", ".json"))
        scenarios.push_back(p);
    ASSERT_GE(launches.size(), 2u);
    ASSERT_GE(scenarios.size(), 4u);
    const auto levels = ContentTest::FilesWithSuffix(built / "Levels/0", ".json");
    ASSERT_GE(levels.size(), 31u);
    for (const fs::path& level : levels) {
        SCOPED_TRACE(level.filename().string());
        const std::vector<std::string> blocks = BlocksOf(level);
        EXPECT_EQ(Overlap(Lay(blocks, meshes)), "");
        // A launch puts its part over the blocks after the start; a scenario stop, once accepted,
        // is followed by its part instead of the rest of the level.
        for (const fs::path& part : launches) {
            std::vector<std::string> spliced = blocks;
            size_t index = 1;
            for (const std::string& b : BlocksOf(part)) {
                if (index < spliced.size() - 1)
                    spliced[index] = b;
                else
                    spliced.insert(spliced.begin() + static_cast<long>(index), b);
                ++index;
            }
            EXPECT_EQ(Overlap(Lay(spliced, meshes)), "") << "with " << part.filename();
        }
        for (size_t stop = 0; stop < blocks.size(); ++stop) {
            if (blocks[stop].find("/Scenarios.Abstract/") == std::string::npos)
                continue;
            for (const fs::path& part : scenarios) {
                std::vector<std::string> rest(blocks.begin(), blocks.begin() + static_cast<long>(stop) + 1);
                for (const std::string& b : BlocksOf(part)) rest.push_back(b);
                EXPECT_EQ(Overlap(Lay(rest, meshes)), "") << "with " << part.filename();
            }
        }
    }
}

// A launch from the start takes the driver's control away until a launch-end trigger: every
// launch part must run through one, or a launched car drives on without control for ever.
TEST(ContentTrack, EveryLaunchPartHandsTheCarBack) {
    const fs::path built = ContentTest::BuiltResources();
    const auto launches = ContentTest::FilesWithSuffix(built / "Parts/Launch", ".json");
    ASSERT_GE(launches.size(), 2u);
    for (const fs::path& part : launches) {
        SCOPED_TRACE(part.filename().string());
        bool handsBack = false;
        for (const std::string& block : BlocksOf(part)) {
            // Components are stored as JSON text inside the block's JSON.
            const std::string text = ReadJson(built / (block + ".json")).dump();
            handsBack = handsBack || (text.find("FinishLaunchTrigger") != std::string::npos &&
                                      text.find("isTrigger\\\":true") != std::string::npos);
        }
        EXPECT_TRUE(handsBack) << "no block of the part ends the launch";
    }
}

}  // namespace
