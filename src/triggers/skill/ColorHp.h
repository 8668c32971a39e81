#pragma once
// ColorHp: the layered HP bar of units with very large health. The full health is cut
// into one layer per row of table hp_color, the lowest the thinnest (layer i holds
// (i + 1) / sum of it); the bar shows the current layer ("hptwo", filled by what is
// left of it) over the layer below ("hpone"), the number of layers left ("existtext")
// and the health ("hptext"). A health on a boundary belongs to the lower layer (full).
// The first display jumps to the target; later changes animate on the main-thread
// scheduler, 0.01 of a layer per frame (100 frames a layer, whatever its health), and
// a new target stops the running animation. A locked bar hides the health and
// ignores changes until it is initialised again without the lock.
//
// Safe outcomes for short tables: with no rows the bar shows nothing (logged once
// per bar); with fewer than five rows the lock display uses the last row's colour.
// A bar of full health 0 shows its layer empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "tables/rows/Rows.gen.h"

namespace farsail::engine::ui {
class Image;
class Text;
}  // namespace farsail::engine::ui

class ColorHp : public farsail::engine::Copyable<ColorHp> {
public:
    // Fill and shown-health step of the change animation, per frame.
    static constexpr float kStep = 0.01f;
    // The layer colour of the lock display.
    static constexpr size_t kLockColour = 4;

    int32_t sum = 0;
    farsail::OrderedMap<int32_t, std::shared_ptr<Table::hp_color>> tab;
    farsail::engine::ui::Text* text = nullptr;
    farsail::engine::ui::Text* existtext = nullptr;
    farsail::engine::ui::Image* hp0 = nullptr;
    farsail::engine::ui::Image* hp1 = nullptr;
    std::vector<float> hpPoints;
    int64_t FullHP = 0;
    int32_t oldIndex = 0;
    float oldFill = 0;
    int32_t newIndex = 0;
    float newFill = 0;
    float oldCurrentHp = 0;
    float newCurrentHp = 0;
    bool isInited = false;
    std::vector<farsail::engine::Color> colors;
    bool isLockHp = false;
    farsail::engine::RoutineHandle Co;

    void Init(int64_t fullHp, int64_t currentHp, bool _isLockHp);
    // A change relative to the last target (not to the animated health).
    void ShowChangeHp(int64_t change);
    void ShowHp(int64_t currentHp);
    void SetLockHp();
    void InitClear();
    void ShowOldToNewQuick();
    void ShowFill(int32_t index, float fill);
    void ShowColor(int32_t index);
    void ShowText();
    // Starts the change animation on the scheduler and records it in Co.
    void MoveTo();

private:
    // One step of the animation; false once it has ended.
    bool MoveStep(bool& up, float& hpSpeed, bool& started);
    float LayerWidth(int32_t index) const;
    farsail::engine::Color ColourOf(size_t index) const;
    bool m_loggedNoRows = false;
};
