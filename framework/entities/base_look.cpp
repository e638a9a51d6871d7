// Base's colour, transparency, progress and flip helpers.
#include <stdexcept>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/base.h"

#include "engine/render/text_mesh.h"
#include "framework/entities/look.h"

namespace Tolvar::Entities {

using Engine::Color;

namespace {

// The colour arrives by value, so the caller's own copy keeps its old alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Gives the flip methods a renderer that is sure to exist. When there is none it throws, naming
// the operation and the object, where the colour methods fall back to a default. It takes a const
// Base but returns a writable renderer, so getters and setters can share it.
Engine::SpriteRenderer& RequireSprite(const Base& base, const char* operation) {
    if (auto* s = base.GetComponent<Engine::SpriteRenderer>()) return *s;
    throw std::runtime_error(std::string(operation) + ": " + base.Object().Name() + " has no SpriteRenderer");
}

}  // namespace

// The first component found in this order answers, and the rest are not looked at. An object with
// neither renderer, graphic, text nor camera reads as white.
Color Base::GetColor() const {
    if (auto* s = GetComponent<Engine::SpriteRenderer>()) return s->color;
    if (auto* i = GetComponent<Engine::Image>()) return i->color;
    // A mesh has no plain colour field here: its colour is a property override or the material's
    // own, which Look resolves.
    if (auto* m = GetComponent<Engine::MeshRenderer>()) return Look::RendererColor(*m);
    if (auto* t = GetComponent<Engine::Text>()) return t->color;
    if (auto* t = GetComponent<Engine::TextMesh>()) return t->color;
    if (auto* c = GetComponent<Engine::Camera>()) return c->backgroundColor;
    return Color::White();
}

// Unlike GetColor, this does not stop at the first match: every listed component present is
// written. An object with a red sprite and a blue text set to green ends with both green, alpha
// included.
void Base::SetColor(Color color) {
    if (auto* s = GetComponent<Engine::SpriteRenderer>()) SetColor(*s, color);
    if (auto* i = GetComponent<Engine::Image>()) SetColor(*i, color);
    if (auto* m = GetComponent<Engine::MeshRenderer>()) SetColor(*m, color);
    if (auto* t = GetComponent<Engine::Text>()) SetColor(*t, color);
    if (auto* t = GetComponent<Engine::TextMesh>()) SetColor(*t, color);
    if (auto* c = GetComponent<Engine::Camera>()) SetColor(*c, color);
}

void Base::SetColor(Engine::Camera& camera, Color color) { camera.backgroundColor = color; }
void Base::SetColor(Engine::SpriteRenderer& renderer, Color color) { renderer.color = color; }
void Base::SetColor(Engine::Image& image, Color color) { image.color = color; }
void Base::SetColor(Engine::MeshRenderer& renderer, Color color) { Look::SetRendererColor(renderer, color); }
void Base::SetColor(Engine::Text& text, Color color) { text.color = color; }
void Base::SetColor(Engine::TextMesh& text, Color color) { text.color = color; }

// A canvas group comes first, so a group at 0.5 on an object with an opaque image reads 0.5, not
// 1. Cameras are not consulted: an object with only a camera reads 0, although GetColor returns
// its background colour.
float Base::GetFade() const {
    if (auto* g = GetComponent<Engine::CanvasGroup>()) return GetFade(*g);
    if (auto* s = GetComponent<Engine::SpriteRenderer>()) return GetFade(*s);
    if (auto* i = GetComponent<Engine::Image>()) return GetFade(*i);
    if (auto* m = GetComponent<Engine::MeshRenderer>()) return GetFade(*m);
    if (auto* t = GetComponent<Engine::Text>()) return GetFade(*t);
    if (auto* t = GetComponent<Engine::TextMesh>()) return GetFade(*t);
    return 0.0f;
}

float Base::GetFade(const Engine::CanvasGroup& group) const { return group.alpha; }
float Base::GetFade(const Engine::SpriteRenderer& renderer) const { return renderer.color.a; }
float Base::GetFade(const Engine::Image& image) const { return image.color.a; }
float Base::GetFade(const Engine::MeshRenderer& renderer) const { return Look::RendererColor(renderer).a; }
float Base::GetFade(const Engine::Text& text) const { return text.color.a; }
float Base::GetFade(const Engine::TextMesh& text) const { return text.color.a; }

// Writes each component present, so a group and an image on the same object both receive the
// value. The value is stored as given, with no clamping to 0..1.
void Base::SetFade(float fade) {
    if (auto* g = GetComponent<Engine::CanvasGroup>()) SetFade(*g, fade);
    if (auto* s = GetComponent<Engine::SpriteRenderer>()) SetFade(*s, fade);
    if (auto* i = GetComponent<Engine::Image>()) SetFade(*i, fade);
    if (auto* m = GetComponent<Engine::MeshRenderer>()) SetFade(*m, fade);
    if (auto* t = GetComponent<Engine::Text>()) SetFade(*t, fade);
    if (auto* t = GetComponent<Engine::TextMesh>()) SetFade(*t, fade);
}

void Base::SetFade(Engine::CanvasGroup& group, float fade) { group.alpha = fade; }
void Base::SetFade(Engine::SpriteRenderer& renderer, float fade) { renderer.color.a = fade; }
void Base::SetFade(Engine::Image& image, float fade) { image.color.a = fade; }
// Alpha cannot be written alone, so the whole colour is read, changed and written back. Red (1, 0,
// 0, 1) faded to 0.5 becomes an override of (1, 0, 0, 0.5). From then on the override also fixes
// the red, green and blue, and later changes to the material's colour no longer show on this
// renderer.
void Base::SetFade(Engine::MeshRenderer& renderer, float fade) {
    Look::SetRendererColor(renderer, WithAlpha(Look::RendererColor(renderer), fade));
}
void Base::SetFade(Engine::Text& text, float fade) { text.color.a = fade; }
void Base::SetFade(Engine::TextMesh& text, float fade) { text.color.a = fade; }

// A result of 0 means either an empty fill or no image at all.
float Base::GetProgress() const {
    if (auto* i = GetComponent<Engine::Image>()) return i->FillAmount();
    return 0.0f;
}

void Base::SetProgress(float value) {
    if (auto* i = GetComponent<Engine::Image>()) i->SetFillAmount(value);
}

// All four flip methods throw std::runtime_error on an object without a SpriteRenderer, so check
// for one before calling them on mixed nodes.
bool Base::GetFlipX() const { return RequireSprite(*this, "GetFlipX").flipX; }
bool Base::GetFlipY() const { return RequireSprite(*this, "GetFlipY").flipY; }
void Base::SetFlipX(bool value) { RequireSprite(*this, "SetFlipX").flipX = value; }
void Base::SetFlipY(bool value) { RequireSprite(*this, "SetFlipY").flipY = value; }

}  // namespace Tolvar::Entities
