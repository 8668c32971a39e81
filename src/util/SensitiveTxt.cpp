/*
 * Registers one end-of-edit listener, which filters the field's current text rather than the
 * passed string and asks the Ref for the field each time, doing nothing on null.
 */
#include "util/SensitiveTxt.h"

#include <string>

#include "platform/engine/ui/Slider.h"
#include "util/SensitiveMgr.h"

using farsail::engine::Ref;
using farsail::engine::ui::InputField;

void SensitiveTxt::OnStart() {
    inputField = Owner()->GetComponent<InputField>();
    InputField* field = inputField.Get();
    if (field == nullptr) {
        return;
    }
    Ref<InputField> ref = field;
    field->onEndEdit.AddListener([ref](const std::string&) {
        if (InputField* f = ref.Get()) {
            f->SetText(SensitiveMgr::Instance().SensitiveFilter(f->GetText()));
        }
    });
}
