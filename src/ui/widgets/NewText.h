#pragma once
// NewText: the interface kit's text with a grey state. `oldColor` is the colour to
// return to; Color() sets it and shows it unless the text is greyed (a greyed text
// keeps its grey look until the grey state is lifted). Main thread only.
#include "platform/engine/Math.h"
#include "platform/engine/ui/Text.h"

class NewText : public farsail::engine::Copyable<NewText, farsail::engine::ui::Text> {
public:
    farsail::engine::Color oldColor{1, 1, 1, 1};
    bool isGrey = false;

    // Stores `color` as the colour to return to and shows it when not greyed.
    void Color(farsail::engine::Color color) {
        oldColor = color;
        if (!isGrey) {
            SetColor(color);
        }
    }
};
