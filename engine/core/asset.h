#pragma once
// Base of everything the resource store loads: meshes, textures, sprites, materials, clips,
// data assets, templates. An asset knows its name and the resource path it came from.
#include <string>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Path() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }

private:
    std::string name;
    std::string path;
};

}  // namespace Engine
