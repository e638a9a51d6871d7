// The publisher's rate prompt on a desktop: a dialog offering the store page. Its showing and
// hiding come back as the kit's would, through the native message OnPromotion.
#include "engine/platform/url_opener.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/internal.h"
#include "framework/services/publisher/publisher.h"

namespace Tolvar::Desktop {

void BindPublisher() {
    NativeMessages::Initialize();
    Publisher::enableAggressivePromotion += [] {
        NativeMessages::Post("OnPromotion", "Showed|True");
        Dialog::Show("Enjoying the ride?",
                     "Tell other drivers what you think: rate the game on its store page.", {"Rate", "Later"},
                     [](int button) {
                         if (button == 0) {
                             const std::string page = Internal::GetStoreLink();
                             if (!page.empty())
                                 Engine::UrlOpener::Open(page);
                         }
                         NativeMessages::Post("OnPromotion", "Hidden");
                     });
    };
}

}  // namespace Tolvar::Desktop
