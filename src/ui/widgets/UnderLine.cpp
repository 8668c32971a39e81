/*
 * Underlines a link either by resizing a line image or by filling a text with underscores.
 * UnderLine works on the objects its fields refer to, DownLine on a copy it makes of the text, and
 * both get their underscore string from the same measuring function.
 */
#include "ui/widgets/UnderLine.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

std::string UnderLine::Underscores(const Text& link, Text& underscores) {
    // Measuring overwrites the text with one "_", so the caller has to put the returned string in
    // afterwards.
    underscores.SetText("_");
    const float one = underscores.PreferredWidth();
    if (!(one > 0)) {
        return "_";  // nothing to measure against (no font): a single underscore
    }
    const double n = farsail::RoundHalfEven(static_cast<double>(link.PreferredWidth() / one), 0);
    // Negated so that NaN also gives one underscore. A link 105 wide over a "_" 10 wide gives
    // 10.5, rounded to 10; 115 gives 11.5, rounded to 12.
    if (!(n >= 2)) {
        return "_";
    }
    return std::string(static_cast<size_t>(n), '_');
}

void UnderLine::SetURLUnderLine(int32_t type) {
    Log::Info("设定隐私协议文本的下划线,方式：" + farsail::Format(type));
    SceneObject* url = URL.Get();
    const Text* link = url != nullptr ? url->GetComponent<Text>() : nullptr;
    if (type == 1) {
        RectTransform* line = RectTransform::Of(Line_Image.Get());
        if (link != nullptr && line != nullptr) {
            line->SetSizeDelta({link->PreferredWidth(), line->SizeDelta().y});
        }
    } else if (type == 0) {
        SceneObject* holder = URL_UderLine.Get();
        Text* underscores = holder != nullptr ? holder->GetComponent<Text>() : nullptr;
        if (link != nullptr && underscores != nullptr) {
            underscores->SetText(Underscores(*link, *underscores));
        }
    }
}

void DownLine::OnCreate() {
    if (farsail::engine::Transform* child = GetTransform().Find("text")) {
        linkText = child->Owner().GetComponent<Text>();
    }
}

void DownLine::CreateLink(Text* text) {
    if (text == nullptr) {
        return;
    }
    SceneObject* copy = farsail::engine::Engine::Get().Clone(*text->Owner(), &text->GetTransform());
    copy->SetName("Underline");
    RectTransform& rt = farsail::engine::ui::AddRect(*copy);
    rt.SetAnchoredPosition3D({0, 0, 0});
    // Anchors at the parent's corners plus zero offsets make the copy follow the text's size.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    if (Text* underscores = copy->GetComponent<Text>()) {
        underscores->SetText(UnderLine::Underscores(*text, *underscores));
    }
}
