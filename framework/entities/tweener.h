#pragma once
// Chained animations of a node's own properties. Each tween or step operation appends to the
// sequence under construction (opening one when none is open); Sequence() closes the chain. The
// node keeps every sequence it built so it can stop, pause, resume, find or speed them up by name.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/tween/tweens.h"
#include "framework/entities/base.h"

namespace Engine {
class CanvasGroup;
class SpriteRenderer;
class LineRenderer;
class Material;
class Renderer;
class Camera;
class Light;
class AudioSource;
class Graphic;
}  // namespace Engine

namespace Tolvar::Entities {

class Tweener : public Base {
public:
    // The name StopTweens(false, ...) spares.
    static constexpr std::string_view buttonAnimationName = "button.animation";

    ~Tweener() override;

    // Chain management.
    Engine::Sequence GetSequence();
    Engine::Sequence CreateSequence();
    // Closes the chain; on the "UI" layer the sequence runs on unscaled time. The argument is
    // what the caller gathered while building and is not used.
    Engine::Sequence Sequence(std::initializer_list<Engine::Tween> tweens = {});
    Engine::Tween SetTween(Engine::Tween value) { return tween = value; }
    Engine::Tween GetTween() const { return tween; }
    const std::vector<Engine::Sequence>& GetTweens() const { return sequences; }
    void DestroySequence(Engine::Sequence target, bool complete);
    void PauseSequence(Engine::Sequence target) { target.Pause(); }
    void ResumeSequence(Engine::Sequence target) { target.Play(); }
    void StopTweens(bool reset, bool complete);
    void PauseTweens();
    void ResumeTweens();
    void StopTween(std::string_view name, bool complete);
    // The newest playing sequence with that name; an empty handle when there is none.
    Engine::Sequence GetTween(std::string_view name) const;
    void SetTweenSpeed(std::string_view name, float speed);
    void SetTweensSpeed(float speed);
    // Does nothing; kept for callers that gather tweeners.
    Engine::Sequence Spawn(std::initializer_list<Tweener*> tweeners = {}) { return {}; }

    // Steps (each appends to GetSequence() and returns it).
    Engine::Sequence Delay(float time);
    Engine::Sequence Delay(float time, Engine::TweenCallback callback);
    // A uniformly random pause in [min, max).
    Engine::Sequence Delay(float min, float max);
    Engine::Sequence Finish(Engine::TweenCallback callback);
    Engine::Sequence Complete(Engine::TweenCallback callback);
    Engine::Sequence Kill(Engine::TweenCallback callback);
    Engine::Sequence Loops();
    Engine::Sequence Loops(Engine::LoopType type);
    Engine::Sequence Loops(int count, Engine::LoopType type);
    Engine::Sequence Name(std::string_view name);

    // Tweens of the node's own properties (each recorded as `tween` and appended).
    Engine::Tween Move(float time, float x, float y, float z) { return Move(time, Engine::Vector3(x, y, z)); }
    Engine::Tween Move(float time, Engine::Vector3 position);
    Engine::Tween MoveLocal(float time, float x, float y, float z) {
        return MoveLocal(time, Engine::Vector3(x, y, z));
    }
    Engine::Tween MoveLocal(float time, Engine::Vector3 position);
    Engine::Tween MoveBy(float time, Engine::Vector3 offset);
    Engine::Tween MoveLocalBy(float time, Engine::Vector3 offset);
    Engine::Tween MoveBy(float time, float x, float y, float z) { return MoveBy(time, Engine::Vector3(x, y, z)); }
    Engine::Tween MoveLocalBy(float time, float x, float y, float z) {
        return MoveLocalBy(time, Engine::Vector3(x, y, z));
    }
    Engine::Tween Rotate(float time, float x, float y, float z, bool localRotate) {
        return Rotate(time, Engine::Vector3(x, y, z), localRotate);
    }
    Engine::Tween Rotate(float time, Engine::Vector3 eulerAngles, bool localRotate);
    Engine::Tween Rotate(float time, const Engine::Quaternion& rotation);
    // World Euler rotation to (local x, local y, rotation).
    Engine::Tween Rotate(float time, float rotation);
    Engine::Tween RotateBy(float time, float x, float y, float z) {
        return RotateBy(time, Engine::Vector3(x, y, z));
    }
    Engine::Tween RotateBy(float time, Engine::Vector3 angles);
    Engine::Tween RotateBy(float time, float rotation) { return RotateBy(time, Engine::Vector3(0, 0, rotation)); }
    Engine::Tween Scale(float time, float x, float y, float z);
    Engine::Tween Scale(float time, float scale) { return Scale(time, scale, scale, scale); }
    Engine::Tween ScaleBy(float time, float x, float y, float z);
    Engine::Tween ScaleBy(float time, float scale) { return ScaleBy(time, scale, scale, scale); }
    Engine::Tween Shake(float time, float strength, float vibrate, float randomness, bool fade) {
        return Shake(time, Engine::Vector3(strength, strength, strength), vibrate, randomness, fade);
    }
    Engine::Tween Shake(float time, Engine::Vector3 strength, float vibrate, float randomness, bool fade);

    // Transparency and colour on the first component present (see tweener_look.cpp).
    Engine::Tween Fade(float time, float fade);
    Engine::Tween Fade(float time, float start, float finish);
    Engine::Tween Fade(Engine::CanvasGroup& group, float time, float fade);
    Engine::Tween Fade(Engine::SpriteRenderer& renderer, float time, float fade);
    Engine::Tween Fade(Engine::Renderer& renderer, float time, float fade);
    Engine::Tween Fade(Engine::Material& material, float time, float fade);
    // An image or an interface text (any interface graphic).
    Engine::Tween Fade(Engine::Graphic& graphic, float time, float fade);
    Engine::Tween Fade(Engine::LineRenderer& line, float time, float fade);
    Engine::Tween Fade(Engine::LineRenderer& line, float time, float start, float finish);
    Engine::Tween Color(float time, float r, float g, float b, float a) {
        return Color(time, Engine::Color(r, g, b, a));
    }
    Engine::Tween Color(float time, Engine::Color color);
    Engine::Tween Color(Engine::Camera& camera, float time, Engine::Color color);
    Engine::Tween Color(Engine::SpriteRenderer& renderer, float time, Engine::Color color);
    Engine::Tween Color(Engine::Renderer& renderer, float time, Engine::Color color);
    Engine::Tween Color(Engine::Material& material, float time, Engine::Color color);
    Engine::Tween Color(Engine::Graphic& graphic, float time, Engine::Color color);
    Engine::Tween Color(Engine::LineRenderer& line, float time, Engine::Color color);
    Engine::Tween Color(Engine::Light& light, float time, Engine::Color color);
    Engine::Tween SharedColor(float time, Engine::Color color);
    // The camera's field of view; fails without a camera.
    Engine::Tween Field(float time, float value);
    // The image's fill amount; fails without an image.
    Engine::Tween Progress(float time, float value);
    // The rectangle's size and offsets; fail without a rectangle.
    Engine::Tween Size(float time, float x, float y);
    Engine::Tween OffsetMaxX(float time, float value);
    Engine::Tween OffsetMaxY(float time, float value);
    Engine::Tween OffsetMinX(float time, float value);
    Engine::Tween OffsetMinY(float time, float value);
    // The audio source's pitch and volume; the forms without a source fail when the node has none.
    Engine::Tween Pitch(float time, float pitch);
    Engine::Tween Pitch(Engine::AudioSource& source, float time, float pitch);
    Engine::Tween Volume(float time, float volume);
    Engine::Tween Volume(Engine::AudioSource& source, float time, float volume);
    // Through the physics body; fail without one.
    Engine::Tween RBMove(Engine::Vector3 to, float duration, bool snapping);
    Engine::Tween RBMoveX(float to, float duration, bool snapping);
    Engine::Tween RBMoveY(float to, float duration, bool snapping);
    Engine::Tween RBMoveZ(float to, float duration, bool snapping);
    Engine::Tween RBRotate(Engine::Vector3 to, float duration, Engine::RotateMode mode);
    // A number from start to finish handed to `action` every frame.
    Engine::Tween Value(float time, float start, float finish, Engine::TweenSetter<float> action);

protected:
    // Records the tween as the latest, targets it at this node and appends it to the chain.
    Engine::Tween Add(Engine::Tween created);
    // The component a tween needs; fails with a message naming it when the object lacks it.
    template <class T>
    T& Require(std::string_view operation) const {
        if (T* c = GetComponent<T>()) return *c;
        throw std::runtime_error(std::string(operation) + ": " + Object().Name() + " has no " +
                                 Engine::ComponentKinds::Of<T>().name);
    }

private:
    void Track(Engine::Sequence created);

    std::vector<Engine::Sequence> sequences;
    Engine::Tween tween;
    Engine::Sequence sequence;  // empty handle: no chain open
    bool chainOpen = false;
};

}  // namespace Tolvar::Entities
