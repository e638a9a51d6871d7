#pragma once
// Sharing text, the store link and a picture through the platform's share sheet.
//  1. Without a network (Internet reachability 0) the callback gets Failed and nothing else
//     happens: no picture is written, no binding is called.
//  2. The callback is remembered, one at a time: a later share replaces it (both replies of two
//     overlapping shares reach the second callback). It is kept after use.
//  3. A picture share first writes the texture resource (default "share") as PNG to
//     "share.picture.png" in the application's data folder; a texture that cannot be converted
//     or written is logged and reported as Failed.
//  4. The binding is called; the reply arrives later as the native message OnShare, whose
//     events (ShareSucceed, ShareFailed, ShareCancelled) call the callback with the result.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Share {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
    using ShareDelegate = std::function<void(Result)>;

    static constexpr const char* pictureFileName = "share.picture.png";
    static constexpr const char* defaultTexturePath = "share";

    using Text = const std::string&;
    static inline ActionSlot<void(Text text)> shareText;
    static inline ActionSlot<void(Text pictureFileName)> sharePicture;
    static inline ActionSlot<void(Text text, Text picturePath)> sharePictureWithText;

    // Subscribes the three share events (once).
    static void Initialize();

    static void ShareText(Text text, ShareDelegate callback = {});
    static void ShareTextWithLink(Text text, ShareDelegate callback = {});
    static void ShareLink(ShareDelegate callback = {});
    static void ShareTexture(ShareDelegate callback = {});
    static void ShareTexture(Text texturePath, ShareDelegate callback);
    static void ShareTextureWithText(Text text, Text texturePath, ShareDelegate callback = {});
    static void ShareTextureWithTextAndLink(Text text, ShareDelegate callback = {});
    static void ShareTextureWithTextAndLink(Text text, Text texturePath, ShareDelegate callback);
    static void ShareTextureWithLink(Text texturePath, ShareDelegate callback = {});

    // The data folder's "share.picture.png".
    static std::string PicturePath();

    static void ResetForTests();
};

}  // namespace Tolvar
