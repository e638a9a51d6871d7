/*
 * Reports two asset events, destruction and the first pin, to function-and-context pairs held in
 * two fixed tables. The static add and remove calls edit a table; the destructor and Pin walk one,
 * calling each entry in turn.
 */
#include "engine/core/asset.h"

#include "engine/core/log.h"

namespace Engine {

namespace {
// Fixed tables: assets die in every frame that destroys anything, so telling the listeners must
// not allocate or lock.
struct Entry {
    Asset::Listener function = nullptr;
    void* context = nullptr;
};
constexpr int MaxListeners = 8;
struct Table {
    Entry entries[MaxListeners];
    int count = 0;
    const char* what;

    void Add(Asset::Listener function, void* context) {
        for (int i = 0; i < count; ++i)
            if (entries[i].function == function && entries[i].context == context)
                return;
        // A ninth distinct pair is logged and dropped; the eight already present keep working.
        if (count == MaxListeners) {
            Log::Error("asset ", what, " listeners: all ", MaxListeners, " slots are taken");
            return;
        }
        entries[count++] = {function, context};
    }
    void Remove(Asset::Listener function, void* context) {
        for (int i = 0; i < count; ++i)
            if (entries[i].function == function && entries[i].context == context) {
                // The last entry fills the gap, so removal is cheap but does not keep the calling
                // order.
                entries[i] = entries[--count];
                return;
            }
    }
    void Tell(const Asset& asset) const {
        for (int i = 0; i < count; ++i) entries[i].function(asset, entries[i].context);
    }
};
Table releaseListeners{{}, 0, "release"};
Table pinListeners{{}, 0, "pin"};
}  // namespace

// Derived parts are already destroyed here, so a listener may use only the asset's address and the
// members of Asset itself.
Asset::~Asset() {
    releaseListeners.Tell(*this);
}

void Asset::Pin() const {
    // Only the step from 0 to 1 is reported; an asset unpinned to 0 and pinned again is reported
    // again.
    if (pins++ == 0)
        pinListeners.Tell(*this);
}

void Asset::AddReleaseListener(Listener function, void* context) {
    releaseListeners.Add(function, context);
}
void Asset::RemoveReleaseListener(Listener function, void* context) {
    releaseListeners.Remove(function, context);
}
void Asset::AddPinListener(Listener function, void* context) {
    pinListeners.Add(function, context);
}
void Asset::RemovePinListener(Listener function, void* context) {
    pinListeners.Remove(function, context);
}

}  // namespace Engine
