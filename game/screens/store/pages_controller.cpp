/*
 * Lays store pages side by side in a scroll rect and snaps to one of them. A drag's end picks the
 * neighbouring page through SetPage, which only records the choice when animated; Update then
 * eases the scroll towards it frame by frame. Pages are keyed by index, and that index fixes both
 * their place and their scroll target.
 */
#include "game/screens/store/pages_controller.h"

#include "engine/core/input.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void PagesController::OnCreate() {
    Entity::OnCreate();
    const float height = static_cast<float>(Engine::Screen::Height());
    // Converts pixels to layout units: with a reference height of 1920, a 960-pixel screen gives 2
    // units per pixel. The guard avoids dividing by a zero height.
    screenScaleFactor = height > 0 ? referenceHeight / height : 1.0f;
    // The canvas matches the width on screens narrower than the reference: ask it.
    if (const auto* canvas = Object().GetComponentInParent<Engine::Canvas>(true))
        screenScaleFactor = 1.0f / canvas->ScaleFactor();
    screenWidth = screenScaleFactor * static_cast<float>(Engine::Screen::Width());
    isDragging = false;
    if (scrollRect)
        scrollRect->listener = this;
    for (size_t i = 0; i < pagesRefs.size(); ++i) AddPage(pagesRefs[i], static_cast<int32_t>(i));
    UpdateContentSize();
}

// Left edge of a page, with a border on both sides between neighbours. For a width of 900 and a
// border of 90 the step is 1080, so page 2 starts at 2160.
float PagesController::GetPageX(int32_t index) const {
    return static_cast<float>(index) * pageContensWidth +
           GetDistanceToScreenBorder() * static_cast<float>(index) * 2;
}

void PagesController::UpdateContentSize() {
    if (!content)
        return;
    const int32_t n = std::max<int32_t>(GetPagesCount(), static_cast<int32_t>(pagesRefs.size()));
    // From the first page's left edge to the last one's right edge: three pages of the sizes above
    // give 2160 + 900 = 3060. The max keeps an empty store at one page's width.
    const float width =
        (GetPageX(std::max(n - 1, 0)) + pageContensWidth * 0.5f) - (GetPageX(0) - pageContensWidth * 0.5f);
    Engine::RectTransform& r = Engine::RectTransform::Of(content->Object());
    r.SetSizeDelta({width, r.SizeDelta().y});
}

void PagesController::AddPage(Node* page, int32_t index) {
    if (!page)
        return;
    if (content)
        page->GetTransform().SetParent(&content->GetTransform(), false);
    pages[index] = page;
    Engine::RectTransform& r = Engine::RectTransform::Of(page->Object());
    // GetPageX gives the left edge, so half a width is added to place the page by its centre.
    r.SetAnchoredPosition({GetPageX(index) + pageContensWidth * 0.5f, r.AnchoredPosition().y});
}

void PagesController::RemovePage(int32_t index) {
    const auto it = pages.find(index);
    if (it == pages.end())
        return;
    it->second->Destroy();
    pages.erase(it);
}

// An index outside the pages is ignored, so a swipe past either end keeps the current page and
// Update eases back to it. Only the animated way raises StorePageChanged; the other stops any
// leftover movement and jumps.
void PagesController::SetPage(int32_t page, bool animated) {
    const int32_t n = GetPagesCount();
    if (page < 0 || page >= n)
        return;
    currentPage = page;
    if (animated) {
        Events::StorePageChanged.Call(page);
    } else if (scrollRect) {
        scrollRect->StopMovement();
        scrollRect->SetHorizontalNormalizedPosition(GetHorizontalScrollTarget());
    }
}

// Spreads the pages over 0 to 1: three pages rest at 0, 0.5 and 1. A single page gives 0 instead
// of a division by zero.
float PagesController::GetHorizontalScrollTarget() const {
    const int32_t n = GetPagesCount();
    return n > 1 ? static_cast<float>(currentPage) / static_cast<float>(n - 1) : 0.0f;
}

void PagesController::OnScrollBeginDrag(Engine::ScrollRect&) {
    isDragging = true;
}

void PagesController::OnScrollEndDrag(Engine::ScrollRect& scroll) {
    isDragging = false;
    const int32_t n = GetPagesCount();
    if (n < 2)
        return;
    // One drag moves one page at most, however far it went. On page 1 of three, a release at 0.56
    // is 0.06 past its 0.5 and selects page 2; within 0.001 the page stays.
    const float d =
        scroll.HorizontalNormalizedPosition() - static_cast<float>(currentPage) / static_cast<float>(n - 1);
    if (d > 0.001f)
        SetPage(currentPage + 1, true);
    else if (d < -0.001f)
        SetPage(currentPage - 1, true);
}

void PagesController::Update() {
    // During a drag the finger owns the position; easing then would pull against it.
    if (isDragging || !scrollRect || GetPagesCount() < 2)
        return;
    const float now = scrollRect->HorizontalNormalizedPosition();
    scrollRect->SetHorizontalNormalizedPosition(
        Engine::Mathf::Lerp(now, GetHorizontalScrollTarget(), Engine::Time::UnscaledDeltaTime() * easeSpeed));
}

}  // namespace Tolvar::Application::Entities
