// Tweener's audio source tweens.
#include "engine/audio/audio_source.h"
#include "framework/entities/tweener.h"

namespace Tolvar::Entities {

using Engine::Tween;
using Engine::Tweens;

// The component is looked up when the method is called, and the string passed to Require is this
// method's own name.
Tween Tweener::Pitch(float time, float pitch) { return Pitch(Require<Engine::AudioSource>("Pitch"), time, pitch); }

Tween Tweener::Pitch(Engine::AudioSource& source, float time, float pitch) {
    auto* s = &source;
    // Both lambdas hold a raw pointer, so the source has to outlive the tween. To takes the target
    // before the duration, the reverse of this method's parameters.
    return Add(Tweens::To([s] { return s->Pitch(); }, [s](float v) { s->SetPitch(v); }, pitch, time));
}

Tween Tweener::Volume(float time, float volume) {
    return Volume(Require<Engine::AudioSource>("Volume"), time, volume);
}

Tween Tweener::Volume(Engine::AudioSource& source, float time, float volume) {
    auto* s = &source;
    // Same scheme as Pitch: the getter supplies the current volume and the setter writes each step
    // through SetVolume.
    return Add(Tweens::To([s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, volume, time));
}

}  // namespace Tolvar::Entities
