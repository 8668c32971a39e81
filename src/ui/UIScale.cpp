/*
 * Saves pictures of the screen as PNG files, along two routes that end in one shared write helper.
 * The per-frame update acts only on a frame where the key goes down, and defers naming, folder
 * creation and capture to the end of that frame. The direct call captures its rectangle at once,
 * replaces one fixed file and hands the texture back to its caller.
 */
#include "ui/UIScale.h"

#include <filesystem>

#include "boot/Config.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/EventSystem.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

using farsail::engine::Log;

namespace {

// Pads values from 0 to 99: 7 gives "07", 12 stays "12".
std::string TwoDigits(int v) {
    return (v < 10 ? "0" : "") + farsail::Format(v);
}

// A failed write is only logged, so ScreenShot still returns its texture when nothing reached the
// disk.
void Save(const std::string& file, const farsail::engine::Texture2D& shot) {
    if (farsail::Result<void> written = farsail::WriteFileAtomic(file, shot.EncodeToPNG()); !written) {
        Log::Error("截图保存失败:" + written.error());
    }
}

}  // namespace

std::string UIScale::CaptureFileName() {
    const farsail::DateTime now = TimeTool::SerUtcTime();
    const std::string stem = Config::ScreenShotPath() + "/" + farsail::Format(now.Year()) + "-" +
                             TwoDigits(now.Month()) + "-" + TwoDigits(now.Day()) + "_" +
                             TwoDigits(now.Hour()) + "-" + TwoDigits(now.Minute()) + "-" +
                             TwoDigits(now.Second());
    std::string file = stem + ".png";
    std::error_code ignored;
    // The bare name is tried first, then "_2", "_3" and so on. With the error_code overload a
    // failed check counts as "does not exist", so an unreadable folder ends the loop instead of
    // throwing.
    for (int n = 2; std::filesystem::exists(file, ignored); ++n) {
        file = stem + "_" + farsail::Format(n) + ".png";
    }
    return file;
}

void UIScale::OnUpdate() {
    if (!farsail::engine::ui::input::GetKeyDown("a")) {
        return;
    }
    // The frame is captured once it has been drawn.
    MonoTool::Instance().WaitEndFrame([] {
        const std::string file = CaptureFileName();
        std::error_code ignored;
        // The error is dropped here because a folder that could not be made shows up as a failed
        // write in Save.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        farsail::engine::Rect screen{0, 0, static_cast<float>(farsail::engine::FrameBuffer::Width()),
                                     static_cast<float>(farsail::engine::FrameBuffer::Height())};
        if (farsail::engine::Texture2D* shot = farsail::engine::CaptureScreenRect(screen)) {
            Save(file, *shot);
        }
    });
}

farsail::engine::Texture2D* UIScale::ScreenShot(farsail::engine::ui::Camera* /*camera*/,
                                                farsail::engine::Rect rect) {
    farsail::engine::Texture2D* shot = farsail::engine::CaptureScreenRect(rect);
    // Without a capture the previous screenshot.png stays untouched.
    if (shot == nullptr) {
        return nullptr;
    }
    const std::string folder = farsail::engine::Engine::Get().App().dataPath + "/Resources";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    Save(folder + "/screenshot.png", *shot);
    return shot;
}
