/*
 * Builds the garage screen's widgets in code and keeps them in step with game events. BuildLayout
 * makes the widget tree and stores pointers to its parts, and the other methods work through those
 * pointers. The arrows call PagesController, whose StorePageChanged event comes back here to move
 * the indicator and the arrows. The car picture is a texture shared with StoreScene: its camera
 * draws into the texture and a RawImage shows it. Several handlers test a widget pointer for null,
 * because an event can arrive before the layout has been built.
 */
#include "game/screens/store/store.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/entities/spine.h"
#include "framework/events/events.h"
#include "framework/managers/prefabs_manager.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/currency_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/store/pages_controller.h"
#include "game/screens/store/store_scene.h"
#include "game/screens/store/store_widgets.h"

namespace Tolvar::Application::Screens {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Managers::SkinManager;
using Node = ::Tolvar::Entities::Node;
namespace Palette = Ui::Palette;

namespace {

// The showroom's sky, also the screen's background, so the preview blends in.
constexpr Color sky{0.64f, 0.83f, 0.96f, 1};
// Tints for the same Panel sprite behind a tile. The face in front is 192 units wide, so the
// 214-wide passive frame shows as an 11-unit border and the 226-wide selected one as a 17-unit
// border.
constexpr Color tileFrame{0.78f, 0.82f, 0.9f, 1};
constexpr Color tileSelected{1.0f, 0.78f, 0.16f, 1};

Engine::RectTransform& Rect(SceneObject& o) {
    return Engine::RectTransform::Of(o);
}

template <class T>
T& Entity(SceneObject& o) {
    return Ui::Attach<T>(o);
}

// A row of the stats panel: caption, bar, value; returns the value text and sets the bar.
Engine::Text& StatRow(SceneObject& panel, std::string_view name, float y, Engine::Image*& bar) {
    // y is measured from the panel's top edge, so rows pass negative values. The bar is 40 high
    // beside a 60-high caption, so it starts (60 - 40) / 2 = 10 units lower to share the caption's
    // middle line.
    SceneObject& caption = Ui::Element(panel, std::string(name) + ".caption", {0, 1}, {40, y}, {250, 60});
    Engine::Text& c = Ui::Label(caption, name, 40, Palette::ink);
    c.alignment = Engine::TextAnchor::MiddleLeft;
    SceneObject& frame = Ui::Element(panel, std::string(name) + ".bar", {0, 1}, {290, y - 10}, {470, 40});
    Ui::Picture(frame, "BarFrame", true);
    // 458 x 28 inside the 470 x 40 frame leaves 6 units on every side. The image is of the Filled
    // type, so a level is shown by filling part of it from one end and the rectangle keeps its
    // size.
    SceneObject& fill = Ui::Element(frame, "fill", {0, 0.5f}, {6, 0}, {458, 28});
    bar = &Ui::Picture(fill, "BarFillGold", false);
    bar->type = Engine::ImageType::Filled;
    bar->fillMethod = Engine::FillMethod::Horizontal;
    SceneObject& value = Ui::Element(panel, std::string(name) + ".value", {1, 1}, {-40, y}, {140, 60});
    Engine::Text& v = Ui::Label(value, "0", 48, Palette::ink);
    v.alignment = Engine::TextAnchor::MiddleRight;
    return v;
}

}  // namespace

// The store owns the preview texture; carPreview and the showroom's camera only borrow it. The
// destructor is defined here because the header merely forward-declares RenderTexture and delete
// needs the full type. If the layout was never built the pointer is null, which delete ignores.
Store::~Store() {
    delete previewTexture;
}

// Positions are offsets from the anchor given before them: {0.5f, 1} with y = -1050 lies 1050
// units below the top centre, while {0.5f, 0} counts upwards from the bottom centre.
void Store::BuildLayout() {
    // The showroom, once.
    if (!Entities::StoreScene::instance) {
        // The instance is stored before Create(), so code that runs during the showroom's creation
        // already finds it, and a later layout reuses this room instead of loading a second one.
        auto* room =
            ::Tolvar::Managers::PrefabsManager::Instantiate<Entities::StoreScene>(showroomTemplatePath);
        Entities::StoreScene::instance = room;
        room->Create();
    }
    SceneObject& root = Object();
    Rect(root).StretchToParent();
    Ui::Picture(Ui::Stretched(root, "background"), "", false, sky);

    // The showroom's picture of the selected car.
    previewTexture = new Engine::RenderTexture(previewSize, previewSize, 24);
    SceneObject& preview = Ui::Element(root, "carPreview", {0.5f, 1}, {0, -170}, {900, 900});
    carPreview = &preview.AddComponent<Engine::RawImage>();
    // The texture is handed over once. The camera goes on drawing into the same texture, so the
    // picture changes without another call here.
    carPreview->SetTexture(&previewTexture->ColorTexture());
    carPreview->raycastTarget = false;

    // Header: back, title, coins.
    auto& back = Ui::MakeButton<Entities::StoreBackButton>(root, "back", "RoundArrow", "", {0, 1}, {40, -40},
                                                           {150, 150}, [this] { OnBackButtonClicked(); });
    backButton = &back;
    // The arrow is turned by 180 degrees below, and a turn about a corner would throw it out of
    // place, so the pivot moves to the centre first. The position then moves by half the 150-unit
    // size: 40 + 75 = 115 across and -40 - 75 = -115 down.
    Rect(back.Object()).SetPivot({0.5f, 0.5f});
    Rect(back.Object()).SetAnchoredPosition({115, -115});
    back.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 180));
    Ui::ShadowLabel(root, "title", "GARAGE", 84, {0.5f, 1}, {0, -62}, {460, 120});
    SceneObject& coins = Ui::Element(root, "coins", {1, 1}, {-30, -66}, {260, 96});
    Ui::Picture(coins, "PanelDark", true, Engine::Color{1, 1, 1, 0.85f});
    Ui::Picture(Ui::Element(coins, "icon", {0, 0.5f}, {12, 0}, {74, 74}), "Coin", false);
    SceneObject& balance = Ui::Element(coins, "balance", {1, 0.5f}, {-20, 2}, {150, 76});
    coinsText = &Ui::Label(balance, "0", 56, Palette::gold);
    coinsText->alignment = Engine::TextAnchor::MiddleRight;

    // The stats panel.
    SceneObject& stats = Ui::Element(root, "statsPanel", {0.5f, 1}, {0, -1050}, {900, 250});
    Ui::Picture(stats, "Panel", true);
    statsPanel = &Entity<Entities::CarStatsPanel>(stats);
    SceneObject& name = Ui::Element(stats, "name", {0.5f, 1}, {0, -14}, {820, 80});
    statsPanel->nameText = &Ui::Label(name, "", 64, Palette::ink);
    statsPanel->speedText = &StatRow(stats, "SPEED", -100, statsPanel->speedBar);
    statsPanel->clutchText = &StatRow(stats, "CLUTCH", -170, statsPanel->clutchBar);

    // The upgrade button: coins (a coin and the price) or an advert (a film and "FREE").
    auto& upgrade = Ui::MakeButton<Entities::StoreUpgradeButton>(root, "upgradeButton", "ButtonGreen", "",
                                                                 {0.5f, 1}, {0, -1322}, {600, 168});
    upgradeButton = &upgrade;
    upgrade.buttonImage = &upgrade;
    upgrade.avaliableSprite = Engine::Sprites::Find("ButtonGreen");
    upgrade.unavaliableSprite = Engine::Sprites::Find("ButtonGrey");
    upgrade.forAdSprite = Engine::Sprites::Find("ButtonPurple");
    // The two faces cover the same area of the button. Each has its own parent node, so a whole
    // face can be switched through forMoneyParent or forAdParent.
    SceneObject& money = Ui::Stretched(upgrade.Object(), "forMoney");
    upgrade.forMoneyParent = &Entity<Node>(money);
    Ui::ShadowLabel(money, "caption", "UPGRADE", 52, {0.5f, 1}, {0, -18}, {520, 64});
    Ui::Picture(Ui::Element(money, "coin", {0.5f, 0}, {-70, 22}, {64, 64}), "Coin", false);
    upgrade.priceText =
        &Ui::ShadowLabel(money, "price", "100", 56, {0.5f, 0}, {40, 20}, {200, 70}, Palette::gold);
    SceneObject& ad = Ui::Stretched(upgrade.Object(), "forAd");
    upgrade.forAdParent = &Entity<Node>(ad);
    Ui::Picture(Ui::Element(ad, "video", {0.5f, 0.5f}, {-150, 0}, {100, 100}), "Video", false);
    Ui::ShadowLabel(ad, "caption", "FREE", 72, {0.5f, 0.5f}, {50, 4}, {300, 100});
    // The fingertip taps the button's lower right corner.
    SceneObject& hand = Ui::Element(upgrade.Object(), "pointer", {1, 0}, {-60, 40}, {120, 120});
    upgrade.spine = &Ui::Skeletal(hand, "Hand", 0.6f, "Idle");

    // The lower panel: the pages of tiles, the arrows and the page points.
    SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0}, {0, 0}, {0, 400});
    // Anchoring to both lower corners makes the panel as wide as the screen root. The size delta
    // is added to the anchored span, so 0 means the full width, and 400 is the height.
    Rect(panel).SetAnchors({0, 0}, {1, 0});
    Rect(panel).SetSizeDelta({0, 400});
    Ui::Picture(panel, "PanelHeader", true, Engine::Color{1, 1, 1, 0.95f});
    panelParent = &Entity<Node>(panel);

    SceneObject& viewport = Ui::Element(panel, "pages", {0.5f, 0.5f}, {0, 20},
                                        {Entities::PagesController::pageContensWidth, 300});
    Engine::Image& catcher = Ui::Picture(viewport, "", false, Engine::Color{1, 1, 1, 0});
    catcher.raycastTarget = true;  // drags anywhere over the tiles turn the pages
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    SceneObject& content = Ui::Element(viewport, "content", {0, 0.5f}, {0, 0}, {700, 300});
    scroll.content = &Rect(content);
    storePagesParent = &Entity<Node>(content);
    pagesController = &Entity<Entities::PagesController>(viewport);
    // The controller's scrollRect, content and pagesRefs are filled during the layout because
    // OnStartShowing creates it later; until then they are null or empty.
    pagesController->scrollRect = &scroll;
    pagesController->content = storePagesParent;

    // Tiles are made for every skin, owned or not, so unlocking a car needs no new layout. The
    // division rounds up: 7 skins give (7 + 2) / 3 = 3 pages and 6 give 8 / 3 = 2. With no skins,
    // max keeps one page.
    const int cars = std::max(1, SkinManager::GetSkinsCount());
    const int pages = (cars + tilesPerPage - 1) / tilesPerPage;
    for (int p = 0; p < pages; ++p) {
        SceneObject& page = Ui::Element(content, "page" + std::to_string(p), {0, 0.5f}, {0, 0}, {700, 300});
        Rect(page).SetPivot({0.5f, 0.5f});
        pagesController->pagesRefs.push_back(&Entity<Node>(page));
        for (int k = 0; k < tilesPerPage; ++k) {
            // k = 0, 1, 2 puts the tile centres at -232, 0 and 232. With tiles 214 wide this
            // leaves 18 units between them, and the outer edges at 339 stay inside the page's half
            // width of 350.
            SceneObject& tile = Ui::Element(page, "tile", {0.5f, 0.5f}, {(k - 1) * 232.0f, 0}, {214, 214});
            Engine::Image& hit = Ui::Picture(tile, "", false, Engine::Color{1, 1, 1, 0});
            auto& element = Entity<Entities::StoreElement>(tile);
            Ui::Pressable(element, hit);
            SceneObject& passive = Ui::Element(tile, "outlinePassive", {0.5f, 0.5f}, {0, 0}, {214, 214});
            Ui::Picture(passive, "Panel", true, tileFrame);
            element.outlinePassive = &Entity<Node>(passive);
            SceneObject& selected = Ui::Element(tile, "outlineSeleted", {0.5f, 0.5f}, {0, 0}, {226, 226});
            Ui::Picture(selected, "Panel", true, tileSelected);
            element.outlineSeleted = &Entity<Node>(selected);
            Ui::Picture(Ui::Element(tile, "face", {0.5f, 0.5f}, {0, 0}, {192, 192}), "Panel", true, sky);
            SceneObject& picture = Ui::Element(tile, "rawImage", {0.5f, 0.5f}, {0, 0}, {188, 188});
            element.rawImage = &picture.AddComponent<Engine::RawImage>();
            element.rawImage->raycastTarget = false;
            // Tiles start inactive, since there can be more of them than owned cars. They are
            // stored page by page from the left, so tile 4 is the middle one on the second page.
            tile.SetActive(false);
            storeElements.push_back(&element);
        }
    }

    auto& left = Ui::MakeButton<::Tolvar::Entities::Button>(panel, "scrollLeft", "RoundArrow", "",
                                                            {0.5f, 0.5f}, {-440, 20}, {110, 110},
                                                            [this] { OnLeftScrollButtonClicked(); });
    left.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 180));
    scrollLeftButton = &left;
    scrollRightButton = &Ui::MakeButton<::Tolvar::Entities::Button>(panel, "scrollRight", "RoundArrow", "",
                                                                    {0.5f, 0.5f}, {440, 20}, {110, 110},
                                                                    [this] { OnRightScrollButtonClicked(); });

    SceneObject& points = Ui::Element(panel, "points", {0.5f, 0}, {0, 36}, {400, 26});
    Rect(points).SetPivot({0.5f, 0.5f});
    storeTabPointsController = &Entity<Entities::StoreTabPointsController>(points);
    // Points are added in page order, so the index passed to the points controller's SetPage
    // matches the page. Captions count from one: page 0 reads "1".
    for (int p = 0; p < pages; ++p) {
        SceneObject& point = Ui::Element(points, "point", {0, 0.5f}, {0, 0}, {70, 26});
        Rect(point).SetPivot({0.5f, 0.5f});
        Ui::Picture(point, "Panel", true, Engine::Color{0.3f, 0.42f, 0.62f, 1});
        auto& tab = Entity<Entities::StoreTabPoint>(point);
        tab.text = &Ui::Label(Ui::Stretched(point, "text"), std::to_string(p + 1), 22, Palette::paper);
        storeTabPointsController->points.push_back(&tab);
    }
    // Read last, once the panel has its anchors and size. This is the resting place that
    // OnStartShowing slides back to, in world coordinates.
    panelParentDefaultPosition = panel.GetTransform().Position();
}

// StateChanged has to reach the store while it is hidden, because that event is what shows it.
void Store::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged.Subscribe(this, &Store::OnStateChanged);
    Events::StoreCarSelected.Subscribe(this, &Store::OnStoreCarSelected);
    Events::StoreCarUpgraded.Subscribe(this, &Store::OnStoreCarUpgraded);
    Events::StorePageChanged.Subscribe(this, &Store::OnStorePageChanged);
    Events::CurrencyChanged.Subscribe(this, &Store::OnCurrencyChanged);
}

// Mirrors Subscribe line for line. An event added there needs its partner here, or it would go on
// calling this object.
void Store::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged.Unsubscribe(this, &Store::OnStateChanged);
    Events::StoreCarSelected.Unsubscribe(this, &Store::OnStoreCarSelected);
    Events::StoreCarUpgraded.Unsubscribe(this, &Store::OnStoreCarUpgraded);
    Events::StorePageChanged.Unsubscribe(this, &Store::OnStorePageChanged);
    Events::CurrencyChanged.Unsubscribe(this, &Store::OnCurrencyChanged);
}

// Every state other than Store hides the screen, but only after it has been created; before that
// there is nothing to hide.
void Store::OnStateChanged() {
    if (Managers::StatesManager::currentState == Managers::StatesManager::State::Store)
        Show();
    else if (isCreated)
        Hide();
}

// Each piece is created before it receives its data through Initialize, UpdateStatus or SetPage.
// The list of unlocked cars is read afresh, so a car gained since the last showing gets a tile.
void Store::OnStartShowing() {
    Screen::OnStartShowing();
    const std::vector<int32_t>& owned = SkinManager::GetUnlockedCarIndexes();
    // Tile i shows owned[i], so the shorter list sets the limit. With 4 cars owned out of 7 there
    // are 9 tiles, and only the first 4 are set up.
    const size_t shown = std::min(owned.size(), storeElements.size());
    for (size_t i = 0; i < shown; ++i) {
        Entities::StoreElement* tile = storeElements[i];
        tile->Create(true);
        tile->Subscribe();
        tile->Initialize(owned[i]);
    }
    UpdateCarPreview();
    upgradeButton->Create(true);
    upgradeButton->Subscribe();
    upgradeButton->UpdateStatus();
    statsPanel->Create(true);
    statsPanel->Subscribe();
    storeTabPointsController->Create(true);
    storeTabPointsController->SetPage(0, false);
    pagesController->Create(true);
    pagesController->SetPage(0, false);
    // A page set without animation raises no StorePageChanged, so the arrows are set directly.
    // Page 0 has nothing to its left, and the right arrow shows only when there is a second page.
    scrollLeftButton->GetTransform().SetLocalScale({0, 0, 0});
    scrollRightButton->GetTransform().SetLocalScale(
        pagesController->GetPagesCount() > 1 ? Engine::Vector3{1, 1, 1} : Engine::Vector3{0, 0, 0});
    UpdateCoins();
    Engine::Transform& panel = panelParent->GetTransform();
    // Any slide still running is stopped first, or two moves would pull at the same panel. The
    // start lies panelSlide layout units below the resting place, turned into world units by the
    // scale: at a scale of 0.5 that is 800 x 0.5 = 400.
    panelParent->StopTweens(false, false);
    panel.SetPosition(panelParentDefaultPosition - Engine::Vector3{0, panelSlide * panel.LossyScale().y, 0});
    panelParent->Move(panelSlideTime, panelParentDefaultPosition).SetEase(Engine::Ease::OutCubic);
    panelParent->Sequence();
}

// upgradeButton is null until BuildLayout has run, so it stands for the whole layout here. Each
// piece is unsubscribed before it is destroyed, so no event reaches it halfway through.
void Store::OnFinishHiding() {
    Screen::OnFinishHiding();
    if (!upgradeButton)
        return;
    for (Entities::StoreElement* tile : storeElements) {
        tile->Unsubscribe();
        tile->Destroy();
    }
    upgradeButton->Unsubscribe();
    upgradeButton->Destroy();
    statsPanel->Unsubscribe();
    statsPanel->Destroy();
}

// Draws nothing itself: it points the showroom's camera at the texture, and the picture follows
// when the camera renders.
void Store::UpdateCarPreview() {
    Entities::StoreScene::RenderSceneTo(previewTexture);
}

void Store::UpdateCoins() {
    if (coinsText)
        Ui::SetLabel(*coinsText,
                     Managers::FormatManager::GetNumberFormated(Managers::CurrencyManager::currency));
}

// The balance is read from CurrencyManager, not from the event, and the callback that comes with
// the event is not called here.
void Store::OnCurrencyChanged(const std::function<void()>&) {
    UpdateCoins();
}

void Store::OnStoreCarSelected(int) {
    UpdateCarPreview();
}

// Returns to the first page with animation, so StorePageChanged follows and brings the indicator
// and arrows along.
void Store::OnStoreCarUpgraded(int, UpgradeType) {
    UpdateCarPreview();
    if (pagesController)
        pagesController->SetPage(0, true);
}

// Reached from swipes as well as arrows, so both keep the same display. With 3 pages, page 0 hides
// the left arrow, page 1 shows both and page 2 hides the right one.
void Store::OnStorePageChanged(int pageIndex) {
    if (!pagesController)
        return;
    storeTabPointsController->SetPage(pageIndex, true);
    const bool last = pageIndex >= pagesController->GetPagesCount() - 1;
    // Stopping the old scaling first lets quick page turns end at the newest target size.
    scrollRightButton->StopTweens(false, false);
    scrollRightButton->Scale(0.2f, last ? 0.0f : 1.0f);
    scrollRightButton->Sequence();
    scrollLeftButton->StopTweens(false, false);
    scrollLeftButton->Scale(0.2f, pageIndex != 0 ? 1.0f : 0.0f);
    scrollLeftButton->Sequence();
}

// Only raises the request. The store itself is hidden by OnStateChanged, once the state is no
// longer Store.
void Store::OnBackButtonClicked() {
    ::Tolvar::Events::RequestReset();
}

// On page 0 this asks for page -1, which SetPage ignores, so no check is needed here.
void Store::OnLeftScrollButtonClicked() {
    if (pagesController)
        pagesController->SetPage(pagesController->GetCurrentPage() - 1, true);
}

// On the last of 3 pages this asks for page 3, which is out of range and likewise ignored.
void Store::OnRightScrollButtonClicked() {
    if (pagesController)
        pagesController->SetPage(pagesController->GetCurrentPage() + 1, true);
}

}  // namespace Tolvar::Application::Screens
