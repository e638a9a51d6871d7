/*
 * Checks how layout groups place children and how the content fitter sizes an element, by running
 * layout and reading rectangles back. The group's padding and spacing combine with the children's
 * sizes to give a preferred size, which the fitter applies to the element itself. Layout is run
 * for the whole canvas, for one subtree, or by toggling the fitter, and the results are compared
 * in canvas units.
 */
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace UiTest;

TEST_F(UiFixture, HorizontalGroupPlacesChildrenAndTheFitterSizesTheRow) {
    // The pivot's x of 0 holds the left edge at the canvas centre, 540, so the row grows to the
    // right and rowLeft stays valid as widths change.
    SceneObject& row = Element("row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 100}, {0, 0.5f});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.padding.left = 20;
    group.spacing = 10;
    group.childAlignment = TextAnchor::MiddleLeft;
    row.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* points[3];
    const float widths[3] = {70, 300, 70};
    for (int i = 0; i < 3; ++i)
        points[i] = &RectTransform::Of(Element("p", &row, {}, {}, {}, {widths[i], 60}));
    SceneObject& hidden = Element("hidden", &row, {}, {}, {}, {999, 60});
    // Inactive, so its width of 999 must not count in the row's size.
    hidden.SetActive(false);

    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(row).GetRect().width, 20 + 70 + 300 + 70 + 2 * 10);
    const float rowLeft = RectTransform::Of(row).CanvasRect().x;
    EXPECT_FLOAT_EQ(rowLeft, 540);
    // Padding 20; then 20 + 70 + 10 = 100; then 100 + 300 + 10 = 410.
    const float expectedLeft[3] = {20, 100, 410};
    for (int i = 0; i < 3; ++i) {
        const Rect r = points[i]->CanvasRect();
        EXPECT_NEAR(r.x - rowLeft, expectedLeft[i], 1e-3f) << i;
        EXPECT_NEAR(r.Center().y, 960, 1e-3f) << i;  // middle of the row
    }

    // A child grows (a tab expanding): the next layout pass moves its neighbours and the row.
    points[0]->SetSizeDelta({300, 60});
    Canvas::LayoutSubtree(row);
    EXPECT_FLOAT_EQ(RectTransform::Of(row).GetRect().width, 20 + 300 + 300 + 70 + 2 * 10);
    // 20 + 300 + 10 + 300 + 10 = 640.
    EXPECT_NEAR(points[2]->CanvasRect().x - rowLeft, 640, 1e-3f);

    // Switching the fitter off and on lays the row out at once.
    points[0]->SetSizeDelta({70, 60});
    auto* fitter = row.GetComponent<ContentSizeFitter>();
    fitter->SetEnabled(false);
    fitter->SetEnabled(true);
    // The third child starts at 410 again, and its anchored position refers to its centre, half of
    // 70 further on.
    EXPECT_NEAR(points[2]->AnchoredPosition().x, 410 + 35, 1e-3f);
}

TEST_F(UiFixture, VerticalGroupStacksFromTheTopAndFitterFollowsText) {
    // Pinned by its top-left corner to the canvas's own, so children are measured down from 1920.
    SceneObject& column = Element("column", nullptr, {0, 1}, {0, 1}, {0, 0}, {400, 1000}, {0, 1});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.padding.top = 10;
    group.spacing = 5;
    group.childAlignment = TextAnchor::UpperCenter;
    RectTransform& a = RectTransform::Of(Element("a", &column, {}, {}, {}, {100, 50}));
    RectTransform& b = RectTransform::Of(Element("b", &column, {}, {}, {}, {200, 80}));
    canvas->UpdateLayout();
    const float top = 1920;
    EXPECT_NEAR(a.CanvasRect().y + a.CanvasRect().height, top - 10, 1e-3f);
    EXPECT_NEAR(b.CanvasRect().y + b.CanvasRect().height, top - 10 - 50 - 5, 1e-3f);
    EXPECT_NEAR(b.CanvasRect().Center().x, 200, 1e-3f);

    SceneObject& label = Element("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    Text& text = label.AddComponent<Text>();
    text.SetText("Level 25");
    text.fontSize = 50;
    auto& fitter = label.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    canvas->UpdateLayout();
    EXPECT_NEAR(RectTransform::Of(label).GetRect().width, text.PreferredWidth(), 1e-3f);
    // The fitted height is a line height, which is more than the font size of 50.
    EXPECT_GT(RectTransform::Of(label).GetRect().height, 50.0f);
}
