// The installed application's facts on a desktop: the build number (the build info when the
// build carries one, else the number this binary was configured with) and the store page.
#include <string>

#include "framework/helpers/build.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/internal.h"

#ifndef TOLVAR_BUILD_NUMBER
#define TOLVAR_BUILD_NUMBER 0
#endif

namespace Tolvar::Desktop {

namespace {
std::string BuildNumber() {
    return std::to_string(Build::HasInfo() ? Build::GetInfo().number : TOLVAR_BUILD_NUMBER);
}
std::string StoreLink() {
    return Internal::StorePageOf(Internal::GetPackageName());
}
}  // namespace

void BindInternal() {
    Internal::build += &BuildNumber;
    Internal::storeLink += &StoreLink;
}

}  // namespace Tolvar::Desktop
