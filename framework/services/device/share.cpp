/*
 * Runs each share through the same gate and hands text or a picture to the platform. Begin()
 * subscribes the reply handlers, checks the network and remembers the callback; picture shares
 * then write the file, and only after that is a slot called. The reply comes back through the
 * share events, whose handlers pass it to the single remembered callback. That callback is shared
 * by all the methods, so overlapping shares are not told apart.
 */
#include "framework/services/device/share.h"

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/director/init_once.h"
#include "framework/events/events.h"
#include "framework/helpers/converter.h"
#include "framework/services/device/internal.h"
#include "framework/services/device/internet.h"

namespace Tolvar {

namespace {

// Keeps repeated shares from subscribing the handlers again, which would call the callback several
// times for one reply.
InitOnce once;
Share::ShareDelegate remembered;

// The platform's line separator.
constexpr const char* lineBreak = "\n";

// The callback is optional: a share started without one leaves this empty, and the result is
// dropped.
void Reply(Share::Result result) {
    if (remembered)
        remembered(result);
}
void OnSucceed() {
    Reply(Share::Result::Succeed);
}
void OnFailed() {
    Reply(Share::Result::Failed);
}
void OnCancelled() {
    Reply(Share::Result::Cancelled);
}

// Steps 1 and 2: false (after telling the callback) when there is no network.
bool Begin(const Share::ShareDelegate& callback) {
    // Must come before the slot call, or a reply could arrive with no handler subscribed.
    Share::Initialize();
    // Only 0 stops the share; 1 and 2 both pass. The new callback is called directly because it is
    // not remembered yet, so an earlier share still waiting for its reply keeps its own.
    if (Internet::GetReachability() == 0) {
        if (callback)
            callback(Share::Result::Failed);
        return false;
    }
    remembered = callback;
    return true;
}

// Step 3.
bool SavePicture(const std::string& texturePath) {
    // Needs Begin() to have run, since a failure is reported through the remembered callback. The
    // ShareFailed event is not raised for it, so other subscribers to that event hear nothing.
    const std::string path = Share::PicturePath();
    try {
        const std::vector<uint8_t> png = Converter::ConvertTexture2Bitmap(texturePath);
        // An output stream creates the file but not its folder. A failure here throws and ends in
        // the same handler as a failed conversion.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The file name is fixed, so each picture replaces the one before.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!file)
            throw std::runtime_error("could not write " + path);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Share: the picture of texture \"", texturePath, "\" was not shared: ", e.what());
        Reply(Share::Result::Failed);
        return false;
    }
}

// The text "Hi" becomes "Hi", a line break and the link; with no link bound, the result ends in
// the line break.
std::string WithLink(const std::string& text) {
    return text + lineBreak + Internal::GetStoreLink();
}

}  // namespace

void Share::Initialize() {
    once.Run([] {
        Events::ShareSucceed += &OnSucceed;
        Events::ShareFailed += &OnFailed;
        Events::ShareCancelled += &OnCancelled;
    });
}

std::string Share::PicturePath() {
    return (std::filesystem::path(Engine::Application::PersistentDataPath()) / pictureFileName).string();
}

void Share::ShareText(Text text, ShareDelegate callback) {
    if (Begin(callback))
        shareText(text);
}

void Share::ShareTextWithLink(Text text, ShareDelegate callback) {
    if (Begin(callback))
        shareText(WithLink(text));
}

void Share::ShareLink(ShareDelegate callback) {
    if (Begin(callback))
        shareText(Internal::GetStoreLink());
}

void Share::ShareTexture(ShareDelegate callback) {
    ShareTexture(defaultTexturePath, std::move(callback));
}

void Share::ShareTexture(Text texturePath, ShareDelegate callback) {
    // The order of the two conditions matters: without a network the right side is not evaluated,
    // so no file is touched. This slot gets the bare file name, while sharePictureWithText gets
    // the full path.
    if (Begin(callback) && SavePicture(texturePath))
        sharePicture(pictureFileName);
}

void Share::ShareTextureWithText(Text text, Text texturePath, ShareDelegate callback) {
    if (Begin(callback) && SavePicture(texturePath))
        sharePictureWithText(text, PicturePath());
}

void Share::ShareTextureWithTextAndLink(Text text, ShareDelegate callback) {
    ShareTextureWithTextAndLink(text, defaultTexturePath, std::move(callback));
}

void Share::ShareTextureWithTextAndLink(Text text, Text texturePath, ShareDelegate callback) {
    if (Begin(callback) && SavePicture(texturePath))
        sharePictureWithText(WithLink(text), PicturePath());
}

void Share::ShareTextureWithLink(Text texturePath, ShareDelegate callback) {
    if (Begin(callback) && SavePicture(texturePath))
        sharePictureWithText(Internal::GetStoreLink(), PicturePath());
}

void Share::ResetForTests() {
    // Unsubscribes only what Initialize() subscribed; the fresh guard below lets the next share
    // subscribe again.
    if (once.Done()) {
        Events::ShareSucceed -= &OnSucceed;
        Events::ShareFailed -= &OnFailed;
        Events::ShareCancelled -= &OnCancelled;
    }
    once = InitOnce{};
    remembered = nullptr;
    shareText.Clear();
    sharePicture.Clear();
    sharePictureWithText.Clear();
}

}  // namespace Tolvar
