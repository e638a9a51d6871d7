/*
 * Serves materials from a single NamedIndex that lives for the whole process and is filled on
 * first lookup. The getters go through Index(), which builds when needed.
 */
#include "framework/managers/materials_manager.h"

#include "framework/managers/named_index.h"

namespace Tolvar::Managers {

namespace {
// Kept apart from Index() so that ResetForTests can empty the index without loading the folder
// first.
NamedIndex<Engine::Material>& Storage() {
    static NamedIndex<Engine::Material> index;
    return index;
}
NamedIndex<Engine::Material>& Index() {
    // Called on every access; Build returns at once when the index is already filled.
    Storage().Build(MaterialsManager::materialsFolderName, "Material");
    return Storage();
}
}  // namespace

const std::vector<Engine::Material*>& MaterialsManager::GetMaterials() { return Index().Items(); }
Engine::Material& MaterialsManager::GetMaterialByName(std::string_view name) { return Index().Get(name, "Material"); }
void MaterialsManager::ResetForTests() { Storage().Reset(); }

}  // namespace Tolvar::Managers
