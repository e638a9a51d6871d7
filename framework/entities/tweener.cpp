/*
 * Builds animation chains for a node and keeps their handles for later control. A tween method
 * wraps a getter and setter of one property, and Add targets the tween at this node and appends it
 * to the open sequence, which GetSequence creates on demand. Sequence() ends the chain, so the
 * next step starts a new one. Callbacks hold raw component pointers, which is why the destructor
 * kills what still targets the node.
 */
#include "framework/entities/tweener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Tolvar::Entities {

using Engine::Quaternion;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The layer index is looked up once and kept for the whole run. A negative index matches no
// object, so a project without that layer gets false here.
bool IsUiLayer(const Engine::SceneObject& object) {
    static const int ui = Engine::Layers::NameToLayer("UI");
    return ui >= 0 && object.Layer() == ui;
}

}  // namespace

// The latest tween counts as well as the list, because StopTweens empties the list but leaves that
// handle set, and a sequence it spared still targets this node.
Tweener::~Tweener() {
    // Tweens hold pointers into this object; none may outlive it.
    if (!sequences.empty() || tween) Tweens::KillByTarget(this);
}

void Tweener::Track(Engine::Sequence created) {
    // Sequences that completed and were killed by the library leave dead handles; drop them so a
    // node that animates forever keeps a short list (and allocates nothing once warm).
    std::erase_if(sequences, [](const Engine::Sequence& s) { return !s.IsActive(); });
    sequences.push_back(created);
}

// Replaces the chain under construction even when one is open. The earlier sequence stays in the
// list, but later steps go to the new one.
Engine::Sequence Tweener::CreateSequence() {
    sequence = Tweens::CreateSequence();
    sequence.SetTarget(this);
    chainOpen = true;
    Track(sequence);
    return sequence;
}

Engine::Sequence Tweener::GetSequence() {
    if (!chainOpen) CreateSequence();
    return sequence;
}

// The caller's tween calls run while the argument list is evaluated, so they have already been
// appended when this body starts. Called with no open chain, it creates, closes and returns an
// empty sequence.
Engine::Sequence Tweener::Sequence(std::initializer_list<Tween>) {
    Engine::Sequence closed = GetSequence();
    if (IsUiLayer(Object())) closed.SetUpdate(true);
    sequence = Engine::Sequence();
    chainOpen = false;
    return closed;
}

// The handle is taken by value, so it stays usable after its list entry is erased. The search
// comes after Kill because kill callbacks may change the list, and an iterator found earlier could
// be invalid. If the target is the open chain, the chain is closed too, so that later steps are
// not appended to a killed sequence.
void Tweener::DestroySequence(Engine::Sequence target, bool complete) {
    target.Kill(complete);
    auto it = std::find(sequences.begin(), sequences.end(), target);
    if (it != sequences.end()) sequences.erase(it);
    if (chainOpen && sequence == target) {
        sequence = Engine::Sequence();
        chainOpen = false;
    }
}

void Tweener::StopTweens(bool reset, bool complete) {
    // Read before the loop, which removes entries as it goes and would leave the list empty by the
    // time of the check below.
    const bool hadAny = !sequences.empty();
    // Newest first; kill callbacks may touch the list, so re-check the index every step.
    for (size_t i = sequences.size(); i-- > 0;) {
        if (i >= sequences.size()) continue;
        const Engine::Sequence s = sequences[i];
        if (!reset && s.StringId() == buttonAnimationName) continue;
        DestroySequence(s, complete);
    }
    // Also reaches tweens that target this node without being in a listed sequence.
    if (reset && hadAny) Tweens::KillByTarget(this, complete);
    sequences.clear();
    sequence = Engine::Sequence();
    chainOpen = false;
}

void Tweener::PauseTweens() {
    for (size_t i = sequences.size(); i-- > 0;) sequences[i].Pause();
}

void Tweener::ResumeTweens() {
    for (size_t i = sequences.size(); i-- > 0;) sequences[i].Play();
}

// Stops each active sequence with this name, not just the newest. The index is checked again on
// each pass because a kill callback may have shortened the list.
void Tweener::StopTween(std::string_view name, bool complete) {
    for (size_t i = sequences.size(); i-- > 0;) {
        if (i >= sequences.size()) continue;
        const Engine::Sequence s = sequences[i];
        if (s.IsActive() && s.StringId() == name) DestroySequence(s, complete);
    }
}

// Searches from the back, where Track puts new sequences. A paused sequence is not found, so
// SetTweenSpeed has no effect on it.
Engine::Sequence Tweener::GetTween(std::string_view name) const {
    for (size_t i = sequences.size(); i-- > 0;)
        if (sequences[i].IsPlaying() && sequences[i].StringId() == name) return sequences[i];
    return {};
}

void Tweener::SetTweenSpeed(std::string_view name, float speed) {
    if (Engine::Sequence s = GetTween(name)) s.SetTimeScale(speed);
}

// Unlike the lookup by name, this also covers paused sequences and the chain still under
// construction.
void Tweener::SetTweensSpeed(float speed) {
    for (Engine::Sequence& s : sequences) s.SetTimeScale(speed);
}

// Steps.

Engine::Sequence Tweener::Delay(float time) {
    Engine::Sequence s = GetSequence();
    s.AppendInterval(time);
    return s;
}

Engine::Sequence Tweener::Delay(float time, Engine::TweenCallback callback) {
    Engine::Sequence s = GetSequence();
    s.AppendInterval(time);
    s.AppendCallback(std::move(callback));
    return s;
}

Engine::Sequence Tweener::Delay(float min, float max) {
    // When max is not above min the pause is exactly min. With 1 and 3, a random value of 0.5
    // gives a pause of about 2 seconds.
    const float time = max > min ? min + (max - min) * (Engine::Random::Value() * 0.99999994f) : min;
    return Delay(time);
}

// Appends the callback as a step at the current end of the chain, so steps added later come after
// it. Complete and Kill instead attach a handler to the sequence as a whole, wherever in the chain
// they are called.
Engine::Sequence Tweener::Finish(Engine::TweenCallback callback) {
    Engine::Sequence s = GetSequence();
    s.AppendCallback(std::move(callback));
    return s;
}

Engine::Sequence Tweener::Complete(Engine::TweenCallback callback) {
    Engine::Sequence s = GetSequence();
    s.OnComplete(std::move(callback));
    return s;
}

Engine::Sequence Tweener::Kill(Engine::TweenCallback callback) {
    Engine::Sequence s = GetSequence();
    s.OnKill(std::move(callback));
    return s;
}

Engine::Sequence Tweener::Loops() { return Loops(-1, Engine::LoopType::Restart); }
Engine::Sequence Tweener::Loops(Engine::LoopType type) { return Loops(-1, type); }
// Applies to the whole open sequence, including steps appended after this call, not just to the
// steps before it.
Engine::Sequence Tweener::Loops(int count, Engine::LoopType type) {
    Engine::Sequence s = GetSequence();
    s.SetLoops(count, type);
    return s;
}

Engine::Sequence Tweener::Name(std::string_view name) {
    Engine::Sequence s = GetSequence();
    s.SetId(name);
    return s;
}

// Tweens.

Tween Tweener::Add(Tween created) {
    created.SetTarget(this);
    tween = created;
    GetSequence().Append(created);
    return created;
}

// On an interface rectangle, x and y are the anchored position and z is the local depth; on other
// nodes the position is in world space.
Tween Tweener::Move(float time, Vector3 position) {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        Engine::Transform* t = &GetTransform();
        return Add(Tweens::To(
            [rect, t] {
                const Vector2 a = rect->AnchoredPosition();
                return Vector3(a.x, a.y, t->LocalPosition().z);
            },
            [rect, t](Vector3 v) {
                // The anchored position is written first and the local position read afterwards,
                // so writing z carries the new x and y along. Reading it earlier would put the old
                // x and y back. The z write is skipped when the depth has not changed.
                rect->SetAnchoredPosition(Vector2(v.x, v.y));
                Vector3 local = t->LocalPosition();
                if (local.z != v.z) {
                    local.z = v.z;
                    t->SetLocalPosition(local);
                }
            },
            position, time));
    }
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, position, time));
}

// A rectangle takes the same path as Move, so both methods give the same result on interface
// nodes.
Tween Tweener::MoveLocal(float time, Vector3 position) {
    if (GetComponent<Engine::RectTransform>()) return Move(time, position);
    Engine::Transform* t = &GetTransform();
    return Add(
        Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, position, time));
}

// Works on the world position even for interface rectangles, so unlike Move its offset is not in
// anchored units.
Tween Tweener::MoveBy(float time, Vector3 offset) {
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::By([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, offset, time));
}

Tween Tweener::MoveLocalBy(float time, Vector3 offset) {
    Engine::Transform* t = &GetTransform();
    return Add(
        Tweens::By([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, offset, time));
}

// The flag picks which rotation is both read and written: relative to the parent when true, in
// world space when false.
Tween Tweener::Rotate(float time, Vector3 eulerAngles, bool localRotate) {
    Engine::Transform* t = &GetTransform();
    if (localRotate)
        return Add(Tweens::ToRotation([t] { return t->LocalRotation(); },
                                      [t](Quaternion q) { t->SetLocalRotation(q); }, eulerAngles, time));
    return Add(Tweens::ToRotation([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                                  eulerAngles, time));
}

Tween Tweener::Rotate(float time, const Quaternion& rotation) {
    Engine::Transform* t = &GetTransform();
    return Add(
        Tweens::To([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, rotation, time));
}

Tween Tweener::Rotate(float time, float rotation) {
    const Vector3 local = GetTransform().LocalEulerAngles();
    return Rotate(time, Vector3(local.x, local.y, rotation), false);
}

// Adds to the local Euler angles as plain vectors, not as a quaternion, and so works relative to
// the parent, unlike the quaternion overload of Rotate.
Tween Tweener::RotateBy(float time, Vector3 angles) {
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::By([t] { return t->LocalEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
                          angles, time));
}

Tween Tweener::Scale(float time, float x, float y, float z) {
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                          Vector3(x, y, z), time));
}

Tween Tweener::ScaleBy(float time, float x, float y, float z) {
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::By([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                          Vector3(x, y, z), time));
}

// Shakes the local position, so a moving parent still carries the node along. The vibrate count
// loses its fraction: 9.9 becomes 9.
Tween Tweener::Shake(float time, Vector3 strength, float vibrate, float randomness, bool fade) {
    Engine::Transform* t = &GetTransform();
    return Add(Tweens::Shake([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, time,
                             strength, static_cast<int>(vibrate), randomness, fade));
}

// Require throws before anything is appended, so a node without a rectangle leaves the chain as it
// was. The offset tweens below do the same.
Tween Tweener::Size(float time, float x, float y) {
    auto* rect = &Require<Engine::RectTransform>("Size");
    return Add(Tweens::To([rect] { return rect->SizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); },
                          Vector2(x, y), time));
}

// The start is read when this method is called, not when the step begins. If the offset is 10 now
// and an earlier step in the chain brings it to 50, this tween still starts from 10. The setter
// reads the other axis afresh each time, so changes made to it meanwhile are kept. The other three
// offset methods work the same way.
Tween Tweener::OffsetMaxX(float time, float value) {
    auto* rect = &Require<Engine::RectTransform>("OffsetMaxX");
    return Value(time, rect->OffsetMax().x, value, [rect](float v) {
        rect->SetOffsetMax(Vector2(v, rect->OffsetMax().y));
    });
}

Tween Tweener::OffsetMaxY(float time, float value) {
    auto* rect = &Require<Engine::RectTransform>("OffsetMaxY");
    return Value(time, rect->OffsetMax().y, value, [rect](float v) {
        rect->SetOffsetMax(Vector2(rect->OffsetMax().x, v));
    });
}

Tween Tweener::OffsetMinX(float time, float value) {
    auto* rect = &Require<Engine::RectTransform>("OffsetMinX");
    return Value(time, rect->OffsetMin().x, value, [rect](float v) {
        rect->SetOffsetMin(Vector2(v, rect->OffsetMin().y));
    });
}

Tween Tweener::OffsetMinY(float time, float value) {
    auto* rect = &Require<Engine::RectTransform>("OffsetMinY");
    return Value(time, rect->OffsetMin().y, value, [rect](float v) {
        rect->SetOffsetMin(Vector2(rect->OffsetMin().x, v));
    });
}

// The setter is moved into the tween and runs later, so whatever it captures must live until the
// tween ends or is killed. Stopping this node's tweens covers it too, as Add sets the target.
Tween Tweener::Value(float time, float start, float finish, Engine::TweenSetter<float> action) {
    return Add(Tweens::Value(start, finish, time, std::move(action)));
}

}  // namespace Tolvar::Entities
