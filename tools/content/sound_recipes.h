#pragma once
// Sound effect and music recipes. Each reads its own fields; the caller reports unread ones.
#include "tools/content/audio_synth.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

const std::vector<std::string>& EffectKinds();
Samples SynthesizeEffect(const std::string& kind, SourceFields& f);
// Kinds made to loop seamlessly (engine, horn, siren, gravel, jet): their ends are left as they are.
bool IsLoopKind(const std::string& kind);
// A loop of whole bars: chords, bass, melody and light drums; tails wrap to the start so the
// loop point is seamless.
Samples SynthesizeMusic(SourceFields& f);

}  // namespace Tolvar::Tools
