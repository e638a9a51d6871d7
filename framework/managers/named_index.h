/*
 * Loads a folder's assets into a list and a name map that point to the same objects. Build has to
 * succeed before Get or Items give anything useful.
 */
#pragma once
// Assets of one folder indexed by name, built once; a second asset of a name fails.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"

namespace Tolvar::Managers {

// Holds plain pointers and never deletes the assets.
template <class T>
class NamedIndex {
public:
    // `what` is "Sprite" or "Material" in the messages.
    void Build(std::string_view folder, std::string_view what) {
        if (built) return;
        std::vector<T*> found = Engine::Resources::LoadAll<T>(folder);
        // std::less<> lets Get search with a string_view without building a std::string.
        std::map<std::string, T*, std::less<>> names;
        for (T* item : found)
            if (!names.emplace(item->Name(), item).second)
                throw std::invalid_argument(std::string(what) + " with name <b>" + item->Name() +
                                            "</b> already added to the dictionary");
        // The members change only after every name has proved unique, so a failed Build leaves the
        // index unbuilt and a later call tries again.
        items = std::move(found);
        byName = std::move(names);
        // Set for an empty folder too, which is therefore not loaded again until Reset.
        built = true;
    }
    T& Get(std::string_view name, std::string_view what) const {
        const auto it = byName.find(name);
        if (it == byName.end())
            throw std::out_of_range(std::string(what) + " with name <b>" + std::string(name) + "</b> did not found");
        return *it->second;
    }
    const std::vector<T*>& Items() const { return items; }
    void Reset() { *this = NamedIndex{}; }

private:
    bool built = false;
    std::vector<T*> items;
    std::map<std::string, T*, std::less<>> byName;
};

}  // namespace Tolvar::Managers
