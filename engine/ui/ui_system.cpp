/*
 * Rebuilds one shared draw list from the sorted canvases and registers the interface's component
 * kinds under fixed names. Both containers are members reused by each build, so the reference
 * Build returns shows new contents after the next call.
 */
#include "engine/ui/ui_system.h"

#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Engine {

const DrawList2D& UiSystem::Build() {
    // Twice at most: a text that grew a font atlas leaves earlier texts with stale UVs.
    for (int pass = 0; pass < 2; ++pass) {
        // Taken before any canvas draws; an equal count afterwards means no atlas was resized
        // during the pass, so its UVs hold. If it went from 3 to 4, the list is cleared and built
        // again.
        const uint32_t resizes = Font::AnyAtlasResizes();
        list.Clear();
        Canvas::SortedCanvases(sorted);
        for (Canvas* c : sorted) c->BuildDrawList(list);
        if (Font::AnyAtlasResizes() == resizes)
            break;
    }
    return list;
}

void RegisterUiKinds() {
    ComponentKinds::Register<RectTransform>("Engine.RectTransform");
    ComponentKinds::Register<Canvas>("Engine.Canvas");
    ComponentKinds::Register<CanvasGroup>("Engine.CanvasGroup");
    ComponentKinds::Register<RectMask2D>("Engine.RectMask2D");
    ComponentKinds::Register<Image>("Engine.Image");
    ComponentKinds::Register<RawImage>("Engine.RawImage");
    ComponentKinds::Register<Text>("Engine.Text");
    ComponentKinds::Register<ScrollRect>("Engine.ScrollRect");
    ComponentKinds::Register<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup");
    ComponentKinds::Register<VerticalLayoutGroup>("Engine.VerticalLayoutGroup");
    ComponentKinds::Register<ContentSizeFitter>("Engine.ContentSizeFitter");
}

}  // namespace Engine
