// Boost strips as the levels lay them: every strip lies on a straight piece of road, and the road
// that follows a strip in every level is calm for the distance a boosted car needs to brake back
// down (no bend, narrowing, loop, mechanism, scenario stop or finish).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/quaternion.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Engine::Quaternion;
using Engine::Vector3;
using nlohmann::json;

// A car leaving a strip at its boost cap (25 m/s) brakes down to a sharp bend's speed in about
// this distance.
constexpr float calmAfterStrip = 40;

json ReadJson(const fs::path& p) {
    return json::parse(ContentTest::ReadText(p));
}

Vector3 V(const json& j) {
    return {j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>()};
}

struct Piece {
    std::string name;
    Vector3 position;
    Quaternion rotation;
};

struct Strip {
    std::vector<Vector3> corners;  // the trigger's floor, in the block's space
    float end = 0;                 // the furthest corner along the block (z)
};

struct Block {
    float length = 0;
    std::vector<Piece> road;
    std::vector<Strip> strips;
    std::set<std::string> kinds;  // the full names of every component of the block
};

Block LoadBlock(const std::string& path) {
    static std::map<std::string, Block> loaded;
    if (const auto it = loaded.find(path); it != loaded.end())
        return it->second;
    const json d = ReadJson(ContentTest::BuiltResources() / (path + ".json"));
    Block b;
    b.length = d.at("size").at("w").get<float>();
    const int roadLayer = Engine::Layers::NameToLayer("Road"),
              boostLayer = Engine::Layers::NameToLayer("Boost");
    for (const json& e : d.at("maskElementsData")) {
        json transform, mesh, box;
        for (const json& c : e.at("componentsInfo")) {
            const std::string kind = c.at("fullComponentName");
            b.kinds.insert(kind);
            const json values = json::parse(c.at("serializedJson").get<std::string>());
            if (kind == "Engine.Transform")
                transform = values;
            else if (kind == "Engine.MeshCollider")
                mesh = values;
            else if (kind == "Engine.BoxCollider")
                box = values;
        }
        if (transform.is_null() || e.at("pathToRootTransform").size() != 1)
            continue;
        const Vector3 at = V(transform.at("localPosition"));
        const json& r = transform.at("localRotation");
        const Quaternion turn(r.at("x").get<float>(), r.at("y").get<float>(), r.at("z").get<float>(),
                              r.at("w").get<float>());
        const int layer = transform.at("layer").get<int>();
        if (layer == roadLayer && !mesh.is_null()) {
            const std::string meshPath = mesh.at("sharedMeshPath");
            b.road.push_back({meshPath.substr(meshPath.find('%') + 1), at, turn});
        }
        if (layer == boostLayer) {
            EXPECT_FALSE(box.is_null()) << path << ": a boost strip without its trigger box";
            if (box.is_null())
                continue;
            EXPECT_TRUE(box.value("isTrigger", false)) << path << ": a boost strip must be a trigger";
            const Vector3 c = V(box.at("center")), s = V(box.at("size"));
            Strip strip;
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const Vector3 p = at + turn * Vector3{c.x + x * s.x, 0, c.z + z * s.z};
                    strip.corners.push_back(p);
                    strip.end = std::max(strip.end, p.z);
                }
            b.strips.push_back(strip);
        }
    }
    return loaded[path] = b;
}

// The road pieces' lengths and exits, from the road model's sidecar.
const json& RoadPieces() {
    static const json pieces = ReadJson(ContentTest::BuiltResources() / "Models/road.pieces.json");
    return pieces;
}

// A piece that runs straight ahead, level, at the road's full width.
bool IsStraightPiece(const std::string& name) {
    if (!RoadPieces().contains(name) || name.rfind("Narrow", 0) == 0)
        return false;
    const json& exit = RoadPieces().at(name).at("exit");
    return std::fabs(exit.at("yaw").get<float>()) < 1e-3f &&
           std::fabs(exit.at("position").at("x").get<float>()) < 1e-3f &&
           std::fabs(exit.at("position").at("y").get<float>()) < 1e-3f;
}

// A piece that keeps the car heading straight ahead: straights, ramps, slopes and crests.
bool KeepsTheLine(const std::string& name) {
    if (!RoadPieces().contains(name))
        return false;
    for (const char* bend : {"Turn", "Shift", "Chicane", "Weave", "Narrow", "Loop"})
        if (name.rfind(bend, 0) == 0)
            return false;
    const json& exit = RoadPieces().at(name).at("exit");
    return std::fabs(exit.at("yaw").get<float>()) < 1e-3f &&
           std::fabs(exit.at("position").at("x").get<float>()) < 1e-3f;
}

// Whether the point lies on the asphalt of one of the block's straight pieces.
bool OnStraight(const Block& b, Vector3 p) {
    constexpr float halfWidth = 3;  // the road's asphalt, kerb to kerb
    for (const Piece& piece : b.road) {
        if (!IsStraightPiece(piece.name))
            continue;
        const Vector3 local = Quaternion::Inverse(piece.rotation) * (p - piece.position);
        const float length = RoadPieces().at(piece.name).at("length").get<float>();
        if (std::fabs(local.x) <= halfWidth + 1e-3f && local.z >= -1e-3f && local.z <= length + 1e-3f &&
            std::fabs(local.y) < 0.1f)
            return true;
    }
    return false;
}

// What a block holds that a car at its boost cap must not meet: a bend, a narrowing or a loop in
// its road, a mechanism, or not being a base block at all (a scenario stop, the finish). Empty
// when the block is calm.
std::string Trouble(const std::string& path) {
    if (path.rfind("Data/Blocks/Base/", 0) != 0)
        return "not a base block";
    const Block b = LoadBlock(path);
    for (const Piece& piece : b.road)
        if (!KeepsTheLine(piece.name))
            return "the road piece " + piece.name;
    // The track's own markers and the roadside's entities; anything else of the game's moves.
    static const std::set<std::string> calm = {
        "Tolvar.Application.Generation.BlockInfo", "Tolvar.Application.Entities.Tree",
        "Tolvar.Application.Entities.Creater", "Tolvar.Application.Entities.Remover",
        "Tolvar.Application.Entities.CameraTrigger"};
    for (const std::string& kind : b.kinds)
        if (kind.rfind("Tolvar.", 0) == 0 && !calm.count(kind))
            return "the mechanism " + kind;
    return "";
}

TEST(ContentBoostPads, EveryStripLiesOnAStraightPieceOfRoad) {
    int strips = 0;
    for (const fs::path& file :
         ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Data/Blocks", ".json")) {
        const std::string path =
            fs::relative(file, ContentTest::BuiltResources()).replace_extension("").string();
        for (const Strip& strip : LoadBlock(path).strips) {
            ++strips;
            for (const Vector3& corner : strip.corners)
                EXPECT_TRUE(OnStraight(LoadBlock(path), corner))
                    << path << ": the strip's corner (" << corner.x << ", " << corner.z
                    << ") is off a straight";
        }
    }
    EXPECT_GE(strips, 2);
}

TEST(ContentBoostPads, TheRoadAfterEveryStripIsCalm) {
    const auto levels = ContentTest::FilesWithSuffix(ContentTest::BuiltResources() / "Levels/0", ".json");
    int levelsWithStrips = 0;
    for (const fs::path& level : levels) {
        const auto blocks = ReadJson(level).at("data").get<std::vector<std::string>>();
        bool any = false;
        for (size_t i = 0; i < blocks.size(); ++i)
            for (const Strip& strip : LoadBlock(blocks[i]).strips) {
                any = true;
                float left = calmAfterStrip - (LoadBlock(blocks[i]).length - strip.end);
                for (size_t j = i + 1; left > 0; ++j) {
                    ASSERT_LT(j, blocks.size()) << level.filename() << ": a strip near the end";
                    EXPECT_EQ(Trouble(blocks[j]), "")
                        << level.filename() << ": " << blocks[j] << " follows the strip of " << blocks[i]
                        << " (block " << i << ")";
                    left -= LoadBlock(blocks[j]).length;
                }
            }
        levelsWithStrips += any ? 1 : 0;
    }
    EXPECT_GE(levelsWithStrips, 5);
}

}  // namespace
