// Tweener's transparency, colour and camera tweens: they pick the first component present.
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/look.h"
#include "framework/entities/tweener.h"

namespace Tolvar::Entities {

using Engine::Color;
using Engine::Tween;
using Engine::Tweens;

namespace {

// Works on a copy, so the caller's colour is untouched. A red with alpha 1 and a = 0.25 comes back
// as the same red with alpha 0.25.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Only builds the tween; the calling member still has to hand it to Add, which a free function
// cannot do. The setter touches alpha alone, so changes made to the other channels during the fade
// are kept.
Tween FadeGraphic(Engine::Graphic* g, float time, float fade) {
    return Tweens::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, fade, time);
}

// Writes the whole colour, alpha included, so a fade running on the same graphic at the same time
// is overwritten at each step, or overwrites this one.
Tween ColorGraphic(Engine::Graphic* g, float time, Color color) {
    return Tweens::To([g] { return g->color; }, [g](Color c) { g->color = c; }, color, time);
}

}  // namespace

// The order of the tests decides what fades: an object with both a CanvasGroup and an Image fades
// the group and leaves the image's own alpha alone. The general Renderer comes last, so the sprite
// and line cases get their own overloads first. With no match the result is a default Tween that
// was never passed to Add.
Tween Tweener::Fade(float time, float fade) {
    if (auto* group = GetComponent<Engine::CanvasGroup>()) return Fade(*group, time, fade);
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) return Fade(*sprite, time, fade);
    if (auto* image = GetComponent<Engine::Image>()) return Fade(*image, time, fade);
    if (auto* text = GetComponent<Engine::Text>()) return Fade(*text, time, fade);
    if (auto* line = GetComponent<Engine::LineRenderer>()) return Fade(*line, time, fade);
    if (auto* renderer = GetComponent<Engine::Renderer>()) return Fade(*renderer, time, fade);
    return {};
}

// An explicit start value is offered for line renderers only; an object without one gets a default
// Tween, even if the shorter overload could fade it.
Tween Tweener::Fade(float time, float start, float finish) {
    if (auto* line = GetComponent<Engine::LineRenderer>()) return Fade(*line, time, start, finish);
    return {};
}

Tween Tweener::Fade(Engine::CanvasGroup& group, float time, float fade) {
    auto* g = &group;
    return Add(Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, fade, time));
}

Tween Tweener::Fade(Engine::SpriteRenderer& renderer, float time, float fade) {
    auto* r = &renderer;
    // The sprite's alpha is changed in its own colour field, without going through the Look
    // helpers that the general Renderer overload uses.
    return Add(Tweens::To([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, fade, time));
}

Tween Tweener::Fade(Engine::Renderer& renderer, float time, float fade) {
    auto* r = &renderer;
    // Each step reads the renderer's colour again and replaces only its alpha, so a colour change
    // made elsewhere while the fade runs survives. Capturing the colour once up front would undo
    // such changes.
    return Add(Tweens::To([r] { return Look::RendererColor(*r).a; },
                          [r](float a) { Look::SetRendererColor(*r, WithAlpha(Look::RendererColor(*r), a)); }, fade,
                          time));
}

// The fade edits the material object itself rather than a single renderer's colour. MainColor is
// read and written through accessors, so a step has to fetch the colour, swap its alpha and store
// it back.
Tween Tweener::Fade(Engine::Material& material, float time, float fade) {
    auto* m = &material;
    return Add(Tweens::To([m] { return m->MainColor().a; },
                          [m](float a) { m->SetMainColor(WithAlpha(m->MainColor(), a)); }, fade, time));
}

// Image and Text calls from the component search arrive here through their Graphic base, so one
// overload serves both.
Tween Tweener::Fade(Engine::Graphic& graphic, float time, float fade) { return Add(FadeGraphic(&graphic, time, fade)); }

Tween Tweener::Color(Engine::Graphic& graphic, float time, Engine::Color color) {
    return Add(ColorGraphic(&graphic, time, color));
}

// The start alpha is read from startColor at the moment of the call; endColor is not consulted. A
// line whose ends have alphas 1 and 0.2, faded to 0, therefore runs both ends from 1 to 0.
Tween Tweener::Fade(Engine::LineRenderer& line, float time, float fade) {
    return Fade(line, time, line.startColor.a, fade);
}

// Uses Value instead of To because both limits are given, so no getter is needed and the line's
// present alpha plays no part.
Tween Tweener::Fade(Engine::LineRenderer& line, float time, float start, float finish) {
    auto* l = &line;
    return Add(Tweens::Value(start, finish, time, [l](float a) {
        l->startColor.a = a;
        l->endColor.a = a;
    }));
}

// The first component found wins, with the camera ahead of anything drawn by the object. The set
// differs from Fade: a CanvasGroup is not considered, cameras and lights are, and of the general
// renderers only a MeshRenderer is accepted. With no match a default Tween is returned.
Tween Tweener::Color(float time, Engine::Color color) {
    if (auto* camera = GetComponent<Engine::Camera>()) return Color(*camera, time, color);
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) return Color(*sprite, time, color);
    // The casts here and on the next two cases name the base class, which selects the Renderer or
    // Graphic overload explicitly.
    if (auto* mesh = GetComponent<Engine::MeshRenderer>()) return Color(static_cast<Engine::Renderer&>(*mesh), time, color);
    if (auto* image = GetComponent<Engine::Image>()) return Color(static_cast<Engine::Graphic&>(*image), time, color);
    if (auto* text = GetComponent<Engine::Text>()) return Color(static_cast<Engine::Graphic&>(*text), time, color);
    if (auto* line = GetComponent<Engine::LineRenderer>()) return Color(*line, time, color);
    if (auto* light = GetComponent<Engine::Light>()) return Color(*light, time, color);
    return {};
}

Tween Tweener::Color(Engine::Camera& camera, float time, Engine::Color color) {
    auto* c = &camera;
    return Add(Tweens::To([c] { return c->backgroundColor; }, [c](Engine::Color v) { c->backgroundColor = v; },
                          color, time));
}

Tween Tweener::Color(Engine::SpriteRenderer& renderer, float time, Engine::Color color) {
    auto* r = &renderer;
    return Add(Tweens::To([r] { return r->color; }, [r](Engine::Color v) { r->color = v; }, color, time));
}

// Both directions go through Look, so how a renderer's colour is stored is decided there and not
// in this tween.
Tween Tweener::Color(Engine::Renderer& renderer, float time, Engine::Color color) {
    auto* r = &renderer;
    return Add(Tweens::To([r] { return Look::RendererColor(*r); },
                          [r](Engine::Color v) { Look::SetRendererColor(*r, v); }, color, time));
}

Tween Tweener::Color(Engine::Material& material, float time, Engine::Color color) {
    auto* m = &material;
    return Add(Tweens::To([m] { return m->MainColor(); }, [m](Engine::Color v) { m->SetMainColor(v); }, color, time));
}

Tween Tweener::Color(Engine::LineRenderer& line, float time, Engine::Color color) {
    auto* l = &line;
    // Only startColor is read, but both ends are written, so a line with two different end colours
    // takes on a single colour from the first step.
    return Add(Tweens::To([l] { return l->startColor; },
                          [l](Engine::Color v) {
                              l->startColor = v;
                              l->endColor = v;
                          },
                          color, time));
}

Tween Tweener::Color(Engine::Light& light, float time, Engine::Color color) {
    auto* l = &light;
    return Add(Tweens::To([l] { return l->color; }, [l](Engine::Color v) { l->color = v; }, color, time));
}

// Tweens the material the mesh refers to instead of the renderer's colour, by passing it on to the
// Material overload. Unlike Color, it does not search for other component types.
Tween Tweener::SharedColor(float time, Engine::Color color) {
    auto& mesh = Require<Engine::MeshRenderer>("SharedColor");
    Engine::Material* material = mesh.SharedMaterial();
    // Raised before a tween is created, so a failed call leaves nothing running.
    if (!material) throw std::runtime_error("SharedColor: " + Object().Name() + " has no shared material");
    return Color(*material, time, color);
}

Tween Tweener::Field(float time, float value) {
    // The camera is fetched through Require, so there is no fallback to another component and no
    // default Tween as in Fade and Color.
    auto* camera = &Require<Engine::Camera>("Field");
    return Add(Tweens::To([camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
                          value, time));
}

Tween Tweener::Progress(float time, float value) {
    auto* image = &Require<Engine::Image>("Progress");
    // The fill amount is reached through accessors instead of a public field, so each step passes
    // through SetFillAmount.
    return Add(Tweens::To([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
                          value, time));
}

}  // namespace Tolvar::Entities
