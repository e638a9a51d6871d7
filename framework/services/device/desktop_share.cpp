// Sharing on a desktop: the shared text goes to "share.text.txt" beside the picture the Share
// service wrote ("share.picture.png" in the data folder), and the reply comes back as the
// platform's would, through the native message OnShare: Succeed when the files are there,
// Failed when they could not be written or the picture is missing.
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/share.h"

namespace Tolvar::Desktop {

namespace {

namespace fs = std::filesystem;

bool WriteText(const std::string& text) {
    const fs::path path = fs::path(Engine::Application::PersistentDataPath()) / "share.text.txt";
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (file)
        return true;
    Engine::Log::Error("share: could not write ", path.string());
    return false;
}

bool PictureThere(const fs::path& path) {
    if (fs::is_regular_file(path))
        return true;
    Engine::Log::Error("share: the picture ", path.string(), " is missing");
    return false;
}

void Reply(bool ok) {
    NativeMessages::Post("OnShare", ok ? "Succeed" : "Failed");
}

}  // namespace

void BindShare() {
    NativeMessages::Initialize();
    Share::Initialize();
    Share::shareText += [](const std::string& text) { Reply(WriteText(text)); };
    Share::sharePicture += [](const std::string& fileName) {
        Reply(PictureThere(fs::path(Engine::Application::PersistentDataPath()) / fileName));
    };
    Share::sharePictureWithText += [](const std::string& text, const std::string& path) {
        const bool picture = PictureThere(path);
        Reply(WriteText(text) && picture);
    };
}

}  // namespace Tolvar::Desktop
