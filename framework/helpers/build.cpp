/*
 * Loads the build record on first use: both accessors call Initialize() themselves, and the result
 * stays in file-local state.
 */
#include "framework/helpers/build.h"

#include <optional>
#include <stdexcept>

#include "engine/resources/resources.h"
#include "framework/helpers/yaml.h"

namespace Tolvar {

namespace {
bool initialized = false;
std::optional<Build::Info> info;
}  // namespace

void Build::Initialize() {
    if (initialized) return;
    // Set before the file is looked for, so a missing file is not searched for again until
    // ResetForTests().
    initialized = true;
    if (!Engine::Resources::Exists(buildFilePath)) return;
    info = Yaml::DeserializeFile<Info>(buildFilePath);
}

const Build::Info& Build::GetInfo() {
    Initialize();
    if (!info) throw std::runtime_error("Build info is only available when you build with Tolvar Continues Integration.");
    return *info;
}

bool Build::HasInfo() {
    Initialize();
    return info.has_value();
}

void Build::ResetForTests() {
    initialized = false;
    info.reset();
}

}  // namespace Tolvar
