#pragma once
// Every material of the resource folder "Materials", indexed by name once on first use.
#include <string_view>
#include <vector>

#include "engine/render/material.h"

namespace Tolvar::Managers {

class MaterialsManager {
public:
    static constexpr const char* materialsFolderName = "Materials";

    static const std::vector<Engine::Material*>& GetMaterials();
    // Fails with "Material with name <b>name</b> did not found".
    static Engine::Material& GetMaterialByName(std::string_view name);
    static void ResetForTests();
};

}  // namespace Tolvar::Managers
