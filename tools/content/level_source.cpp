/*
 * Turns the YAML sources of levels and parts into the JSON records written to the output folder.
 * BuildLevels checks the folder names, then handles each level set through BuildLevelSet and each
 * part file directly; both use ReadPart for the block list and Scheme for the colours. Blocks are
 * looked up in the catalogue passed in, so it has to be filled before this runs. A source is
 * checked completely before its own record is written, but records of earlier sources are already
 * out when a later one fails.
 */
#include "tools/content/level_source.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "tools/content/source_fields.h"
#include "tools/content/source_files.h"

namespace Tolvar::Tools {

using nlohmann::json;

namespace {

constexpr const char* kLevelType = "Tolvar.Application.Generation.LevelData";
constexpr const char* kPartType = "Tolvar.Application.Generation.PartData";

// Rounds to four decimals in double, so that a summed float length does not print its float noise:
// 0.1f would otherwise appear as 0.10000000149011612.
double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

// One entry of `blocks`: a resource path ("Data/Blocks/Base/Block.3"), a name in the file's
// set ("Block.3"), or {set: Base, name: Block.3}.
std::string BlockPath(const YAML::Node& node, SourceFields& f, const std::string& field,
                      const std::string& defaultSet) {
    // The three forms are told apart by shape: a map names its own set, a scalar with a slash is
    // taken as a full path, and a scalar without one gets the default set. With the default Base,
    // "Block.3" becomes "Data/Blocks/Base/Block.3".
    if (node.IsMap()) {
        SourceFields entry(node, f.File(), field);
        const std::string set = entry.String("set"), name = entry.String("name");
        entry.Finish();
        return "Data/Blocks/" + set + "/" + name;
    }
    if (!node.IsScalar())
        f.Fail(field, "expected a block: a resource path, a name, or {set, name}");
    const std::string text = node.Scalar();
    if (text.find('/') != std::string::npos) {
        if (text.rfind("Data/", 0) != 0)
            f.Fail(field, "'" + text + "' is not a block resource path (they start with Data/)");
        return text;
    }
    return "Data/Blocks/" + defaultSet + "/" + text;
}

// Returns a reference into the catalogue, not a copy, so the catalogue must outlive the result.
// The dereference after the check relies on Fail not returning.
const BuiltBlock& Find(const BlockCatalogue& blocks, SourceFields& f, const std::string& field,
                       const std::string& path) {
    const auto it = blocks.find(path);
    if (it == blocks.end())
        f.Fail(field, "no block " + path + " among those built from content/blocks");
    return it->second;
}

// The fields a level and a part share; returns the summed length of the blocks.
float ReadPart(SourceFields& f, const BlockCatalogue& blocks, json& j, std::vector<const BuiltBlock*>& used) {
    const std::string defaultSet = f.String("set", "Base");
    const YAML::Node list = f.Raw("blocks");
    // Later code calls front() and back() on the used blocks, which is valid only because an empty
    // list is refused here.
    if (!list.IsSequence() || list.size() == 0)
        f.Fail("blocks", "expected a list of at least one block");
    json paths = json::array();
    float length = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "blocks[" + std::to_string(i) + "]";
        const std::string path = BlockPath(list[i], f, field, defaultSet);
        const BuiltBlock& block = Find(blocks, f, field, path);
        // Kept in list order, repeats included, so that the caller can check the first and last
        // block; the pointers refer to catalogue entries.
        used.push_back(&block);
        length += block.size.w;
        paths.push_back(path);
    }
    // Both keys receive the same list of paths, so a change to one has to be made to the other.
    j["data"] = paths;
    j["dataByFilePaths"] = paths;
    return length;
}

// Returns the resource path of the scheme, or an empty string when it is optional and absent. The
// YAML file only has to exist here; its contents are not read.
std::string Scheme(SourceFields& f, const std::filesystem::path& contentDir, bool required) {
    if (!required && !f.Has("scheme"))
        return "";
    const std::string name = f.String("scheme");
    // The name is checked before it is joined into a file path, so the existence test runs only on
    // names that passed.
    if (!OutputFolder::IsSafeName(name) ||
        !std::filesystem::exists(contentDir / "schemes/game" / (name + ".yaml")))
        f.Fail("scheme", "no colour scheme '" + name + "' in content/schemes/game");
    return "Schemes/Game/" + name;
}

void BuildLevelSet(const std::filesystem::path& contentDir, const std::string& type,
                   const BlockCatalogue& blocks, OutputFolder& out) {
    // Three digits, then optional words led by '-' or '_': "001-first-turns" and "012" match,
    // while "1" and "001first" do not.
    static const std::regex levelName("([0-9]{3})([-_][A-Za-z0-9_-]+)?");
    // The number the next file must carry. The files therefore have to arrive in number order, and
    // a repeated number fails at its second file: after 001-a, 001-b is compared with 2.
    int expected = 0;
    for (const SourceFile& src : ListSources(contentDir, "levels/" + type)) {
        std::smatch m;
        if (!std::regex_match(src.stem, m, levelName))
            throw ContentError(src.displayName, "",
                               "a level file is named by its three-digit number, optionally with words: "
                               "000.yaml (the tutorial), 001-first-turns.yaml ...");
        // stoi reads decimal despite leading zeros, so "010" is 10. The message pads the expected
        // number back to three digits, 7 as "007" and 42 as "042".
        if (std::stoi(m[1].str()) != expected)
            throw ContentError(src.displayName, "",
                               "levels are numbered from 000 without gaps; expected " +
                                   std::string(expected < 10    ? "00"
                                               : expected < 100 ? "0"
                                                                : "") +
                                   std::to_string(expected) + " here");
        ++expected;
        SourceFields f = SourceFields::Load(src.path.string(), src.displayName);
        json j = {{"$type", kLevelType}};
        std::vector<const BuiltBlock*> used;
        const float distance = ReadPart(f, blocks, j, used);
        // The size test also refuses a level of one block, even one of the Start set, because
        // start and finish must be separate blocks.
        if (used.size() < 2 || used.front()->set != "Start")
            f.Fail("blocks[0]", "a level starts with a block of the Start set");
        if (used.back()->set != "Finish")
            f.Fail("blocks[" + std::to_string(used.size() - 1) + "]",
                   "a level ends with a block of the Finish set");
        j["scheme"] = Scheme(f, contentDir, true);
        j["distance"] = Tidy(distance);
        std::string cargo;
        if (f.Has("cargo")) {
            const std::string name = f.String("cargo");
            // A bare name is placed under Data/Cargos and a name with a slash is used unchanged.
            // Either way the block found must belong to the Cargos set, so a full path to a road
            // block fails.
            cargo = name.find('/') == std::string::npos ? "Data/Cargos/" + name : name;
            if (Find(blocks, f, "cargo", cargo).set != "Cargos")
                f.Fail("cargo", cargo + " is not in the cargo set (Data/Cargos)");
        }
        // Without a cargo both keys are still written, as empty strings.
        j["cargoData"] = cargo;
        j["cargoDataFilePath"] = cargo;
        f.Finish();
        // The record keeps the whole file stem, words included, so renaming 001-first-turns.yaml
        // also renames the resource.
        out.Write("Levels/" + type + "/" + src.stem + ".json", j.dump(1) + "\n");
    }
    if (expected == 0)
        throw ContentError("levels/" + type + "/", "", "a level set needs at least the tutorial level 000");
}

}  // namespace

void BuildLevels(const std::filesystem::path& contentDir, const BlockCatalogue& blocks, OutputFolder& out) {
    const std::filesystem::path levels = contentDir / "levels";
    if (std::filesystem::is_directory(levels)) {
        std::vector<std::string> types;
        for (const auto& e : std::filesystem::directory_iterator(levels)) {
            const std::string name = e.path().filename().string();
            if (name.front() == '.')
                continue;
            // Accepts 0 to 9999 without leading zeros, so one type cannot appear under two
            // spellings such as "1" and "01".
            if (!e.is_directory() || !std::regex_match(name, std::regex("0|[1-9][0-9]{0,3}")))
                throw ContentError("levels/" + name, "",
                                   "levels/ holds one folder per levels type, named by its number");
            types.push_back(name);
        }
        // Directory iteration has no fixed order, so sorting makes the build order, and which
        // error is met first, repeatable. The order is by text: "10" comes before "2".
        std::sort(types.begin(), types.end());
        for (const std::string& type : types) BuildLevelSet(contentDir, type, blocks, out);
    }
    const std::filesystem::path parts = contentDir / "parts";
    if (std::filesystem::is_directory(parts))
        for (const auto& e : std::filesystem::directory_iterator(parts)) {
            // This pass only rejects unexpected entries; the files are read in the loop below, in
            // its fixed order of kinds.
            const std::string kind = e.path().filename().string();
            if (kind.front() == '.')
                continue;
            if (!e.is_directory() || (kind != "Launch" && kind != "Bank" && kind != "Monster"))
                throw ContentError("parts/" + kind, "", "parts/ holds the folders Launch, Bank and Monster");
        }
    for (const char* kind : {"Launch", "Bank", "Monster"})
        for (const SourceFile& src : ListSources(contentDir, std::string("parts/") + kind)) {
            SourceFields f = SourceFields::Load(src.path.string(), src.displayName);
            json j = {{"$type", kPartType}};
            std::vector<const BuiltBlock*> used;
            // The summed length is dropped here, as a part record has no distance. Parts also need
            // no Start or Finish block.
            ReadPart(f, blocks, j, used);
            // The scheme is optional for a part; the key is written even when it is empty.
            j["scheme"] = Scheme(f, contentDir, false);
            f.Finish();
            out.Write(std::string("Parts/") + kind + "/" + src.stem + ".json", j.dump(1) + "\n");
        }
}

}  // namespace Tolvar::Tools
