#pragma once
// Underlines of link texts on window templates.
//
// Both components underline with underscores the same way: the underscore text gets as
// many "_" as the link text is wide in units of one "_" of the underscore text, rounded
// half to even, and at least one.
//
// UnderLine: the privacy-agreement link. Type 1 stretches the line image to the link's
// preferred width, type 0 fills the underscore text, other types only log.
// DownLine: any link text on the child "text": before the first frame a copy of it named
// "Underline" is put under the text, stretched over it, and filled with underscores.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class Text;
}

class UnderLine : public farsail::engine::Copyable<UnderLine> {
public:
    // The object with the link's text, the one with the underscore text, the line image.
    farsail::engine::Ref<farsail::engine::SceneObject> URL;
    farsail::engine::Ref<farsail::engine::SceneObject> URL_UderLine;
    farsail::engine::Ref<farsail::engine::SceneObject> Line_Image;
    int32_t Type = 1;

    void SetURLUnderLine(int32_t type);

    // The underscores that span `link` in units of one "_" of `underscores`.
    static std::string Underscores(const farsail::engine::ui::Text& link,
                                   farsail::engine::ui::Text& underscores);

protected:
    void OnCreate() override { SetURLUnderLine(Type); }
};

class DownLine : public farsail::engine::Copyable<DownLine> {
public:
    // The text of the child "text", found when created.
    farsail::engine::Ref<farsail::engine::ui::Text> linkText;

    // Underlines the text with a stretched copy of it; a missing text does nothing.
    void CreateLink(farsail::engine::ui::Text* text);

protected:
    void OnCreate() override;
    void OnStart() override { CreateLink(linkText.Get()); }
};
