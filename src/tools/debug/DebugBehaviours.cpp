#include "tools/debug/DebugBehaviours.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ui/widgets/NewText.h"
#include "util/StringTool.h"

using farsail::engine::Log;
using farsail::engine::Vec3;

namespace {

std::string NameOf(const farsail::engine::Component& c) {
    return c.Owner() != nullptr ? c.Owner()->Name() : std::string();
}

std::string VectorText(Vec3 v) {
    return "(" + farsail::Format(v.x) + ", " + farsail::Format(v.y) + ", " + farsail::Format(v.z) + ")";
}

}  // namespace

void DebugObjectAcitve::OnEnable() {
    Log::Error(NameOf(*this) + ":true");
}

void DebugObjectAcitve::OnDisable() {
    Log::Error(NameOf(*this) + ":false");
}

void DebugObjectAcitve::OnDestroyed() {
    Log::Error(NameOf(*this) + ":Destroy");
}

void DebugObjectPosChange::OnCreate() {
    oldPos = GetTransform().Position();
    oldRota = GetTransform().EulerAngles();
}

void DebugObjectPosChange::OnUpdate() {
    const Vec3 pos = GetTransform().Position();
    if (!Vec3::Approximately(pos, oldPos)) {
        oldPos = pos;
        Log::Error(NameOf(*this) + " position: " + VectorText(pos));
    }
    const Vec3 rota = GetTransform().EulerAngles();
    if (!Vec3::Approximately(rota, oldRota)) {
        oldRota = rota;
        Log::Error(NameOf(*this) + " rotation: " + VectorText(rota));
    }
}

void test::OnEnable() {
    Log::Error(kEnabledLabel + NameOf(*this));
}

void test::OnDisable() {
    Log::Error(kDisabledLabel + NameOf(*this));
}

void TestNotaleTool::OnCreate() {
    str = StringTool::ChangeTextStr(kWaitingText);
    if (NewText* text = Owner()->GetComponent<NewText>()) {
        text->SetText(str);
    }
}

void TestNotaleTool::OnUpdate() {
    Type(farsail::engine::Engine::Get().Time().deltaTime);
}

void TestNotaleTool::Type(float deltaTime) {
    const std::u16string units = farsail::utf16::FromUtf8(str);
    if (i < 0) {
        i = 0;
    }
    if (static_cast<size_t>(i) < units.size()) {
        time += deltaTime;
        if (time >= Times) {
            time = 0;
            m_typed.push_back(units[static_cast<size_t>(i)]);
            s = farsail::utf16::ToUtf8(m_typed);
            if (NewText* text = Owner()->GetComponent<NewText>()) {
                text->SetText(s);
            }
            ++i;
        }
        return;
    }
    // Typed whole: start over; the widget keeps the full text until the next character.
    s.clear();
    m_typed.clear();
    i = 0;
}
