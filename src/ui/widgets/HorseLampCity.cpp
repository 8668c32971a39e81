#include "ui/widgets/HorseLampCity.h"

#include "platform/engine/ui/Text.h"
#include "util/MonoTool.h"

void HorseLampCity::Init(const std::string& str, float hight) {
    m_str = str;
    m_hight = hight;
    m_scrolling = false;
    if (auto* text = Owner()->GetComponentInChildren<farsail::engine::ui::Text>(true)) {
        text->SetText(str);
    }
    farsail::engine::Ref<HorseLampCity> self(this);
    MonoTool::Instance().WaitEndFrame([self] {
        if (HorseLampCity* live = self.Get()) {
            live->m_scrolling = true;
        }
    });
}
