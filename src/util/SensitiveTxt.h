#pragma once
// SensitiveTxt: sits on the object of a text input field and cleans the field's text of
// forbidden words each time the player finishes editing it. On its first frame it takes
// the input field of its own object (none: it does nothing) and from then on every end of
// an edit replaces the field's text by SensitiveMgr's filtered form. Main thread only.
#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class InputField;
}

class SensitiveTxt : public farsail::engine::Copyable<SensitiveTxt> {
public:
    // The input field of the own object, taken on the first frame.
    farsail::engine::Ref<farsail::engine::ui::InputField> inputField;

protected:
    void OnStart() override;
};
