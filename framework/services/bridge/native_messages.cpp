/*
 * Carries platform replies from the thread that posts them to the Events component of the current
 * scene. Post appends to a queue guarded by a mutex; the Update handler calls Deliver, which takes
 * the whole queue as one batch and passes each entry to Dispatch, where a table of field counts is
 * consulted before the receiver sees it. The queue, its mutex and the subscribe-once flag share
 * one static object. Post works before Initialize, but messages then wait until that has
 * subscribed the handler or Deliver is called directly.
 */
#include "framework/services/bridge/native_messages.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/director/init_once.h"
#include "framework/events/events.h"
#include "framework/services/device/internal.h"

namespace Tolvar {

namespace {

struct Message {
    std::string method;
    std::string payload;
};

struct Queue {
    std::mutex mutex;
    std::vector<Message> messages;
    InitOnce once;
};

// The static is built on the first call, and C++ guards that step against races, so a Post from
// any thread may be the first use.
Queue& Q() {
    static Queue queue;
    return queue;
}

// The kinds each method knows and how many '|' fields each carries.
struct Shape {
    std::string_view kind;
    size_t fields;
};
struct MethodShapes {
    std::string_view method;
    // OnPurchase fills all five entries, so a sixth kind for one method needs a larger array.
    Shape shapes[5];  // unused entries have an empty kind
};

const MethodShapes* FindMethod(std::string_view method) {
    static const MethodShapes methods[] = {
        {"OnNotifications", {{"Accepted", 1}, {"Rejected", 1}}},
        {"OnPrivacy", {{"Accepted", 1}, {"Rejected", 1}}},
        {"OnPromotion", {{"Showed", 2}, {"Hidden", 1}, {"Failed", 1}}},
        {"OnPurchase",
         {{"Succeed", 1},
          {"Failed", 1},
          {"Cancelled", 1},
          {"InvalidProductReceived", 2},
          {"ValidProductReceived", 4}}},
        {"OnRestore", {{"Succeed", 2}, {"Failed", 1}}},
        // A share reply is compared whole, so "Succeed|x" must not pass as "Succeed".
        {"OnShare", {{"Succeed", 1}, {"Failed", 1}, {"Cancelled", 1}}},
    };
    for (const MethodShapes& m : methods)
        if (m.method == method)
            return &m;
    return nullptr;
}

// Separators plus one, so empty fields count too: "" has 1 field, "Showed|1" has 2 and "a||b" has
// 3.
size_t FieldCount(std::string_view payload) {
    return static_cast<size_t>(std::count(payload.begin(), payload.end(), '|')) + 1;
}

// Without a separator find gives npos, and substr then returns the whole payload as the kind.
std::string_view FieldZero(std::string_view payload) {
    return payload.substr(0, payload.find('|'));
}

// Looked up afresh for each delivery because the current scene may have changed. A missing scene,
// object or component all give nullptr, which Deliver treats as "not yet".
Events* Receiver() {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene)
        return nullptr;
    Engine::SceneObject* object = scene->Find(Events::instanceName);
    return object ? object->GetComponent<Events>() : nullptr;
}

void OnUpdate() {
    NativeMessages::Deliver();
}

// Product ids in purchase replies lose "<package>."; the package is known once settings are.
void OnApplicationLoaded() {
    Events::SetPackageIdentifier(Internal::GetPackageName());
}

}  // namespace

void NativeMessages::Initialize() {
    Q().once.Run([] {
        Events::Update += &OnUpdate;
        Events::ApplicationLoaded += &OnApplicationLoaded;
    });
}

void NativeMessages::Post(std::string method, std::string payload) {
    std::lock_guard lock(Q().mutex);
    Q().messages.push_back({std::move(method), std::move(payload)});
}

int NativeMessages::Deliver() {
    // Nearly every frame has nothing to deliver: look for the receiver (a walk of the scene) only
    // when something waits. Without a receiver the messages stay queued.
    {
        // This lock ends before the scene is searched, so posting threads are not held up by the
        // walk.
        std::lock_guard lock(Q().mutex);
        if (Q().messages.empty())
            return 0;
    }
    Events* receiver = Receiver();
    if (!receiver)
        return 0;
    std::vector<Message> batch;
    {
        std::lock_guard lock(Q().mutex);
        // The swap empties the queue under the lock, and the handlers run after it is released.
        // The mutex is not recursive, so a handler that calls Post would lock up if it were still
        // held.
        batch.swap(Q().messages);
    }
    // Messages posted while these are handled wait for the next delivery.
    int delivered = 0;
    // A message that is dropped or fails is not queued again; it is only left out of the count.
    for (const Message& m : batch)
        if (Dispatch(*receiver, m.method, m.payload))
            ++delivered;
    return delivered;
}

bool NativeMessages::Dispatch(Events& receiver, std::string_view method, const std::string& payload) {
    const MethodShapes* known = FindMethod(method);
    if (!known) {
        Engine::Log::Warning("native message ", method, "(\"", payload, "\"): no such method; ignored");
        return false;
    }
    const std::string_view kind = FieldZero(payload);
    const size_t count = FieldCount(payload);
    for (const Shape& shape : known->shapes) {
        // Only a known kind with the wrong count is stopped: "Succeed|x" for OnShare has kind
        // "Succeed" and 2 fields against 1. A kind that is not in the table, or an empty payload,
        // matches no entry and goes on to the receiver.
        if (shape.kind.empty() || kind != shape.kind || count == shape.fields)
            continue;
        Engine::Log::Warning("native message ", method, "(\"", payload, "\"): \"", shape.kind, "\" carries ",
                             shape.fields, shape.fields == 1 ? " field" : " fields", ", this one ", count,
                             "; ignored");
        return false;
    }
    try {
        receiver.ReceiveMessage(method, payload);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("native message ", method, "(\"", payload, "\") failed: ", e.what());
    } catch (...) {
        Engine::Log::Error("native message ", method, "(\"", payload, "\") failed");
    }
    return false;
}

size_t NativeMessages::Queued() {
    std::lock_guard lock(Q().mutex);
    return Q().messages.size();
}

void NativeMessages::ResetForTests() {
    // Unsubscribes only if Initialize has subscribed; the fresh flag below lets a later Initialize
    // subscribe again.
    if (Q().once.Done()) {
        Events::Update -= &OnUpdate;
        Events::ApplicationLoaded -= &OnApplicationLoaded;
    }
    std::lock_guard lock(Q().mutex);
    Q().messages.clear();
    Q().once = InitOnce{};
}

}  // namespace Tolvar
