// Base and Node helpers over the carrier's components: which component each one reaches, and
// what happens when it is missing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/camera.h"
#include "framework/entities/node.h"

namespace {

using Engine::Color;
using Tolvar::Entities::Node;

// Checks the Node helpers that read and write through whichever components share the node's
// object, both when the component is there and when it is not. Make puts a Node on a fresh scene
// object; the test then adds components through Object() and compares their fields with what the
// helper returned or wrote. No test here runs a frame, so each checked effect has to be immediate.
struct Helpers : ::testing::Test {
    Engine::Scene scene;
    Node& Make(const char* name) { return scene.CreateObject(name).AddComponent<Node>(); }
};

TEST_F(Helpers, SetColorTintsEveryComponentPresentAndFadeReadsTheFirst) {
    Node& n = Make("n");
    auto& sprite = n.Object().AddComponent<Engine::SpriteRenderer>();
    auto& mesh = n.Object().AddComponent<Engine::MeshRenderer>();
    Engine::Material shared;
    // Grey differs from the sprite's white, so the first read shows which component answered, and
    // a write that reached the shared material would show too.
    shared.SetMainColor(Color(0.2f, 0.2f, 0.2f, 1));
    mesh.SetSharedMaterial(&shared);
    EXPECT_EQ(n.GetColor(), Color::White());  // the sprite renderer comes first
    n.SetColor(1, 0, 0, 1);
    EXPECT_EQ(sprite.color, Color(1, 0, 0, 1));
    EXPECT_EQ(mesh.PropertyBlock().GetColor("_BaseColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(shared.MainColor(), Color(0.2f, 0.2f, 0.2f, 1));  // the shared material is left alone
    n.SetFade(0.25f);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.25f);
    // The overload taking a renderer reads that one alone, which proves SetFade reached the mesh
    // as well as the sprite.
    EXPECT_FLOAT_EQ(n.GetFade(mesh), 0.25f);
    auto& group = n.Object().AddComponent<Engine::CanvasGroup>();
    group.alpha = 0.5f;
    EXPECT_FLOAT_EQ(n.GetFade(), 0.5f);  // a canvas group comes first
}

TEST_F(Helpers, MissingComponentsGiveDefaultsOrFail) {
    Node& n = Make("bare");
    EXPECT_EQ(n.GetColor(), Color::White());
    // Fade falls back to 0 although the fallback colour is opaque white, so the two defaults do
    // not agree on alpha.
    EXPECT_FLOAT_EQ(n.GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(n.GetProgress(), 0.0f);
    n.SetProgress(0.5f);
    EXPECT_EQ(n.GetVelocity(), Engine::Vector3());
    EXPECT_FALSE(n.GetSimulate());
    n.SetVelocity(1, 2, 3);  // no body: nothing
    n.EnableTrail(true);
    n.SetRenderTexture(nullptr);
    // From here on a missing component is an error, where the getters and setters above fall back
    // or do nothing.
    EXPECT_THROW(n.GetFlipX(), std::runtime_error);
    EXPECT_THROW(n.SetFlipY(true), std::runtime_error);
    EXPECT_THROW(n.EnableShadow(), std::runtime_error);
    EXPECT_THROW(n.SetVisible(false), std::runtime_error);
    EXPECT_THROW(n.SetField(50.0f), std::runtime_error);
}

TEST_F(Helpers, SpritesGoToRendererAndImageAndWhiteSquareIsIgnored) {
    Node& n = Make("n");
    auto& renderer = n.Object().AddComponent<Engine::SpriteRenderer>();
    auto& image = n.Object().AddComponent<Engine::Image>();
    Engine::Sprite icon, white;
    icon.SetName("icon");
    icon.rect = Engine::Rect{0, 0, 64, 32};
    white.SetName("white-square");
    n.SetSprite(&icon);
    EXPECT_EQ(renderer.sprite, &icon);
    EXPECT_EQ(image.overrideSprite, &icon);
    EXPECT_EQ(Engine::RectTransform::Of(n.Object()).SizeDelta(), Engine::Vector2(64, 32));  // native size
    // Neither the sprite named white-square nor a null pointer replaces the icon, so a sprite
    // cannot be cleared this way.
    n.SetSprite(&white);
    n.SetSprite(static_cast<const Engine::Sprite*>(nullptr));
    EXPECT_EQ(renderer.sprite, &icon);
    EXPECT_EQ(image.overrideSprite, &icon);
}

TEST_F(Helpers, InterfaceElementsUseAnchoredPositionAndRectangleSize) {
    Node& n = Make("ui");
    // No component is added by hand; asking for the rect transform is enough to make the position
    // and size helpers work on it.
    auto& rect = Engine::RectTransform::Of(n.Object());
    n.SetPosition(12.0f, 34.0f);
    EXPECT_EQ(rect.AnchoredPosition(), Engine::Vector2(12, 34));
    EXPECT_EQ(n.GetPosition(), Engine::Vector3(12, 34, 0));
    n.SetSize(80.0f, 20.0f);
    n.SetScale(2.0f);
    EXPECT_FLOAT_EQ(n.GetWidth(), 80.0f);
    // The height is 20 times the scale of 2, while GetWidth above leaves the scale out.
    EXPECT_FLOAT_EQ(n.GetHeightScaled(), 40.0f);
}

TEST_F(Helpers, FieldOfViewAndCameraEntity) {
    auto& entity = scene.CreateObject("camera").AddComponent<Tolvar::Entities::Camera>();
    auto& child = scene.CreateObject("lens", &entity.GetTransform());
    auto& camera = child.AddComponent<Engine::Camera>();
    // The engine camera sits on a child and was added after the entity, so the lookup has to reach
    // below the entity's own object.
    EXPECT_EQ(entity.GetCamera(), &camera);
    Node& own = child.AddComponent<Node>();
    own.SetField(45.0f);
    EXPECT_FLOAT_EQ(own.GetField(), 45.0f);
}

TEST_F(Helpers, RotationLerpTakesTheShorterWay) {
    Node& n = Make("n");
    n.SetRotationZ(350.0f);
    // From 350 to 10 the shorter way is 20 degrees up through 360, and half of it lands on 0; the
    // long way would give 180.
    n.LerpRotationZ(10.0f, 0.5f);
    EXPECT_NEAR(n.GetRotationZ(), 0.0f, 1e-3f);
}

}  // namespace
