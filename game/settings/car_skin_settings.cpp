/*
 * Turns the stored mesh and block paths of a car skin into pointers. ReadJson fills and checks the
 * record but loads no resources; Initialize then resolves each path, and must run before the
 * element lists or GetTubeAdditionBlock give anything useful. A re-read clears the initialized
 * flag, so Initialize is needed again.
 */
#include "game/settings/car_skin_settings.h"

#include <string>

#include "engine/core/mesh.h"
#include "engine/resources/resources.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar::Application::Settings {

namespace {

// Keeps the order and size of the stored list, so an index means the same level in both. A failure
// names the exact entry, such as "wheels[2].meshPath" for the third wheel.
std::vector<CarSkinSettings::SkinElement> Resolve(const std::vector<SkinElementRecord>& stored,
                                                  const std::string& source, const char* field) {
    std::vector<CarSkinSettings::SkinElement> out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const std::string name = std::string(field) + "[" + std::to_string(i) + "].meshPath";
        if (stored[i].meshPath.empty())
            throw DataError(source, name, "is empty: every upgrade level shows a mesh");
        Engine::Mesh* mesh = Engine::Resources::Load<Engine::Mesh>(stored[i].meshPath);
        if (!mesh)
            throw DataError(source, name, "names no mesh: " + stored[i].meshPath);
        out.push_back({mesh});
    }
    return out;
}

}  // namespace

int CarSkinSettings::ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) {
    const int problems = DataAssetOf<CarSkinSettings>::ReadJson(document, mode, source);
    Validate(source);
    // The pointers resolved earlier may no longer match the paths just read.
    initialized = false;
    return problems;
}

void CarSkinSettings::Validate(std::string_view source) const {
    CheckCarSkinSettings(*this, [&](std::string_view field, const char* problem) {
        throw DataError(std::string(source), std::string(field), problem);
    });
}

void CarSkinSettings::Initialize() {
    // Errors name the asset's path, or its name when it has no path.
    const std::string source = Path().empty() ? Name() : Path();
    wheelElements = Resolve(wheels, source, "wheels");
    bumpersFrontElements = Resolve(bumpersFront, source, "bumpersFront");
    bumpersBackElements = Resolve(bumpersBack, source, "bumpersBack");
    tubeElements = Resolve(tubes, source, "tubes");
    rightGlassElements = Resolve(rightGlasses, source, "rightGlasses");
    leftGlassElements = Resolve(leftGlasses, source, "leftGlasses");
    // Null slots keep the index equal to the tube level: two paths, the first empty, give
    // {nullptr, block}.
    tubeAdditionBlocks.assign(tubeAdditionBlocksPaths.size(), nullptr);
    for (size_t i = 0; i < tubeAdditionBlocksPaths.size(); ++i) {
        const std::string& path = tubeAdditionBlocksPaths[i];
        if (path.empty())
            continue;
        SerializedBlockData::RegisterLoader();
        SerializedBlockData* block = Engine::Resources::Load<SerializedBlockData>(path);
        if (!block)
            throw DataError(source, "tubeAdditionBlocksPaths[" + std::to_string(i) + "]",
                            "names no block description: " + path);
        tubeAdditionBlocks[i] = block;
    }
    // Runs after all paths have loaded, and leaves blocks that already hold elements as they are.
    for (SerializedBlockData* block : tubeAdditionBlocks)
        if (block && block->elementsData.empty())
            block->Initialize();
    // Set last, so a throw above never turns it on.
    initialized = true;
}

SerializedBlockData* CarSkinSettings::GetTubeAdditionBlock(int tubeLevel) const {
    // With two slots, levels 0 and 1 are looked up, while -1 and 2 return nullptr.
    if (tubeLevel < 0 || static_cast<size_t>(tubeLevel) >= tubeAdditionBlocks.size())
        return nullptr;
    return tubeAdditionBlocks[static_cast<size_t>(tubeLevel)];
}

}  // namespace Tolvar::Application::Settings
