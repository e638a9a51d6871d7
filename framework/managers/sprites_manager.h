#pragma once
// Every sprite of the resource folder "Sprites", indexed by name once on first use. Initialize (at
// start-up) also names each one to the interface (Engine::Sprites), so images, buttons and the
// desktop overlays that ask for a sprite by name find it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/texture.h"

namespace Tolvar::Managers {

class SpritesManager {
public:
    static constexpr const char* spritesFolderName = "Sprites";

    static void Initialize();
    static const std::vector<Engine::Sprite*>& GetSprites();
    // Fails with "Sprite with name <b>name</b> did not found".
    static Engine::Sprite& GetSpritesByName(std::string_view name);
    static void ResetForTests();
};

}  // namespace Tolvar::Managers
