#pragma once
// Templates under "Prefabs/" and the nodes instantiated from them once (not pooled). A template
// is answered for by its prototype (PrefabTemplate::Prototype): "a template of class T" is one
// whose root carries a T. Everything instantiated here lives for the process.
#include <string>
#include <string_view>
#include <vector>

#include "framework/entities/node.h"
#include "framework/managers/prefab_template.h"

namespace Tolvar::Managers {

class PrefabsManager {
public:
    static constexpr const char* prefabsFolderName = "Prefabs";

    // Root components of class T of the templates under "Prefabs/" + each path (subfolders
    // included, resource order), path by path.
    template <class T>
    static std::vector<T*> GetPrefabs(const std::vector<std::string>& paths) {
        std::vector<T*> out;
        for (const std::string& path : paths)
            for (Engine::SceneObject* root : TemplateRoots(path))
                if (T* t = root->GetComponent<T>()) out.push_back(t);
        return out;
    }
    template <class T>
    static std::vector<T*> GetPrefabs() {
        return GetPrefabs<T>(std::vector<std::string>{""});
    }
    static std::vector<Entities::Node*> GetPrefabs() { return GetPrefabs<Entities::Node>(); }

    // The first template of class T under "Prefabs/"; fails when there is none.
    template <class T>
    static T* Instantiate() {
        const std::vector<T*> found = GetPrefabs<T>();
        if (found.empty()) throw std::out_of_range("Prefab of type <b>" + ClassName(typeid(T)) + "</b> is not found.");
        return Cast<T>(Instantiate(*found.front()));
    }
    // The template at "Prefabs/" + path; fails when there is none or it carries no T.
    template <class T>
    static T* Instantiate(std::string_view path) {
        Engine::SceneObject& root = TemplateRoot(path);
        T* reference = root.GetComponent<T>();
        if (!reference)
            throw std::out_of_range("Prefab " + std::string(path) + " has no <b>" + ClassName(typeid(T)) + "</b>.");
        return Cast<T>(Instantiate(*reference));
    }
    // Clones the reference's template, drops "(Clone)" from the name, subscribes the copy,
    // appends it to instances.
    static Engine::Component* Instantiate(Engine::Component& reference);

    // A fresh copy of the reference's template (named "<name>(Clone)"): the component of the
    // reference's kind on the copy's root.
    static Engine::Component* Clone(const Engine::Component& reference);

    // Prototype roots of the templates at "Prefabs/" + path (folder with subfolders).
    static std::vector<Engine::SceneObject*> TemplateRoots(std::string_view path);
    // The prototype root of the template at "Prefabs/" + path; fails when there is none.
    static Engine::SceneObject& TemplateRoot(std::string_view path);
    static const PrefabTemplate* TemplateOf(const Engine::SceneObject& prototypeRoot);

    static const std::vector<Entities::Node*>& instances();
    static void ResetForTests();

private:
    static std::string ClassName(const std::type_info& type);
    template <class T>
    static T* Cast(Engine::Component* c) {
        return dynamic_cast<T*>(c);
    }
};

}  // namespace Tolvar::Managers
