/*
 * Keeps one list of enabled listeners for the whole process, so that disabling the newest hands
 * the role back to the one enabled before it.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
// Enabled listeners, most recent last.
std::vector<AudioListener*>& EnabledListeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
}  // namespace

AudioListener* AudioListener::Current() { return EnabledListeners().empty() ? nullptr : EnabledListeners().back(); }

void AudioListener::OnEnable() {
    auto& list = EnabledListeners();
    // Removing first keeps a single entry per listener and moves a re-enabled one to the end.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void AudioListener::OnDisable() {
    auto& list = EnabledListeners();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace Engine
