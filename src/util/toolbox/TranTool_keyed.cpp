// [keyed] Keyed setters of the game's own text, image and slider widgets, and the clip mask.
#include <string>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "ui/UIDepth.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "ui/widgets/SliderGrid.h"
#include "util/toolbox/TranTool.h"
#include "util/toolbox/TranTool_element.h"

using farsail::engine::Log;
using farsail::engine::Transform;

namespace {

// The widget T on the element at path, or null with one error line.
template <class T>
T* WidgetAt(Transform* item, std::string_view path, std::string_view operation) {
    // The lookup can fail in two ways with two messages: no element at the path, or an element
    // without a T. Callers only test for null, so a failed lookup leaves the interface unchanged.
    Transform* element = farsail::trantool::ElementAt(item, path);
    if (element == nullptr) {
        Log::Error("TranTool." + std::string(operation) + ": no element " + std::string(path));
        return nullptr;
    }
    T* widget = element->Owner().GetComponent<T>();
    if (widget == nullptr) {
        Log::Error("TranTool." + std::string(operation) + ": no widget on " + element->Owner().Name());
    }
    return widget;
}

}  // namespace

void TranTool::SetText(Transform* item, const std::string& str, int32_t index, std::string_view path) {
    if (NewText* text = WidgetAt<NewText>(item, path, "SetText")) {
        // keyIndex is stored before the text is set, so it already has its new value while
        // NewText::SetText runs.
        text->keyIndex = index;
        text->SetText(str);
    }
}

void TranTool::SetText(Transform* item, int64_t str, int32_t index, std::string_view path) {
    // The number overloads only format the value and pass it to the string overload, which does
    // the lookup and the error logging.
    SetText(item, farsail::Format(str), index, path);
}

void TranTool::SetText(Transform* item, int32_t str, int32_t key, std::string_view path) {
    SetText(item, farsail::Format(str), key, path);
}

void TranTool::SetImage(Transform* item, const std::string& imageName, int32_t index, std::string_view path,
                        bool isAutoSize) {
    if (NewImage* image = WidgetAt<NewImage>(item, path, "SetImage")) {
        image->keyIndex = index;
        // The cast picks the overload that takes an engine Image, which does the actual loading;
        // this method only finds the widget and stores its keyIndex.
        SetImage(static_cast<farsail::engine::ui::Image*>(image), imageName, isAutoSize, 1);
    }
}

void TranTool::SetImage(Transform* item, int32_t imageName, int32_t key, std::string_view path,
                        bool isAutoSize) {
    SetImage(item, farsail::Format(imageName), key, path, isAutoSize);
}

// The unnamed integer is ignored: unlike SetText and SetImage, no keyIndex is stored here. fill is
// passed on without clamping.
void TranTool::SetSlider(Transform* item, float fill, int32_t, std::string_view path) {
    if (NewSlider* slider = WidgetAt<NewSlider>(item, path, "SetSlider")) {
        slider->SetFill(fill);
    }
}

void TranTool::AddEffectMask(Transform* tran, int32_t tipCount, bool isAddDepth) {
    if (IsMissing(tran)) {
        return;
    }
    // Init runs on each call, also when the mask component was already there.
    tran->Owner().GetOrAddComponent<ShaderMask>()->Init();
    if (!isAddDepth) {
        return;
    }
    for (UIDepth* depth : tran->Owner().GetComponentsInChildren<UIDepth>(true)) {
        // All the depths found get the same addition, so their order among themselves doesn't come
        // from this value. A tipCount of 2 gives 2000. The product must fit an int32_t, which
        // limits tipCount to 2147483.
        depth->SetAddDepth(tipCount * 1000);
    }
}
