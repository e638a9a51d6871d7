#pragma once
// A horizontally paged scroller: pages sit one screen width apart (a page's content is 700 units
// wide, in units of a 1920-high reference screen) inside `content`; a drag that ends past the
// current page's place turns one page that way, otherwise the view springs back. While not
// dragged, the view eases towards the current page every frame (frame time x 15). An animated
// SetPage raises StorePageChanged(page); a page outside 0..count-1 is ignored.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class PagesController : public Entity, public Engine::ScrollRectListener {
public:
    static constexpr float pageContensWidth = 700.0f;
    static constexpr float referenceHeight = 1920.0f;
    static constexpr float easeSpeed = 15.0f;

    Engine::ScrollRect* scrollRect = nullptr;
    Node* content = nullptr;
    std::vector<Node*> pagesRefs;
    std::map<int32_t, Node*> pages;
    int32_t currentPage = 0;
    float screenScaleFactor = 1.0f;
    float screenWidth = 1080.0f;
    bool isDragging = false;

    void OnScrollEndDrag(Engine::ScrollRect& scroll) override;
    void OnScrollBeginDrag(Engine::ScrollRect& scroll) override;
    void OnCreate() override;
    virtual void AddPage(Node* page, int32_t index);
    virtual void SetPage(int32_t page, bool animated);
    virtual void RemovePage(int32_t index);
    void Update() override;
    virtual float GetPageX(int32_t index) const;
    virtual float GetDistanceToScreenBorder() const { return (screenWidth - pageContensWidth) * 0.5f; }
    virtual void UpdateContentSize();

    float GetHorizontalScrollTarget() const;
    int32_t GetCurrentPage() const { return currentPage; }
    int32_t GetPagesCount() const { return static_cast<int32_t>(pages.size()); }
};

}  // namespace Tolvar::Application::Entities
