/*
 * Keeps the start options in one static object and hands them to the advert, consent and remote
 * parameter services, while ParseOption only fills the caller's Options, which take effect once
 * passed to Configure.
 */
#include "framework/services/desktop_bindings.h"

#include <cstdio>
#include <string_view>

#include "framework/services/adverts/desktop_adverts.h"
#include "framework/services/publisher/desktop_privacy.h"
#include "framework/services/publisher/desktop_remote_parameters.h"

namespace Tolvar::Desktop {

namespace {
Options& Current() {
    static Options options;
    return options;
}
}  // namespace

void Configure(const Options& options) {
    Current() = options;
    HouseAdverts::SetEnabled(options.adverts);
    PrivacyConsent::SetAsking(options.adverts);
    RemoteParametersFetch::SetAddressOverride(options.remoteParameters);
}

const Options& CurrentOptions() {
    return Current();
}

OptionResult ParseOption(int argc, char** argv, int& index, Options& options) {
    const std::string_view a = argv[index];
    if (a == "--no-adverts") {
        options.adverts = false;
        return OptionResult::Taken;
    }
    if (a == "--remote-parameters") {
        // Checked before argv is read past the option; on this path neither index nor options has
        // changed.
        if (index + 1 >= argc) {
            std::fprintf(stderr, "--remote-parameters needs a file or an http(s) address\n");
            return OptionResult::MissingValue;
        }
        // Index is left on the value, not after it: with the option at 3 and its value at 4 it
        // ends at 4, so a caller that then steps by one continues at 5.
        options.remoteParameters = argv[++index];
        return OptionResult::Taken;
    }
    return OptionResult::NotOurs;
}

const char* OptionsUsage() {
    return "  --no-adverts            no house adverts and no privacy consent dialog\n"
           "  --remote-parameters A   remote parameters from a JSON file or an http(s) address\n";
}

void BindAdverts() {
    HouseAdverts::Bind();
}

}  // namespace Tolvar::Desktop
