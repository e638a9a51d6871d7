/*
 * Reads model YAML files, builds a mesh for each piece and writes each file's meshes as one GLB,
 * with a JSON of road exits and car wheels beside it when there are any. ReadModel takes the
 * pieces in file order and hands each to the builder for its kind; the finished meshes collect in
 * a ModelFile, where later group pieces can find them. BuildModels runs this for each source and
 * returns a catalogue of bounds, road paths, wheels and hulls keyed by resource path. That
 * catalogue is complete only once all the sources have been read.
 */
#include "tools/content/model_source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/quaternion.h"
#include "engine/resources/glb.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/road_meshes.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

namespace {

// The profile starts from the struct's own defaults and passes each one as the fallback for its
// field, so a file lists only what differs. The limits are checked before the colours are read.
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
    // Written as a negated comparison so that NaN fails too; width < 2 would let it through.
    if (!(p.width >= 2))
        f.Fail("width", "must be at least 2 metres");
    if (!(p.thickness > 0))
        f.Fail("thickness", "must be greater than 0");
    // Zero is allowed and turns a feature flat: MeshBuilder drops triangles without area, so a
    // kerb of no height adds no side faces.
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

// Rounding in double removes the float noise from the written JSON: 0.1f becomes 0.1 instead of
// 0.10000000149011612.
double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

nlohmann::json ExitJson(const PieceExit& e) {
    return {{"length", Tidy(e.length)},
            {"exit",
             {{"position", {{"x", Tidy(e.position.x)}, {"y", Tidy(e.position.y)}, {"z", Tidy(e.position.z)}}},
              {"yaw", Tidy(e.yaw)}}}};
}

// Decides whether a piece needs the file's road section and is recorded as a road. A new road kind
// has to be added here, to the list of kinds in ReadModel and, if it has fields besides length, to
// ReadRoadPath.
bool IsRoadKind(const std::string& kind) {
    return kind == "straight" || kind == "turn" || kind == "ramp" || kind == "slope" || kind == "hill" ||
           kind == "sbend" || kind == "narrow" || kind == "loop";
}

// Reads a field that has no default. With positive set the value must be above 0; otherwise only 0
// is refused, so a shift of -3, to the other side, is accepted.
float Required(SourceFields& f, const std::string& key, bool positive) {
    const float v = f.Float(key);
    if (positive ? !(v > 0) : !(v != 0))
        f.Fail(key, positive ? "must be greater than 0" : "must not be 0");
    return v;
}

// The centre line of a road piece (or of a verge following one) from its kind's fields.
RoadPath ReadRoadPath(SourceFields& piece, const std::string& kind, const RoadProfile& profile) {
    RoadPath path;
    // A turn gets its extent from radius and angle and returns early, so neither length nor depth
    // is read for it.
    if (kind == "turn") {
        path.kind = RoadPath::Kind::Turn;
        path.radius = piece.Float("radius");
        path.angle = piece.Float("angle");
        // The inner edge lies at the radius minus the outer half width. With a half width of 4, a
        // radius of 4 would shrink that edge to a point, and a smaller one would turn it inside
        // out.
        if (!(path.radius > profile.HalfWidthOuter()))
            piece.Fail("radius", "must exceed half the road's full width");
        if (path.angle == 0 || std::fabs(path.angle) > 180)
            piece.Fail("angle", "must be non-zero and within -180..180 degrees");
        return path;
    }
    path.length = Required(piece, "length", true);
    if (kind == "ramp") {
        path.kind = RoadPath::Kind::Ramp;
        path.height = Required(piece, "height", true);
    } else if (kind == "slope") {
        path.kind = RoadPath::Kind::Slope;
        path.height = Required(piece, "rise", false);
        const std::string curve = piece.Choice("curve", {"smooth", "in", "out", "linear"}, "smooth");
        path.curve = curve == "smooth" ? SlopeCurve::Smooth
                     : curve == "in"   ? SlopeCurve::In
                     : curve == "out"  ? SlopeCurve::Out
                                       : SlopeCurve::Linear;
    } else if (kind == "hill") {
        path.kind = RoadPath::Kind::Hill;
        path.height = Required(piece, "height", true);
        path.count = piece.Int("count", 1);
        if (path.count < 1 || path.count > 12)
            piece.Fail("count", "must be between 1 and 12");
    } else if (kind == "sbend") {
        path.kind = RoadPath::Kind::SBend;
        path.shift = Required(piece, "shift", false);
        // The sign gives the side and the limit applies to the size: a length of 20 allows shifts
        // from -10 to 10.
        if (std::fabs(path.shift) > path.length * 0.5f)
            piece.Fail("shift", "must be at most half the length, or the bend folds over");
    } else if (kind == "loop") {
        path.kind = RoadPath::Kind::Loop;
        path.shift = Required(piece, "shift", false);
        // The way out passes the way in where they cross low down: a road's full width apart.
        if (std::fabs(path.shift) < 2 * profile.HalfWidthOuter())
            piece.Fail("shift",
                       "must be at least the road's full width, or the way out runs into the way in");
        if (path.length < 20)
            piece.Fail("length", "must be at least 20 metres for a car to turn over");
    } else if (kind == "narrow") {
        path.kind = RoadPath::Kind::Narrow;
        path.width = Required(piece, "width", true);
        path.taper = Required(piece, "taper", true);
        // The narrowed width keeps the same 2 metre minimum as the road itself, and it must be a
        // real narrowing, so equal widths fail.
        if (path.width >= profile.width || path.width < 2)
            piece.Fail("width", "must be at least 2 metres and narrower than the road");
        if (path.width <= profile.lineWidth)
            piece.Fail("width", "must be wider than the centre line");
        const std::string ends = piece.Choice("narrowAt", {"middle", "start", "end"}, "middle");
        // "middle" maps to Both because a narrow middle needs a change of width at each end; the
        // other two choices need one.
        path.narrowEnds = ends == "start" ? RoadPath::NarrowEnds::Start
                          : ends == "end" ? RoadPath::NarrowEnds::End
                                          : RoadPath::NarrowEnds::Both;
        // Both ends use up two tapers. With length 30 and taper 15 nothing is left between them
        // and the piece fails, while with a single change of width the same taper fits.
        if (path.narrowEnds == RoadPath::NarrowEnds::Both ? 2 * path.taper >= path.length
                                                          : path.taper >= path.length)
            piece.Fail("taper", "the changes of width must fit in the length");
    }
    // How far the sides reach down below the lowest point of the surface (a raised deck reaches
    // the ground).
    if (piece.Has("depth"))
        path.depth = Required(piece, "depth", true);
    return path;
}

// Fills the same RoadPath that roads use, so the ground can follow a road given the same numbers.
// It reads the path fields itself because a verge has no road profile to check them against.
void BuildVergePiece(MeshBuilder& b, SourceFields& f) {
    const std::string along = f.Choice("along", {"straight", "turn", "sbend"}, "straight");
    RoadPath path;
    if (along == "turn") {
        path.kind = RoadPath::Kind::Turn;
        path.radius = Required(f, "radius", true);
        path.angle = f.Float("angle");
        if (path.angle == 0 || std::fabs(path.angle) > 180)
            f.Fail("angle", "must be non-zero and within -180..180 degrees");
    } else {
        path.length = Required(f, "length", true);
        if (along == "sbend") {
            path.kind = RoadPath::Kind::SBend;
            path.shift = Required(f, "shift", false);
            if (std::fabs(path.shift) > path.length * 0.5f)
                f.Fail("shift", "must be at most half the length, or the bend folds over");
        }
    }
    VergeStyle style;
    style.halfWidth = Required(f, "halfWidth", true);
    // Equality is allowed here, unlike for a road turn: with radius and half width both 12 the
    // inner edge meets at the turn's centre. On straights and bends the width has no such limit.
    if (along == "turn" && style.halfWidth > path.radius)
        f.Fail("halfWidth", "must not exceed the turn's radius, or the ground folds over");
    style.top = f.Float("top", style.top);
    style.thickness = f.Float("thickness", style.thickness);
    if (!(style.thickness > 0))
        f.Fail("thickness", "must be greater than 0");
    style.tile = f.Float("tile", style.tile);
    if (!(style.tile > 0.2f))
        f.Fail("tile", "must be greater than 0.2 metres");
    style.colorA = f.ColorValue("colorA");
    // The second colour falls back to the first, giving plain ground, and the side to a darker
    // shade of it, so colorA has to be read before both.
    style.colorB = f.ColorValue("colorB", style.colorA);
    style.side = f.ColorValue("side", Shade(style.colorA, 0.8f));
    BuildVerge(b, path, style);
}

// A union of pieces defined earlier in the same file, each placed, turned and scaled.
void BuildGroup(MeshBuilder& b, SourceFields& f, const ModelFile& model) {
    // Parts are looked up among the meshes finished so far. A group can therefore use earlier
    // groups and the upgrade pieces of earlier cars, but not itself or anything further down the
    // file.
    const std::vector<SourceFields> parts = f.List("parts");
    if (parts.empty())
        f.Fail("parts", "a group needs at least one part");
    for (SourceFields part : parts) {
        const std::string name = part.String("piece");
        const auto it = std::find_if(model.meshes.begin(), model.meshes.end(),
                                     [&](const auto& m) { return m->Name() == name; });
        if (it == model.meshes.end())
            part.Fail("piece", "no piece '" + name + "' earlier in this file");
        // Road pieces sit in model.meshes too, so the lookup above finds them and they have to be
        // turned away separately.
        if (model.roads.count(name))
            part.Fail("piece", "'" + name + "' is a road piece; roads are placed by blocks");
        const Engine::Vector3 position = part.Vector("position", {});
        Engine::Vector3 euler = part.Vector("euler", {0, 0, 0});
        // yaw is added to the y angle instead of replacing it: an euler of (0, 30, 0) with a yaw
        // of 15 turns the part by 45 degrees.
        euler.y += part.Float("yaw", 0);
        Engine::Vector3 scale{1, 1, 1};
        // The list form is tested first because Has is also true for a list, which would then be
        // read as a single number. A single number scales all three axes alike.
        if (part.IsList("scale"))
            scale = part.Vector("scale");
        else if (part.Has("scale"))
            scale = Engine::Vector3{1, 1, 1} * part.Float("scale");
        // No axis may be zero or negative, so a group can neither flatten a part nor mirror it.
        if (!(scale.x > 0 && scale.y > 0 && scale.z > 0))
            part.Fail("scale", "must be greater than 0");
        part.Finish();
        b.Append(**it, Engine::Matrix4x4::TRS(position, Engine::Quaternion::Euler(euler.x, euler.y, euler.z),
                                              scale));
    }
}

}  // namespace

ModelFile ReadModel(const std::filesystem::path& file, const std::string& displayName) {
    SourceFields root = SourceFields::Load(file.string(), displayName);
    // Stays empty without a road section, which is an error only if a road piece turns up later.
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
        // Dots are refused on top of the general name check.
        if (!OutputFolder::IsSafeName(name) || name.find('.') != std::string::npos)
            piece.Fail("name", "'" + name + "' must be letters, digits, '_' or '-'");
        // One set covers all the names in the file, including the upgrade pieces that cars add
        // below.
        if (!names.insert(name).second)
            piece.Fail("name", "'" + name + "' is used twice in this file");
        const std::string kind = piece.Choice(
            "kind", {"straight", "turn",    "ramp",   "slope",    "hill",  "sbend",      "narrow", "loop",
                     "slab",     "verge",   "crate",  "cylinder", "ball",  "rock",       "tree",   "wheel",
                     "car",      "factory", "funnel", "board",    "coin",  "pad",        "fence",  "sign",
                     "gate",     "flag",    "cone",   "house",    "group", "rollerDoor", "ring"});
        MeshBuilder b;
        std::vector<std::pair<std::string, MeshBuilder>> extra;  // pieces a piece brings along
        if (IsRoadKind(kind)) {
            if (!profile)
                piece.Fail("kind", "road pieces need a 'road' section at the top of the file");
            RoadPath path = ReadRoadPath(piece, kind, *profile);
            // The exit is stored in the path before the path is copied into model.roads, so the
            // catalogue's copy carries it as well.
            path.exit = BuildRoad(b, *profile, path);
            exits[name] = ExitJson(path.exit);
            model.roads[name] = path;
        } else if (kind == "verge") {
            BuildVergePiece(b, piece);
        } else if (kind == "group") {
            BuildGroup(b, piece, model);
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
            CarBodyFrame frame;
            // Returns the wheel positions and fills the hull and the frame through pointers. The
            // upgrade pieces are built from that frame, so this call has to come first.
            model.wheels[name] = BuildCarBody(b, piece, &model.hulls[name], &frame);
            extra = BuildCarUpgrades(name, frame);
            for (const Engine::Vector3& w : model.wheels[name])
                wheels.push_back({{"x", Tidy(w.x)}, {"y", Tidy(w.y)}, {"z", Tidy(w.z)}});
            // Cars share the JSON object with roads, under their own name, but hold a list of
            // wheels where roads hold a length and an exit.
            exits[name] = {{"wheels", wheels}};
        } else if (kind == "factory") {
            BuildFactory(b, piece);
        } else if (kind == "ring") {
            BuildRing(b, piece);
        } else if (kind == "rollerDoor") {
            BuildRollerDoor(b, piece);
        } else if (kind == "funnel") {
            BuildFunnel(b, piece);
        } else if (kind == "board") {
            BuildBoard(b, piece);
        } else if (kind == "fence") {
            BuildFence(b, piece);
        } else if (kind == "sign") {
            BuildSign(b, piece);
        } else if (kind == "gate") {
            BuildGate(b, piece);
        } else if (kind == "flag") {
            BuildFlag(b, piece);
        } else if (kind == "cone") {
            BuildCone(b, piece);
        } else {
            // The last branch takes whatever is left, which now is only "house". A kind added to
            // the list above without its own branch would be built as a house.
            BuildHouse(b, piece);
        }
        // MeshBuilder drops triangles without area, so a piece with degenerate sizes can end up
        // empty even though its builder ran.
        if (b.Mesh().vertices.empty())
            piece.Fail("kind", "the piece has no faces");
        // Comes after the builder, because the builders read their fields from the same piece.
        piece.Finish();
        // Moves the mesh out of the builder, so b must not be used after this.
        auto mesh = std::make_unique<Engine::Mesh>(std::move(b.Mesh()));
        mesh->SetName(name);
        mesh->RecalculateBounds();
        model.meshes.push_back(std::move(mesh));
        for (auto& [extraName, builder] : extra) {
            // Upgrade names are claimed only now, after the car's own mesh is stored. A clash with
            // an earlier piece is reported here, and a later piece that reuses the name fails at
            // the check near the top of the loop.
            if (!names.insert(extraName).second)
                piece.Fail("name", "'" + extraName + "', one of its upgrade pieces, is used twice in this file");
            auto part = std::make_unique<Engine::Mesh>(std::move(builder.Mesh()));
            part->SetName(extraName);
            part->RecalculateBounds();
            model.meshes.push_back(std::move(part));
        }
    }
    root.Finish();
    // Without roads or cars the text stays empty, and BuildModels then writes no pieces file.
    if (!exits.empty())
        model.piecesJson = exits.dump(2) + "\n";
    return model;
}

ModelCatalogue BuildModels(const std::filesystem::path& contentDir, OutputFolder& out) {
    ModelCatalogue catalogue;
    for (const SourceFile& src : ListSources(contentDir, "models")) {
        const ModelFile model = ReadModel(src.path, src.displayName);
        for (const auto& m : model.meshes) {
            // The key joins the file stem and the piece name with '%', as in
            // "Models/factory%RollerDoor". Names are unique within a file, so pieces of one model
            // do not overwrite each other.
            PieceInfo& info = catalogue["Models/" + src.stem + "%" + m->Name()];
            info.bounds = m->bounds;
            // Looked up with find because the model is const and a piece may have no entry; its
            // road, wheels or hull then keep the defaults of PieceInfo.
            if (auto it = model.roads.find(m->Name()); it != model.roads.end())
                info.road = it->second;
            if (auto it = model.wheels.find(m->Name()); it != model.wheels.end())
                info.wheels = it->second;
            if (auto it = model.hulls.find(m->Name()); it != model.hulls.end())
                info.hull = it->second;
        }
        std::vector<const Engine::Mesh*> meshes;
        // Plain pointers for the encoder; the model still owns the meshes and lives until the end
        // of this pass of the loop.
        for (const auto& m : model.meshes) meshes.push_back(m.get());
        // The engine's encoder writes glTF's right-handed space, the inverse of what its loader does.
        out.Write("Models/" + src.stem + ".glb", Engine::EncodeGlb(meshes));
        if (!model.piecesJson.empty())
            out.Write("Models/" + src.stem + ".pieces.json", model.piecesJson);
    }
    return catalogue;
}

}  // namespace Tolvar::Tools
