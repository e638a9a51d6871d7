#pragma once
// Single resources or named parts of a container resource, for the block serialization.
// "Models/road%Straight" is the part "Straight" of "Models/road": the first use of a container
// loads every object it holds and indexes it under GetObjKey = name + "_" + class name.
#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/asset.h"
#include "engine/resources/resources.h"

namespace Tolvar::Serialization {

class ResourcesManager {
public:
    static constexpr char subAssetSeparator = '%';

    // nullptr for an empty or missing path and for a result of another class. A part that the
    // container does not hold fails, and so does a container with two parts of one name and class.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    static Engine::Asset* Load(std::string_view path, std::type_index type);

    // name + "_" + class name ("Wheel_Material").
    static std::string GetObjKey(const Engine::Asset& asset, std::type_index type);
    static std::string ClassName(std::type_index type) { return Engine::Resources::DefaultTypeName(type); }

    static const std::map<std::string, std::map<std::string, Engine::Asset*>, std::less<>>& LoadedObjects();
    static void ResetForTests();
};

}  // namespace Tolvar::Serialization
