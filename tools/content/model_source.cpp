#include "tools/content/model_source.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/resources/glb.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/road_meshes.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

namespace {

RoadProfile ReadProfile(SourceFields& f) {
    RoadProfile p;
    p.width = f.Float("width", p.width);
    p.thickness = f.Float("thickness", p.thickness);
    p.kerbWidth = f.Float("kerbWidth", p.kerbWidth);
    p.kerbHeight = f.Float("kerbHeight", p.kerbHeight);
    p.stripeLength = f.Float("stripeLength", p.stripeLength);
    p.edgeHeight = f.Float("edgeHeight", p.edgeHeight);
    p.edgeWidth = f.Float("edgeWidth", p.edgeWidth);
    p.lineWidth = f.Float("lineWidth", p.lineWidth);
    if (!(p.width >= 2))
        f.Fail("width", "must be at least 2 metres");
    if (!(p.thickness > 0))
        f.Fail("thickness", "must be greater than 0");
    if (p.kerbWidth < 0 || p.kerbHeight < 0 || p.edgeHeight < 0 || p.edgeWidth < 0 || p.lineWidth < 0)
        f.Fail("kerbWidth", "kerb, edge and line sizes cannot be negative");
    if (p.lineWidth >= p.width)
        f.Fail("lineWidth", "must be narrower than the road");
    if (!(p.stripeLength > 0))
        f.Fail("stripeLength", "must be greater than 0");
    p.asphalt = f.ColorValue("asphalt", p.asphalt);
    p.kerbA = f.ColorValue("kerbA", p.kerbA);
    p.kerbB = f.ColorValue("kerbB", p.kerbB);
    p.edge = f.ColorValue("edge", p.edge);
    p.side = f.ColorValue("side", p.side);
    p.line = f.ColorValue("line", p.line);
    f.Finish();
    return p;
}

double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

nlohmann::json ExitJson(const PieceExit& e) {
    return {{"length", Tidy(e.length)},
            {"exit",
             {{"position", {{"x", Tidy(e.position.x)}, {"y", Tidy(e.position.y)}, {"z", Tidy(e.position.z)}}},
              {"yaw", Tidy(e.yaw)}}}};
}

}  // namespace

ModelFile ReadModel(const std::filesystem::path& file, const std::string& displayName) {
    SourceFields root = SourceFields::Load(file.string(), displayName);
    std::optional<RoadProfile> profile;
    if (root.Has("road")) {
        SourceFields pf = root.Child("road");
        profile = ReadProfile(pf);
    }
    ModelFile model;
    nlohmann::json exits = nlohmann::json::object();
    std::set<std::string> names;
    for (SourceFields& piece : root.List("pieces")) {
        const std::string name = piece.String("name");
        if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
            piece.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
        if (!names.insert(name).second)
            piece.Fail("name", "'" + name + "' is used twice in this file");
        const std::string kind =
            piece.Choice("kind", {"straight", "turn", "ramp", "slab", "crate", "cylinder", "ball", "rock",
                                  "tree", "wheel", "car", "factory", "funnel", "board", "coin", "pad"});
        MeshBuilder b;
        if (kind == "straight" || kind == "turn" || kind == "ramp") {
            if (!profile)
                piece.Fail("kind", "road pieces need a 'road' section at the top of the file");
            RoadPath path;
            PieceExit& exit = path.exit;
            if (kind == "straight") {
                const float length = piece.Float("length");
                if (!(length > 0))
                    piece.Fail("length", "must be greater than 0");
                path = {RoadPath::Kind::Straight, length, 0, 0, 0, {}};
                exit = BuildStraightRoad(b, *profile, length);
            } else if (kind == "turn") {
                const float radius = piece.Float("radius");
                const float angle = piece.Float("angle");
                if (!(radius > profile->HalfWidthOuter()))
                    piece.Fail("radius", "must exceed half the road's full width");
                if (angle == 0 || std::fabs(angle) > 180)
                    piece.Fail("angle", "must be non-zero and within -180..180 degrees");
                path = {RoadPath::Kind::Turn, 0, radius, angle, 0, {}};
                exit = BuildTurnRoad(b, *profile, radius, angle);
            } else {
                const float length = piece.Float("length"), height = piece.Float("height");
                if (!(length > 0))
                    piece.Fail("length", "must be greater than 0");
                if (!(height > 0))
                    piece.Fail("height", "must be greater than 0");
                path = {RoadPath::Kind::Ramp, length, 0, 0, height, {}};
                exit = BuildRampRoad(b, *profile, length, height);
            }
            exits[name] = ExitJson(exit);
            model.roads[name] = path;
        } else if (kind == "slab") {
            BuildSlab(b, piece);
        } else if (kind == "crate") {
            BuildCrate(b, piece);
        } else if (kind == "cylinder") {
            BuildCylinder(b, piece);
        } else if (kind == "ball") {
            BuildBall(b, piece);
        } else if (kind == "coin") {
            BuildCoin(b, piece);
        } else if (kind == "pad") {
            BuildPad(b, piece);
        } else if (kind == "rock") {
            BuildRock(b, piece);
        } else if (kind == "tree") {
            BuildTree(b, piece);
        } else if (kind == "wheel") {
            BuildWheel(b, piece);
        } else if (kind == "car") {
            nlohmann::json wheels = nlohmann::json::array();
            model.wheels[name] = BuildCarBody(b, piece);
            for (const Engine::Vector3& w : model.wheels[name])
                wheels.push_back({{"x", Tidy(w.x)}, {"y", Tidy(w.y)}, {"z", Tidy(w.z)}});
            exits[name] = {{"wheels", wheels}};
        } else if (kind == "factory") {
            BuildFactory(b, piece);
        } else if (kind == "funnel") {
            BuildFunnel(b, piece);
        } else {
            BuildBoard(b, piece);
        }
        piece.Finish();
        auto mesh = std::make_unique<Engine::Mesh>(std::move(b.Mesh()));
        mesh->SetName(name);
        mesh->RecalculateBounds();
        model.meshes.push_back(std::move(mesh));
    }
    root.Finish();
    if (!exits.empty())
        model.piecesJson = exits.dump(2) + "\n";
    return model;
}

ModelCatalogue BuildModels(const std::filesystem::path& contentDir, OutputFolder& out) {
    ModelCatalogue catalogue;
    for (const SourceFile& src : ListSources(contentDir, "models")) {
        const ModelFile model = ReadModel(src.path, src.displayName);
        for (const auto& m : model.meshes) {
            PieceInfo& info = catalogue["Models/" + src.stem + "%" + m->Name()];
            info.bounds = m->bounds;
            if (auto it = model.roads.find(m->Name()); it != model.roads.end())
                info.road = it->second;
            if (auto it = model.wheels.find(m->Name()); it != model.wheels.end())
                info.wheels = it->second;
        }
        std::vector<const Engine::Mesh*> meshes;
        for (const auto& m : model.meshes) meshes.push_back(m.get());
        // The engine's encoder writes glTF's right-handed space, the inverse of what its loader does.
        out.Write("Models/" + src.stem + ".glb", Engine::EncodeGlb(meshes));
        if (!model.piecesJson.empty())
            out.Write("Models/" + src.stem + ".pieces.json", model.piecesJson);
    }
    return catalogue;
}

}  // namespace Tolvar::Tools
