#pragma once
// Remote parameters on a desktop: fetched once the application has loaded from the address
// given by --remote-parameters, else by the services settings (remoteParameters.address): a
// JSON file, or an http or https address fetched with libcurl on a worker thread (TLS verified).
// The result is delivered on the main thread at an Update: RemoteParametersReceived with the
// "game_settings" object. Every fetch is bounded by the settings' time limit and size cap; on
// any failure (unreachable, slow, too large, not JSON, wrong shape, a member whose type does not
// fit the same-named field of the application settings) the reason is logged and
// nothing is raised, so the game goes on with the settings it has.
#include <string>

namespace Tolvar::Desktop {

class RemoteParametersFetch {
public:
    static void Bind();
    // The executable's choice; empty: the settings' address.
    static void SetAddressOverride(std::string address);
    static std::string Address();
    // Starts fetching (a second fetch while one is in flight is refused, logged).
    static void Start(const std::string& address);
    static bool InFlight();
    // Delivers a finished fetch (the Update handler; main thread only).
    static void Poll();

    static void OnApplicationLoaded();
    static void OnUpdate();
    static void OnApplicationFinished();
    static void ResetForTests();
};

}  // namespace Tolvar::Desktop
