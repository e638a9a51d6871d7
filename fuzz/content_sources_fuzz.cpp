// The content tool's sources: every builder that reads a source either builds it or stops with a
// ContentError naming the file; nothing else escapes, nothing crashes. Each input is tried as
// each kind of source, alone in a scratch content folder (blocks and cars beside the real
// serialization.yaml and built against the real models).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "fuzz_support.h"
#include "tools/content/block_source.h"
#include "tools/content/content_error.h"
#include "tools/content/data_sources.h"
#include "tools/content/model_source.h"
#include "tools/content/output_folder.h"
#include "tools/content/settings_source.h"
#include "tools/content/sound_source.h"
#include "tools/content/sprite_source.h"
#include "tools/content/template_source.h"

namespace fs = std::filesystem;
using namespace Tolvar::Tools;

namespace {

struct Scratch {
    fs::path root;
    ModelCatalogue models;  // the real content's pieces, for blocks and cars
    Scratch() {
        char name[] = "/tmp/tolvar-fuzz-content-XXXXXX";
        if (!mkdtemp(name))
            Fuzz::Broken("no scratch folder");
        root = name;
        const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
        fs::create_directories(root / "models-in");
        fs::copy(real / "models", root / "models-in" / "models");
        OutputFolder out(root / "models-out", true);
        models = BuildModels(root / "models-in", out);
        fs::copy_file(real / "serialization.yaml", root / "serialization.yaml");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct Source {
    const char* file;               // where the input goes in the content folder
    std::vector<std::string> keys;  // top-level keys that mark this kind of source
    bool withSerialization;
    std::function<void(const fs::path&, OutputFolder&, const ModelCatalogue&)> build;
};

const std::vector<Source>& Sources() {
    static const std::vector<Source> sources{
        {"materials/Fuzz.yaml",
         {"shader", "blend", "colors", "floats", "textures"},
         false,
         [](auto& c, auto& o, auto&) { BuildMaterials(c, o); }},
        {"schemes/store.yaml",
         {"skyColor", "fogColor", "lightDirection"},
         false,
         [](auto& c, auto& o, auto&) { BuildSchemes(c, o); }},
        {"settings.yaml",
         {"configuration", "assets"},
         false,
         [](auto& c, auto& o, auto&) { BuildSettings(c, o); }},
        {"mixer.yaml", {"groups", "exposed"}, false, [](auto& c, auto& o, auto&) { BuildMixer(c, o); }},
        {"prefabs.yaml", {"templates"}, false, [](auto& c, auto& o, auto&) { BuildTemplates(c, o); }},
        {"models/fuzz.yaml", {"pieces", "road"}, false, [](auto& c, auto& o, auto&) { BuildModels(c, o); }},
        {"sprites/fuzz.yaml", {"sprites"}, false, [](auto& c, auto& o, auto&) { BuildSprites(c, o); }},
        {"sounds/fuzz.yaml", {"sounds", "music"}, false, [](auto& c, auto& o, auto&) { BuildSounds(c, o); }},
        {"serialization.yaml",
         {"serializationTypes", "componentMasks", "enableCombine"},
         false,
         [](auto& c, auto& o, auto& m) { BuildBlocks(c, m, o); }},
        {"blocks/fuzz.yaml",
         {"folder", "blocks"},
         true,
         [](auto& c, auto& o, auto& m) { BuildBlocks(c, m, o); }},
        {"cars.yaml", {"cars"}, true, [](auto& c, auto& o, auto& m) { BuildBlocks(c, m, o); }},
    };
    return sources;
}

// The kinds of source the text looks like by its top-level keys; all of them when it names none
// of those keys (or is no YAML mapping), so every reader also meets text it does not expect.
std::vector<const Source*> Route(std::string_view text) {
    std::vector<const Source*> matched;
    try {
        const YAML::Node root = YAML::Load(std::string(text));
        if (root.IsMap())
            for (const Source& source : Sources())
                for (const auto& kv : root)
                    if (kv.first.IsScalar() && std::find(source.keys.begin(), source.keys.end(),
                                                         kv.first.Scalar()) != source.keys.end()) {
                        matched.push_back(&source);
                        break;
                    }
    } catch (const YAML::Exception&) {
    }
    if (matched.empty())
        for (const Source& source : Sources()) matched.push_back(&source);
    return matched;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    for (const Source* route : Route(Fuzz::Text(data, size))) {
        const Source& source = *route;
        const fs::path content = scratch.root / "content", out = scratch.root / "out";
        std::error_code ec;
        fs::remove_all(content, ec);
        fs::remove_all(out, ec);
        fs::create_directories((content / source.file).parent_path());
        std::ofstream(content / source.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), size);
        if (source.withSerialization)
            fs::copy_file(scratch.root / "serialization.yaml", content / "serialization.yaml");
        try {
            OutputFolder folder(out, true);
            source.build(content, folder, scratch.models);
        } catch (const ContentError& e) {
            if (e.file.empty())
                Fuzz::Broken(std::string("a content error naming no file: ") + e.what());
        } catch (const std::exception& e) {
            Fuzz::Broken(std::string(source.file) + ": an error naming no file and field: " + e.what());
        }
    }
    return 0;
}
