/*
 * Turns template JSON into a tree of descriptions and that tree into live scene objects. Parse
 * runs the strict Reader, which resolves kinds and loads stored values once, so bad content fails
 * at load time and not when a copy is made. Instantiate and Prototype both go through Build, which
 * creates the complete hierarchy under an inactive root, and only then deserialize the stored
 * values into the new components. The value serializers belong to the template and are shared by
 * all its copies, so each pass points them at its own root first.
 */
#include "framework/managers/prefab_template.h"

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/resources/resource_error.h"
#include "engine/resources/resources.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

namespace {

using nlohmann::json;

// Recursive reader that carries the path of the current member along for messages. A text in place
// of the number in {"children":[{"position":{"x":"a"}}]} goes through Object twice and then
// Floats, and is reported as field 'children[0].position.x'. The path is empty for the document
// itself, so an error there has no field prefix.
struct Reader {
    const std::string& file;

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw Engine::ResourceError(file, (path.empty() ? std::string() : "field '" + path + "': ") + problem);
    }

    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    // Fills out[i] for the members that are present and leaves the others as the caller set them:
    // a scale of {"y":2} over the default 1, 1, 1 gives 1, 2, 1. The order of names must match the
    // order of the floats behind out, which callers pass as the address of the first one.
    void Floats(const json& j, const std::string& path, const char* const* names, int count, float* out) const {
        if (!j.is_object()) Fail(path, "expects an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            int i = 0;
            while (i < count && it.key() != names[i]) ++i;
            if (i == count) Fail(Join(path, it.key()), "no such member");
            if (!it->is_number()) Fail(Join(path, it.key()), "expects a number");
            out[i] = it->get<float>();
        }
    }

    void Component(const json& j, const std::string& path, TemplateComponent& out) const {
        if (!j.is_object()) Fail(path, "expects an object");
        // The kind is looked up before the loop because reading "values" needs it to choose a
        // serializer, wherever the members stand in the file.
        const auto kind = j.find("kind");
        if (kind == j.end() || !kind->is_string()) Fail(Join(path, "kind"), "expects a component class name");
        out.kind = Engine::ComponentKinds::Find(kind->get<std::string>());
        if (!out.kind) Fail(Join(path, "kind"), "no component kind " + kind->dump());
        // A kind without a create function is refused here, where the file and member can still be
        // named, since Build will add a component of this kind for every copy.
        if (!out.kind->create) Fail(Join(path, "kind"), "kind " + out.kind->fullName + " cannot be created");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string member = Join(path, it.key());
            if (it.key() == "kind") continue;
            if (it.key() == "enabled") {
                if (!it->is_boolean()) Fail(member, "expects a bool");
                out.enabled = it->get<bool>();
            } else if (it.key() == "values") {
                if (!it->is_object()) Fail(member, "expects an object");
                SerializersManager::Factory factory = nullptr;
                try {
                    // A failed lookup is turned into a ResourceError, so the message names the
                    // file and member like every other read error.
                    factory = SerializersManager::GetSerializerType(*out.kind);
                } catch (const std::exception&) {
                    Fail(member, "kind " + out.kind->name + " has no serializer for stored values");
                }
                out.values = factory();
                out.values->ReadJson(*it, file + ": " + member);
                out.values->Load();  // asset paths ("sharedMeshPath") resolve now, as block data's do
            } else {
                Fail(member, "no such member");
            }
        }
    }

    void Object(const json& j, const std::string& path, TemplateObject& out) const {
        if (!j.is_object()) Fail(path, "expects an object");
        static const char* const xyz[] = {"x", "y", "z"};
        static const char* const xyzw[] = {"x", "y", "z", "w"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string member = Join(path, it.key());
            const std::string& key = it.key();
            if (key == "name" || key == "tag") {
                if (!it->is_string()) Fail(member, "expects a string");
                (key == "name" ? out.name : out.tag) = it->get<std::string>();
            } else if (key == "layer") {
                // A number must lie in 0..Count-1 and a name must be known to Layers; a number
                // outside the range matches neither branch and ends in the same error as a wrong
                // type.
                if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < Engine::Layers::Count) {
                    out.layer = it->get<int>();
                } else if (it->is_string() && Engine::Layers::NameToLayer(it->get<std::string>()) >= 0) {
                    out.layer = Engine::Layers::NameToLayer(it->get<std::string>());
                } else {
                    Fail(member, "expects a layer name or number");
                }
            } else if (key == "active") {
                if (!it->is_boolean()) Fail(member, "expects a bool");
                out.active = it->get<bool>();
            } else if (key == "position") {
                Floats(*it, member, xyz, 3, &out.position.x);
            } else if (key == "scale") {
                Floats(*it, member, xyz, 3, &out.scale.x);
            } else if (key == "euler") {
                Engine::Vector3 euler;
                Floats(*it, member, xyz, 3, &euler.x);
                out.rotation = Engine::Quaternion::Euler(euler);
            } else if (key == "rotation") {
                // Starts from the identity, so members left out keep 0, 0, 0, 1. This branch and
                // "euler" write the same field; json objects iterate in key order, so when a file
                // has both, "rotation" comes later and wins.
                float q[4] = {0, 0, 0, 1};
                Floats(*it, member, xyzw, 4, q);
                out.rotation = Engine::Quaternion(q[0], q[1], q[2], q[3]);
            } else if (key == "components") {
                if (!it->is_array()) Fail(member, "expects a list");
                // Sized once before the loop, so the element reference handed down stays valid
                // while it is being filled.
                out.components.resize(it->size());
                for (size_t i = 0; i < it->size(); ++i)
                    Component((*it)[i], member + "[" + std::to_string(i) + "]", out.components[i]);
            } else if (key == "children") {
                if (!it->is_array()) Fail(member, "expects a list");
                out.children.resize(it->size());
                for (size_t i = 0; i < it->size(); ++i)
                    Object((*it)[i], member + "[" + std::to_string(i) + "]", out.children[i]);
            } else {
                Fail(member, "no such member");
            }
        }
    }
};

// Pairs a created object with its description. components[i] was made from
// description->components[i], and the value passes rely on these equal indexes.
struct Built {
    const TemplateObject* description;
    Engine::SceneObject* object;
    std::vector<Engine::Component*> components;
};

// Appends parents before their children, so out.front() is the template root. Objects are only
// created here and no stored values applied: those may refer to objects elsewhere in the
// hierarchy, which must all exist first. A root is left inactive whatever its description says,
// and the caller decides whether to activate it.
void Build(Engine::Scene& scene, const TemplateObject& description, Engine::Transform* parent,
           std::vector<Built>& out) {
    Engine::SceneObject& object = scene.CreateObject(description.name, parent);
    if (!parent) object.SetActive(false);  // nothing wakes before its values are written
    else object.SetActive(description.active);
    object.SetTag(description.tag);
    object.SetLayer(description.layer);
    Engine::Transform& transform = object.GetTransform();
    transform.SetLocalPositionAndRotation(description.position, description.rotation);
    transform.SetLocalScale(description.scale);
    Built built{&description, &object, {}};
    for (const TemplateComponent& c : description.components) {
        Engine::Component* component = object.AddComponent(*c.kind);
        component->SetEnabled(c.enabled);
        built.components.push_back(component);
    }
    out.push_back(std::move(built));
    for (const TemplateObject& child : description.children) Build(scene, child, &transform, out);
}

}  // namespace

std::unique_ptr<PrefabTemplate> PrefabTemplate::Parse(std::string_view text, const std::string& fileName) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        throw Engine::ResourceError(fileName, std::string("malformed JSON: ") + error.what());
    }
    auto result = std::make_unique<PrefabTemplate>();
    Reader{fileName}.Object(document, {}, result->root);
    return result;
}

// The copy is built without a parent, filled, and only then attached, keeping its local position,
// rotation and scale under the new parent. Activation comes last, so components wake with their
// values written and their final place in the scene. A root named "car" with no name given becomes
// "car(Clone)".
Engine::SceneObject& PrefabTemplate::Instantiate(Engine::Scene& scene, Engine::Transform* parent,
                                                 std::string_view name) const {
    std::vector<Built> built;
    Build(scene, root, nullptr, built);
    Engine::SceneObject& top = *built.front().object;
    top.SetName(name.empty() ? root.name + "(Clone)" : std::string(name));
    for (const Built& b : built) {
        for (size_t i = 0; i < b.components.size(); ++i) {
            BaseSerializer* values = b.description->components[i].values.get();
            if (!values) continue;
            // Index paths in the values are resolved from this root. It still holds the root of
            // the previous copy or prototype, so it must be set before each Deserialize.
            values->root = &top;
            values->Deserialize(*b.components[i]);
        }
    }
    if (parent) top.GetTransform().SetParent(parent, false);
    top.SetActive(root.active);
    return top;
}

// Cached for one scene at a time: asking with another scene builds a new prototype there and
// replaces the remembered one. Unlike Instantiate, it ignores root.active and leaves the object
// inactive. It still receives the stored values, so callers can read settings from it as well as
// classes.
Engine::SceneObject& PrefabTemplate::Prototype(Engine::Scene& scene) const {
    if (!prototype || prototypeScene != &scene) {
        std::vector<Built> built;
        Build(scene, root, nullptr, built);
        prototype = built.front().object;
        prototype->SetName(root.name + " (template)");
        // Kept under one inactive holder so scene searches by name never meet prototypes.
        Engine::SceneObject* holder = scene.Find(prototypesHolderName);
        if (!holder) {
            holder = &scene.CreateObject(prototypesHolderName);
            holder->SetActive(false);
        }
        prototype->GetTransform().SetParent(&holder->GetTransform(), false);
        prototypeScene = &scene;
        for (const Built& b : built)
            for (size_t i = 0; i < b.components.size(); ++i)
                if (BaseSerializer* values = b.description->components[i].values.get()) {
                    values->root = prototype;
                    values->Deserialize(*b.components[i]);
                }
    }
    return *prototype;
}

// Can be called repeatedly; once the loader is registered, later calls return at once.
void RegisterTemplateLoader() {
    if (Engine::Resources::HasLoader(typeid(PrefabTemplate), PrefabTemplate::extension)) return;
    Engine::Resources::RegisterLoader<PrefabTemplate>(
        {PrefabTemplate::extension},
        [](const Engine::ResourceFile& file) -> std::unique_ptr<Engine::Asset> {
            return PrefabTemplate::Parse(file.Text(), file.filePath);
        },
        {}, "Prefab");
}

}  // namespace Tolvar
