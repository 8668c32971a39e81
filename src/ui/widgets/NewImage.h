#pragma once
// NewImage: the interface kit's image with the colour it returns to after a press
// darkened it (`oldColor`, recorded by the click effect's set-up). Main thread only.
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"

class NewImage : public farsail::engine::Copyable<NewImage, farsail::engine::ui::Image> {
public:
    farsail::engine::Color oldColor{1, 1, 1, 1};
};
