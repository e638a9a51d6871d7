#pragma once
// The framework event registry, and the "events" receiver of the native plug-ins' messages
// (one instance on the object named "events" turns their strings into event calls).
#include <span>
#include <string>
#include <string_view>

#include "framework/entities/base.h"
#include "framework/events/framework_event_list.h"
#include "framework/events/registry_macros.h"

namespace Tolvar {

class Events : public Entities::Base {
public:
    static constexpr std::string_view instanceName = "events";

    TOLVAR_FRAMEWORK_EVENTS(TOLVAR_DECLARE_EVENT)

    // Every framework member, in declaration order.
    static std::span<IEvent* const> Members();
    // A framework member by name; nullptr when there is none.
    static IEvent* Find(std::string_view name);

    // PreReset, then Reset, then PostReset; the only place the three are called.
    static void RequestReset();

    // The application's package identifier; "<identifier>." is cut from product ids.
    static void SetPackageIdentifier(std::string identifier);
    static const std::string& PackageIdentifier();

    // Native plug-in messages: one string, fields separated by '|'.
    void OnNotifications(const std::string& parameters);
    void OnPrivacy(const std::string& parameters);
    void OnPromotion(const std::string& parameters);
    void OnPurchase(const std::string& parameters);
    void OnRestore(const std::string& parameters);
    void OnShare(const std::string& parameter);
    // The delivery channel: a method name and its payload. Unknown methods are ignored;
    // returns whether the method was one of the handlers above.
    bool ReceiveMessage(std::string_view method, const std::string& payload);

    // Removes every "<package identifier>." from a product id.
    static std::string TrimProductId(std::string_view productId);
};

}  // namespace Tolvar
