#pragma once
// The path by which the platform's replies reach the "events" receiver: a method name
// ("OnShare") and one string whose fields are separated by '|'. Post() may be called from any
// thread; messages wait in a queue and are delivered on the main thread at the next Update
// (or by Deliver()), in the order posted, once the receiver object exists.
//
// Delivery checks each message's shape first. A known kind with missing or extra fields
// ("Showed" without its flag, "Succeed|x" for a share) is logged and dropped, an unknown method
// is logged and dropped, and a failure raised while the message is handled (a bad flag text, a
// failing subscriber) is logged: no message from outside can stop the game.
#include <string>
#include <string_view>

namespace Tolvar {

class Events;

class NativeMessages {
public:
    // Subscribes the delivery to Update, and at ApplicationLoaded hands the package identifier
    // (Internal.GetPackageName) to the receiver for trimming product ids (once).
    static void Initialize();
    // Thread-safe.
    static void Post(std::string method, std::string payload);
    // Delivers every queued message to the receiver of the current scene; returns how many
    // were handed on. Messages wait while there is no receiver yet.
    static int Deliver();
    // Checks the shape and calls the receiver's handler; false when the message was dropped
    // or its handling failed. Never throws.
    static bool Dispatch(Events& receiver, std::string_view method, const std::string& payload);
    static size_t Queued();

    static void ResetForTests();
};

}  // namespace Tolvar
