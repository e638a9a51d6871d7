/*
 * Finds templates through their prototypes and makes live copies of them. TemplateRoots and
 * TemplateRoot load templates and pass them to RootOf, which records which template each prototype
 * root belongs to. Clone uses that record to get from a reference component back to its template,
 * so a reference has to come from one of these lookups. Instantiate adds naming, subscription and
 * listing on top of Clone, while pools call Clone directly.
 */
#include "framework/managers/prefabs_manager.h"

#include <map>
#include <stdexcept>

#include "engine/core/kind.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"

namespace Tolvar::Managers {

namespace {
struct State {
    std::vector<Entities::Node*> instances;
    std::map<const Engine::SceneObject*, const PrefabTemplate*> templatesByPrototype;
};
State& S() {
    static State state;
    return state;
}

Engine::Scene& CurrentScene() {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) throw std::logic_error("Templates need a scene to be instantiated in");
    return *scene;
}

std::string FolderOf(std::string_view path) {
    std::string folder = PrefabsManager::prefabsFolderName;
    if (!path.empty()) folder += "/" + std::string(path);
    return folder;
}

// The only place that fills templatesByPrototype. Repeated lookups of the same prototype just
// overwrite the entry with the same template.
Engine::SceneObject& RootOf(const PrefabTemplate& t) {
    Engine::SceneObject& root = t.Prototype(CurrentScene());
    S().templatesByPrototype[&root] = &t;
    return root;
}
}  // namespace

std::vector<Engine::SceneObject*> PrefabsManager::TemplateRoots(std::string_view path) {
    RegisterTemplateLoader();
    std::vector<Engine::SceneObject*> out;
    for (PrefabTemplate* t : Engine::Resources::LoadAll<PrefabTemplate>(FolderOf(path))) out.push_back(&RootOf(*t));
    return out;
}

Engine::SceneObject& PrefabsManager::TemplateRoot(std::string_view path) {
    RegisterTemplateLoader();
    const auto* t = Engine::Resources::Load<PrefabTemplate>(FolderOf(path));
    if (!t) throw std::out_of_range("Prefab <b>" + FolderOf(path) + "</b> is not found.");
    return RootOf(*t);
}

const PrefabTemplate* PrefabsManager::TemplateOf(const Engine::SceneObject& prototypeRoot) {
    const auto it = S().templatesByPrototype.find(&prototypeRoot);
    return it == S().templatesByPrototype.end() ? nullptr : it->second;
}

// The reference must sit on the prototype root itself, because TemplateOf knows no child objects;
// a component of a child, or of an ordinary object, raises logic_error. The result is looked up by
// the reference's kind, so callers may cast it to the reference's class.
Engine::Component* PrefabsManager::Clone(const Engine::Component& reference) {
    const PrefabTemplate* t = TemplateOf(reference.Object());
    if (!t) throw std::logic_error("Component of " + reference.Object().Name() + " is no template's");
    Engine::SceneObject& copy = t->Instantiate(CurrentScene());
    Engine::Component* component = copy.GetComponent(reference.Kind());
    if (!component) throw std::logic_error("Copy of " + t->Path() + " lacks " + reference.Kind().fullName);
    return component;
}

Engine::Component* PrefabsManager::Instantiate(Engine::Component& reference) {
    Engine::Component* copy = Clone(reference);
    std::string name = copy->Object().Name();
    // Erases the 7 characters of "(Clone)", so "car(Clone)" becomes "car".
    if (const size_t at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    copy->Object().SetName(std::move(name));
    // A component that is not a Node is still returned, but is neither subscribed nor listed.
    if (auto* node = dynamic_cast<Entities::Node*>(copy)) {
        node->Subscribe();
        S().instances.push_back(node);
    }
    return copy;
}

const std::vector<Entities::Node*>& PrefabsManager::instances() { return S().instances; }

// Forgets the list and the prototype record without destroying objects. Clone then rejects older
// references until a template lookup records their roots again.
void PrefabsManager::ResetForTests() { S() = State{}; }

std::string PrefabsManager::ClassName(const std::type_info& type) { return Engine::ComponentKinds::FullNameOf(type); }

}  // namespace Tolvar::Managers
