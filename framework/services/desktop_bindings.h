#pragma once
// The desktop's platform bindings: what stands in for the phone's plug-ins and the publisher's
// kit on a desktop, each beside the service it binds. The framework's start-up runs
// Bindings() at the registration stage (one line per binding in the framework's lists); a
// phone build lists its own instead.
//
//   service         desktop binding                         a phone binding instead
//   Vibration       SDL haptic rumble (none: nothing)       the vibration plug-in
//   Alert           the overlay dialog                      the alert plug-in
//   Internal        build number, store page address        the internal plug-in
//   Media           the browser (display runs only)         the media plug-in
//   Notifications   kept in the preference store            the notifications plug-in
//   Share           files in the data folder + OnShare      the share plug-in
//   Interstitial,   house advert cards                      the publisher kit's networks
//   Incentivized
//   Permissions     first-run consent dialog, stored        the kit's consent dialog
//   Publisher       the rate dialog                         the kit's rate prompt
//   (remote         a JSON file or http(s) address,         the kit's remote configuration
//    parameters)    fetched with libcurl
// Not bound on a desktop (their unbound behaviour holds): Banner, Gyroscope, Music (always
// available), Media.ChangeIcon / OpenMail, the publisher's account getters.
#include <string>

namespace Tolvar::Desktop {

struct Options {
    bool adverts = true;           // false: no house adverts and no consent dialog
    std::string remoteParameters;  // a file or http(s) address; empty: the settings' address
};

// Before the start-up: the executable's choices.
void Configure(const Options& options);
const Options& CurrentOptions();

// The executable's command line: "--no-adverts" and "--remote-parameters ADDRESS".
enum class OptionResult { NotOurs, Taken, MissingValue };
OptionResult ParseOption(int argc, char** argv, int& index, Options& options);
const char* OptionsUsage();

void BindVibration();
void BindAlert();
void BindInternal();
void BindMedia();
void BindNotifications();
void BindShare();
void BindAdverts();
void BindPrivacy();
void BindPublisher();
void BindRemoteParameters();

}  // namespace Tolvar::Desktop
