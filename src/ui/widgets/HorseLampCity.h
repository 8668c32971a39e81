#pragma once
// HorseLampCity: the city marquee. A notice is written into `text` (its NewText and its
// EmojiText, whichever it has) and measured at the end of the frame, once laid out. A
// notice narrower than the strip `mask` stays still, centred with `inMiddle` and at the
// anchor otherwise, unless `isBarrage`; a wider one (or any one in barrage mode) runs
// from right to left at `speed` units a second, from the strip's left edge or just
// outside its right edge. It leaves the strip on the left and then re-enters at the right
// edge with `loop`, or else its run is over; with `NoOutMask` the run is over as soon as
// its right end is inside the strip. Once over, `callback` runs once and `inited` is
// cleared; the next Init starts a new run.
// Widths are local corner 2 x minus corner 1 x. Main thread only.
#include <array>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class RectTransform;
}

class HorseLampCity : public farsail::engine::Copyable<HorseLampCity> {
public:
    using RectRef = farsail::engine::Ref<farsail::engine::ui::RectTransform>;

    RectRef mask;
    RectRef text;
    // Moves instead of the text when set.
    RectRef trf;
    bool isBarrage = false;
    float speed = 0;
    bool loop = false;
    bool isStartLeftOrRight = true;
    std::function<void()> callback;
    bool NoOutMask = false;
    bool inMiddle = false;
    bool inited = false;
    float moveLength = 0;
    farsail::engine::Vec2 change;
    std::array<farsail::engine::Vec3, 4> poses{};
    std::array<farsail::engine::Vec3, 4> fatherposes{};
    RectRef moveTrf;

    // Shows a new notice at height `hight`.
    void Init(const std::string& str, float hight);
    // Runs `callback`, if set.
    void Next();

protected:
    void OnUpdate() override;

private:
    void SetUp(float hight);
};
