// TranTool: element helpers by path (see TranTool.h).
#include "util/TranTool.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "util/GameTools.h"

namespace {

// Folds a missing item and a missing child into one null result, so callers need a single test. An
// empty path means the item itself.
farsail::engine::Transform* At(farsail::engine::Transform* item, std::string_view path) {
    if (item == nullptr) {
        return nullptr;
    }
    return path.empty() ? item : item->Find(path);
}

}  // namespace

// A missing grid gives an empty list, so the caller can loop over the result without a test.
std::vector<TranTool::Transform*> TranTool::AddChilds(Transform* grid, int num, std::string_view baseUIName) {
    if (grid == nullptr) {
        return {};
    }
    return GameTools::AddChilds(num, grid);
}

void TranTool::SetActive(Transform* item, bool isActive, std::string_view path) {
    if (Transform* t = At(item, path)) {
        t->Owner().SetActive(isActive);
    }
}

void TranTool::SetText(Transform* item, std::string_view str, std::string_view path) {
    Transform* t = At(item, path);
    if (t == nullptr) {
        return;
    }
    // An element without a Text component is left as it is, without an error.
    if (auto* text = t->Owner().GetComponent<farsail::engine::ui::Text>()) {
        text->SetText(std::string(str));
    }
}

void TranTool::SetImage(Transform* item, std::string_view imageName, std::string_view path, bool isAutoSize,
                        float transparency) {
    Transform* t = At(item, path);
    if (t == nullptr) {
        return;
    }
    auto* image = t->Owner().GetComponent<farsail::engine::ui::Image>();
    if (image == nullptr) {
        return;
    }
    // The sprite is named by its asset path; its pixels come with the asset loader.
    image->SetSprite(farsail::engine::ui::Sprite::Create(std::string(imageName), nullptr, {}));
    // The colour is read back and only its alpha replaced, so a tint set earlier survives. Despite
    // its name, transparency is the alpha itself: 1 is opaque and 0 invisible.
    farsail::engine::Color c = image->GetColor();
    c.a = transparency;
    image->SetColor(c);
    // Must follow SetSprite, because the native size is taken from the current sprite.
    if (isAutoSize) {
        image->SetNativeSize();
    }
}
