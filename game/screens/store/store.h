#pragma once
// The store: pick which owned car to drive and buy its upgrades. Shown while the state is Store:
// the showroom's live preview at the top (a 512 x 512 texture with depth), the selected car's
// name, speed and clutch, one upgrade button (coins, or a rewarded advert when the coins fall
// short and the device is online), and the owned cars' tiles below, three to a page, paged
// sideways with a page indicator and arrows. The tiles, the upgrade button and the stats panel
// are created each time the store shows (one tile per owned car, in unlock order) and destroyed
// when it has hidden; the lower panel slides up as it shows.
#include <cstdint>
#include <vector>

#include "engine/core/vector.h"
#include "game/screens/screen.h"

namespace Engine {
class RawImage;
class RenderTexture;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {
class Button;
class Node;
}  // namespace Tolvar::Entities

namespace Tolvar::Application::Entities {
class CarStatsPanel;
class PagesController;
class StoreElement;
class StoreTabPointsController;
class StoreUpgradeButton;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application {
enum class UpgradeType : int32_t;
}

namespace Tolvar::Application::Screens {

class Store : public Screen {
public:
    static constexpr const char* showroomTemplatePath = "Renderers/store.scene";
    static constexpr int previewSize = 512;
    static constexpr int tilesPerPage = 3;
    static constexpr float panelSlide = 800;
    static constexpr float panelSlideTime = 0.4f;

    ::Tolvar::Entities::Node* storePagesParent = nullptr;
    Engine::RawImage* carPreview = nullptr;
    Entities::StoreUpgradeButton* upgradeButton = nullptr;
    Entities::CarStatsPanel* statsPanel = nullptr;
    Entities::StoreTabPointsController* storeTabPointsController = nullptr;
    Entities::PagesController* pagesController = nullptr;
    ::Tolvar::Entities::Node* scrollRightButton = nullptr;
    ::Tolvar::Entities::Node* scrollLeftButton = nullptr;
    ::Tolvar::Entities::Node* panelParent = nullptr;
    std::vector<Entities::StoreElement*> storeElements;
    Engine::RenderTexture* previewTexture = nullptr;
    Engine::Vector3 panelParentDefaultPosition;
    Engine::Text* coinsText = nullptr;
    ::Tolvar::Entities::Button* backButton = nullptr;

    ~Store() override;
    // The layout waits for the first showing: the start-up then builds none of it (nor draws
    // from the sprites before they are registered).
    void Awake() override {}
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishHiding() override;

    void UpdateCarPreview();
    void OnBackButtonClicked();
    void OnLeftScrollButtonClicked();
    void OnRightScrollButtonClicked();

    void OnStateChanged();
    void OnStoreCarSelected(int carIndex);
    void OnStoreCarUpgraded(int carIndex, UpgradeType type);
    void OnStorePageChanged(int pageIndex);
    void OnCurrencyChanged(const std::function<void()>&);

protected:
    void BuildLayout() override;

private:
    void UpdateCoins();
};

}  // namespace Tolvar::Application::Screens
