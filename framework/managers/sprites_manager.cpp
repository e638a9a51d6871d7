/*
 * Registers the sprites of one folder by name and serves lookups over the same shared index.
 */
#include "framework/managers/sprites_manager.h"

#include "engine/ui/sprites.h"
#include "framework/managers/named_index.h"

namespace Tolvar::Managers {

namespace {
NamedIndex<Engine::Sprite>& Storage() {
    static NamedIndex<Engine::Sprite> index;
    return index;
}
NamedIndex<Engine::Sprite>& Index() {
    // Each access goes through Build, so callers need no set-up order; ResetForTests uses Storage
    // directly and so clears without building first.
    Storage().Build(SpritesManager::spritesFolderName, "Sprite");
    return Storage();
}
}  // namespace

void SpritesManager::Initialize() {
    for (Engine::Sprite* sprite : Index().Items()) Engine::Sprites::Register(sprite->Name(), *sprite);
}

const std::vector<Engine::Sprite*>& SpritesManager::GetSprites() { return Index().Items(); }
Engine::Sprite& SpritesManager::GetSpritesByName(std::string_view name) { return Index().Get(name, "Sprite"); }
void SpritesManager::ResetForTests() { Storage().Reset(); }

}  // namespace Tolvar::Managers
