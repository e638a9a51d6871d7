#pragma once
// The one place the look is applied: a colour scheme's ambient light, fog, sun and material
// tints, plus the parts of the look every scheme shares (linear fog distances, the world bend).
// At every reset the current level's scheme; in the store the store's; on quitting the shared
// materials go back to grey. The tools that draw the content (the block viewer, the level map,
// the content renderer) apply a scheme through ApplyLook too, changing only what their view
// needs (the level map: no fog and no bend from straight above).
#include <map>
#include <string>
#include <string_view>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"
#include "game/settings/scheme.h"

namespace Engine {
class Camera;
class Light;
}  // namespace Engine

namespace Tolvar::Application::Managers {

class SchemesManager {
public:
    static constexpr const char* schemesDataFolderName = "Schemes/Game";
    static constexpr const char* schemeStoreDataFolderName = "Schemes/scheme.store";
    static constexpr const char* backgroundMaterialName = "Background";
    static constexpr const char* RoadMaterialName = "Road";
    static constexpr const char* treesEnvironmentMaterialName = "Tree";
    static constexpr const char* rocksEnvironmentMaterialName = "Rock";

    // By resource path.
    static inline std::map<std::string, Settings::Scheme, std::less<>> schemes;
    static inline Settings::Scheme storeScheme;
    static inline const Settings::Scheme* currentScheme = nullptr;

    // What every scheme shares: linear fog from 38 m to 120 m (the camera's far plane lies just
    // beyond, so the track dissolves into the sky colour), and the far world dropping below the
    // horizon.
    struct Look {
        bool fog = true;
        float fogStartDistance = 38;
        float fogEndDistance = 120;
        Engine::Vector3 worldBend{0, -0.0022f, 0};
    };

    static void Initialize();
    // Applies `scheme` with `look` to the render settings, the shared materials, `sun` and
    // `camera` (either may be null) without making it current.
    static void ApplyLook(const Settings::Scheme& scheme, const Look& look, Engine::Light* sun,
                          Engine::Camera* camera);
    // Reads a scheme file strictly ("Schemes/Game/snow"); a bad file names its field.
    static Settings::Scheme Read(std::string_view path);
    // Every scheme of "Schemes/Game" and the store's (read strictly: a bad file names its field).
    static void Load();
    // The scheme at `path` ("Schemes/Game/meadow"); fails naming the path when there is none.
    static const Settings::Scheme& GetScheme(std::string_view path);
    static const Settings::Scheme* GetCurrentScheme() { return currentScheme; }
    static void SetCurrentScheme(std::string_view path) { currentScheme = &GetScheme(path); }
    static void UpdateScheme(const Settings::Scheme& scheme);
    static void UpdateScheme();
    // Applies the current level's scheme.
    static void UpdateData();

    static void OnStoreState();
    static void OnMonsterRaceFadeFinished();
    static void OnApplicationFinished();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
