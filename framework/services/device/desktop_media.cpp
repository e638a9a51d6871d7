// Store pages and links on a desktop: the browser, through the platform's URL opener (which
// opens nothing in headless and offscreen runs). Social pages come from the settings' address
// patterns; the account goes in percent-encoded, so it cannot change the address's shape.
#include <string>

#include "engine/platform/url_opener.h"
#include "framework/helpers/extensions.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/internal.h"
#include "framework/services/device/media.h"
#include "framework/services/services_settings.h"

namespace Tolvar::Desktop {

namespace {

using Text = const std::string&;

void OpenPage(const std::string& address) {
    if (!address.empty())
        Engine::UrlOpener::Open(address);
}

void OpenAccount(const std::string& pattern, const std::string& account) {
    if (account.empty())
        return;
    std::string address = pattern;
    const size_t at = address.find("{0}");
    if (at == std::string::npos)
        return;
    address.replace(at, 3, EscapeQueryComponent(account));
    OpenPage(address);
}

const Settings::Services::Web& Web() {
    return Settings::Services::Current().web;
}

}  // namespace

void BindMedia() {
    auto storePage = [](Text, Text bundle) { OpenPage(Internal::StorePageOf(bundle)); };
    Media::openReview += storePage;
    Media::openStore += storePage;
    Media::openApplication += storePage;
    Media::openTwitter += [](Text, Text name) { OpenAccount(Web().twitter, name); };
    Media::openFacebook += [](Text id) { OpenAccount(Web().facebook, id); };
    Media::openInstagram += [](Text id) { OpenAccount(Web().instagram, id); };
    Media::openYoutube += [](Text id) { OpenAccount(Web().youtube, id); };
    Media::openLink += [](Text link) { OpenPage(link); };
}

}  // namespace Tolvar::Desktop
