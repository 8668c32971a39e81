/*
 * Turns dialogue texts into a speaker, a talk text and a list of buttons. The two parsing
 * TalkTabData constructors take different formats, and the one with an NPC id goes through
 * SetMscAndBtn and AddBtns. Both routes build each button as a FunBtnData, which looks its event
 * up in the fun_event table to find a target scene. Fields whose part is missing keep their
 * defaults.
 */
#include "triggers/TalkTabData.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"

namespace {

// The number of an integer text (StringTool::IsInt), else none.
std::optional<int32_t> IntOf(std::string_view text) {
    if (!StringTool::IsInt(text)) {
        return std::nullopt;
    }
    // A text that passes IsInt but fails the parse also gives none, so callers test a single
    // result.
    auto parsed = farsail::ParseInt32(text);
    return parsed ? std::optional<int32_t>(*parsed) : std::nullopt;
}

}  // namespace

FunBtnData::FunBtnData(const std::string& str) {
    std::vector<std::string_view> parts = farsail::text::Split(str, u':');
    btnName = std::string(parts[0]);
    if (parts.size() < 2) {
        return;
    }
    // The event text is kept even when it is no integer or names no row. For example, "Go:12"
    // gives btnEvent "12", and if row 12 has the param "305", GotoSceneId becomes 305.
    btnEvent = std::string(parts[1]);
    std::optional<int32_t> event = IntOf(btnEvent);
    if (!event) {
        return;
    }
    farsail::tables::TablePtr<Table::fun_event> table = TableCache::Instance().fun_eventTable();
    std::shared_ptr<Table::fun_event> row = table ? table->Get(*event) : nullptr;
    if (!row) {
        return;
    }
    if (std::optional<int32_t> scene = IntOf(row->param())) {
        GotoSceneId = *scene;
    }
}

TalkTabData::TalkTabData(const std::string& str, const std::string& btnStr) {
    std::vector<std::string_view> parts = farsail::text::Split(str, u'\u271F');
    std::vector<std::string_view> head = farsail::text::Split(parts[0], u':');
    skelName = std::string(head[0]);
    // An empty id ("name::face") is skipped silently, while a non-integer one is logged. Both
    // leave _skelId at 0.
    if (head.size() > 1 && !head[1].empty()) {
        if (std::optional<int32_t> id = IntOf(head[1])) {
            _skelId = *id;
        } else {
            farsail::engine::Log::Error("对话的spineId不是整数:" + std::string(head[1]));
        }
    }
    if (head.size() > 2) {
        face = std::string(head[2]);
    }
    if (parts.size() > 1) {
        msc = std::string(parts[1]);
    }
    // Without button text Btns stays null here, whereas SetMscAndBtn leaves a list, possibly an
    // empty one.
    if (!btnStr.empty()) {
        Btns = std::make_shared<Buttons>();
        for (std::string_view piece : farsail::text::Split(btnStr, u'|')) {
            Btns->push_back(std::make_shared<FunBtnData>(std::string(piece)));
        }
    }
}

TalkTabData::TalkTabData(int32_t npcId, const std::string& npcName, const std::string& param,
                         int32_t _isUseMiddleBtn)
    : skelName(npcName), _skelId(npcId), isUseMiddleBtn(_isUseMiddleBtn == 1) {
    SetMscAndBtn(param);
}

void TalkTabData::SetMscAndBtn(const std::string& str) {
    std::vector<std::string_view> parts = farsail::text::Split(str, u'#');
    msc = std::string(parts[0]);
    // A new list replaces the old one instead of clearing it, so a holder of the earlier pointer
    // keeps its buttons.
    Btns = std::make_shared<Buttons>();
    if (parts.size() > 1) {
        AddBtns(std::string(parts[1]));
    }
}

void TalkTabData::AddBtns(const std::string& str) {
    if (!Btns) {
        Btns = std::make_shared<Buttons>();
    }
    for (std::string_view piece : farsail::text::Split(str, u'_')) {
        Btns->push_back(std::make_shared<FunBtnData>(std::string(piece)));
    }
}
