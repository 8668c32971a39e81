/*
 * Fits cameras and canvas to the screen ratio, works out a side margin for a notch, and loads a
 * table of device values. Init measures through Measure, builds camRect, derives modifyX and ends
 * in FitCamera; ReSetScreen repeats the measuring and fitting with the pillarbox forced. The
 * results live in static fields, so SetModifyX, SetAdapta and SetBgContent give useful answers
 * only after a measurement. LoadConifgJson is independent of the screen state.
 */
#include "ui/widgets/ScreenTool.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <rapidjson/document.h>

#include "boot/Config.h"
#include "boot/GameRuningData.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Json.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberDigits.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/SceneMainData.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Rect;
using farsail::engine::ui::Axis;
using farsail::engine::ui::Camera;
using farsail::engine::ui::CanvasScaler;

namespace {

// The camera that draws the black bars keeps the whole screen.
constexpr const char* kBlackCamera = "blackcam";

// Scenes laid out for any ratio: the cross-server scene and the 5300 family.
bool KeepsWideViewport(int32_t scene) {
    return scene == 2003 || (scene >= 5300 && scene <= 5302);
}

// A file of at most maxBytes, read whole.
farsail::Result<std::string> ReadCapped(const std::filesystem::path& path, size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return farsail::Error{path.string() + ": " + ec.message()};
    }
    // The size is tested before the read, so an oversized file is refused without being loaded
    // into memory.
    if (size > maxBytes) {
        return farsail::Error{path.string() + ": " + farsail::Format(static_cast<uint64_t>(size)) +
                              " bytes, more than " + farsail::Format(static_cast<uint64_t>(maxBytes))};
    }
    return farsail::ReadFileBytes(path);
}

// One flat JSON object whose every value is a number.
farsail::Result<farsail::OrderedMap<std::string, float>> ParseAdapter(const std::string& text) {
    rapidjson::Document doc;
    // Success here is what allows GetObject below: the document is then known to be a JSON object
    // within the depth and byte limits.
    if (farsail::Result<void> parsed = farsail::ParseJsonObject(
            text, doc, farsail::limits::kMaxDeviceAdapterDepth, farsail::limits::kMaxDeviceAdapterBytes);
        !parsed) {
        return farsail::Error{parsed.error()};
    }
    farsail::OrderedMap<std::string, float> out;
    for (const auto& member : doc.GetObject()) {
        // Built with the explicit length, so a name containing a zero character is not cut short.
        std::string key(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.IsNumber()) {
            return farsail::Error{"value of \"" + key + "\" is not a number"};
        }
        // Narrowed as every float reader narrows: a number rounding past the largest float
        // is refused, one rounding to it ("3.40282347E+38") is that float.
        float value = 0;
        if (!farsail::number::NarrowToFloat(member.value.GetDouble(), value)) {
            return farsail::Error{"value of \"" + key + "\" is beyond the float range"};
        }
        out[key] = value;
    }
    return out;
}

// A file that is already gone is no error. If the deletion fails, the file stays and the next
// LoadConifgJson reads it instead of copying the packaged one.
void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("ScreenTool: cannot delete " + path + ": " + ec.message());
    }
}

}  // namespace

void ScreenTool::Init() {
    Engine::Get().SetTargetFrameRate(Config::Frame());
    if (isInited) {
        FitCamera();
        return;
    }
    // isInited is still false after a failed measurement, so the next Init tries again.
    if (!Measure()) {
        return;
    }
    // A 2000 x 750 screen has a width share of 1624 / 2000 = 0.812, which gives x = 0.094. Inside
    // the design range the share is 1 or more, but FitCamera then leaves the cameras alone.
    camRect = {(1 - cameraRectWidthRate) * 0.5f, 0, cameraRectWidthRate, 1};
    if (isOutMinScreen) {
        camRect = {0, (1 - cameraRectHeightRate) * 0.5f, 1, cameraRectHeightRate};
    }
    // Must follow Measure, whose DevelopRate and ScreenRate it compares.
    SetModifyX();
    FitCamera();
}

bool ScreenTool::Measure() {
    const auto& app = Engine::Get().App();
    if (app.screenWidth <= 0 || app.screenHeight <= 0) {
        if (!s_loggedNoScreen) {
            s_loggedNoScreen = true;
            Log::Error("ScreenTool: the screen measures " + farsail::Format(app.screenWidth) + " x " +
                       farsail::Format(app.screenHeight) + "; nothing is fitted");
        }
        return false;
    }
    isInited = true;
    DevelopRate = DevelopHeigh / DevelopMaxWidth;
    curScreenHeight = app.screenHeight;
    curScreenWidth = app.screenWidth;
    const float width = static_cast<float>(curScreenWidth);
    const float height = static_cast<float>(curScreenHeight);
    ScreenRate = height / width;
    // On a 1000 x 750 screen the divisor is 1224 / 1000 * 750 = 918, so the letterbox takes 750 /
    // 918, about 0.817 of the height.
    cameraRectHeightRate = DevelopHeigh / (DevelopMinWidth / width * height);
    cameraRectWidthRate = DevelopMaxWidth / (DevelopHeigh / height * width);
    // The rates are height over width, so a wider screen has the smaller one.
    isOutMaxScreen = DevelopRate > ScreenRate;
    isOutMinScreen = DevelopHeigh / DevelopMinWidth < ScreenRate;
    return true;
}

void ScreenTool::ApplyCamRect() {
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->Name() != kBlackCamera) {
            camera->SetViewportRect(camRect);
        }
    }
}

// The narrow case is decided first and disregards the scene. A missing UICanvas does not stop the
// cameras from being fitted, but a canvas without a CanvasScaler does. On a screen inside the
// design range nothing is changed.
void ScreenTool::FitCamera() {
    if (isOutMinScreen) {
        if (farsail::engine::SceneObject* canvas = Engine::Get().FindActive("UICanvas")) {
            CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
            if (scaler == nullptr) {
                Log::Error(canvas->Name() + " 找不到CanvasScaler");
                return;
            }
            scaler->matchWidthOrHeight = 0;
        }
        ApplyCamRect();
        return;
    }
    if (isOutMaxScreen && !KeepsWideViewport(SceneMainData::CurrentSceneNameInt())) {
        ApplyCamRect();
    }
}

void ScreenTool::ReSetScreen() {
    if (isOutMinScreen) {
        return;
    }
    if (!Measure()) {
        return;
    }
    // Set after Measure, which would overwrite it from the ratio; FitCamera needs the flag to
    // apply camRect.
    isOutMaxScreen = true;
    camRect = {(1 - cameraRectWidthRate) * 0.5f, 0, cameraRectWidthRate, 1};
    FitCamera();
    GameRuningData::Instance().CanvasSize.x = DevelopMaxWidth;
}

// Works in screen pixels and converts to design units at the end. When the safe area spans the
// full width, or the margin is 3 pixels or less, modifyX keeps its earlier value.
void ScreenTool::SetModifyX() {
    const auto& app = Engine::Get().App();
    const Rect s = app.safeArea;
    const float W = static_cast<float>(app.screenWidth);
    const float H = static_cast<float>(app.screenHeight);
    const float xMin = s.x;
    const float xMax = s.x + s.width;
    if (xMin == 0 && xMax == W) {
        return;
    }
    float a = W;
    float b = 0;
    // On a wide screen the side bars already cover part of the notch. At 2400 x 1080 with a safe
    // area from 100 to 2400, a is 2338.56 and b 30.72, so left is 70, right is -30 and modifyX
    // becomes 49.
    if (DevelopRate > ScreenRate) {
        a = H / DevelopRate;
        b = (W - a) * 0.5f;
    }
    const float left = std::ceil(xMin - b);
    const float right = std::ceil((W - xMax) - b);
    const float m = std::max(left, right);
    if (m > 3 && a > 0) {
        modifyX = std::ceil(m / a * DevelopMaxWidth);
        Log::Error("ScreenTool: notch margin modifyX = " + farsail::Format(modifyX));
    }
}

void ScreenTool::SetAdapta(RectTransform* target, float x, float y) {
    if (target == nullptr || modifyX < 5) {
        return;
    }
    const float width = target->GetRect().width;
    // The 2 units are a tolerance for rounding in the layout. With a margin of 49 a width of 1624
    // becomes 1526, which fails this test, so a repeated call does not narrow the element again.
    if (width >= DevelopMaxWidth - 2) {
        target->SetSizeWithCurrentAnchors(Axis::Horizontal, width - 2 * modifyX);
    }
}

void ScreenTool::SetBgContent(RectTransform* target) {
    if (target == nullptr || modifyX < 5) {
        return;
    }
    // Unlike SetAdapta this does not look at the present width, so a narrower element is widened
    // as well.
    target->SetPivot({0.5f, 0.5f});
    target->SetSizeWithCurrentAnchors(Axis::Horizontal, DevelopMaxWidth);
}

void ScreenTool::LoadConifgJson() {
    const std::string packaged = Config::DeviceModelAdapterPath();
    const std::string working = Config::DeviceModelAdapterLoadPath();
    std::error_code ec;
    // A working copy that is already there is used as it is, without a look at the packaged file.
    if (!std::filesystem::exists(working, ec)) {
        if (!std::filesystem::is_regular_file(packaged, ec)) {
            Log::Error("ScreenTool: the packaged DeviceAdapter is missing: " + packaged);
            return;
        }
        farsail::Result<std::string> bytes = ReadCapped(packaged, farsail::limits::kMaxDeviceAdapterBytes);
        if (!bytes) {
            Log::Error("ScreenTool: the packaged DeviceAdapter cannot be read: " + bytes.error());
            return;
        }
        if (farsail::Result<void> written = farsail::WriteFileAtomic(working, *bytes); !written) {
            Log::Error("ScreenTool: the DeviceAdapter working copy cannot be written: " + written.error());
            return;
        }
    }
    farsail::Result<std::string> text = ReadCapped(working, farsail::limits::kMaxDeviceAdapterBytes);
    // A read error is passed on as a parse error, so both take the same path: delete the copy,
    // log, and keep the map.
    farsail::Result<farsail::OrderedMap<std::string, float>> parsed =
        text ? ParseAdapter(*text)
             : farsail::Result<farsail::OrderedMap<std::string, float>>(farsail::Error{text.error()});
    // Read afresh on every call: the working copy goes, good or bad, so a damaged one is
    // replaced by the packaged file next time.
    RemoveQuietly(working);
    if (!parsed) {
        Log::Error("ScreenTool: DeviceAdapter refused, the previous values stay: " + working + ": " +
                   parsed.error());
        return;
    }
    // The whole map is replaced, so keys absent from the new file disappear.
    deviceAdapter = std::move(*parsed);
}

// The values must match the initialisers in the class. Clearing isInited makes the next Init
// measure again, and clearing s_loggedNoScreen lets a missing screen be logged once more.
void ScreenTool::Reset() {
    DefaultWidth = 0;
    DevelopMaxWidth = 1624;
    DevelopMinWidth = 1224;
    DevelopHeigh = 750;
    DevelopRate = 0;
    curScreenHeight = 0;
    curScreenWidth = 0;
    ScreenRate = 0;
    cameraRectHeightRate = 0;
    cameraRectWidthRate = 0;
    isOutMaxScreen = false;
    isOutMinScreen = false;
    camRect = {0, 0, 1, 1};
    isInited = false;
    deviceAdapter.clear();
    isHaveLiuhai = false;
    modifyX = 0;
    s_loggedNoScreen = false;
}
