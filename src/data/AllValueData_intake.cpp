// AllValueData: the server value intake, the error toast, the post-callback pass and
// the item-count listeners (see AllValueData.h).
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/ReplyStatus.h"
#include "data/generated/TreeData_Root.gen.h"
#include "data/generated/TreeData_SerBack.gen.h"
#include "features/TaskData.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Separators.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/Msg.h"
#include "util/TextTool.h"

namespace farsail {
namespace {

constexpr std::string_view kBodyMark = sep::kBodyUtf8;
constexpr std::string_view kPairMark = sep::kStreamUtf8;
constexpr std::string_view kNull = "null";

// The part of the stream that carries the pairs.
std::string_view Body(std::string_view text) {
    // "a♂b♂c" gives "b", and "a♂b" also gives "b". The result is a view into `text`, so it lives
    // no longer than the caller's buffer.
    std::size_t first = text.find(kBodyMark);
    if (first == std::string_view::npos) {
        return text;
    }
    std::string_view rest = text.substr(first + kBodyMark.size());
    std::size_t second = rest.find(kBodyMark);
    return second == std::string_view::npos ? rest : rest.substr(0, second);
}

// Cuts the next item off `rest` at the pair separator; false when `rest` held the last one.
bool CutItem(std::string_view& rest, std::string_view& item) {
    // For "5✟x" the first call yields "5" and true, the second "x" and false. An empty `rest`
    // yields one empty item and false.
    std::size_t at = rest.find(kPairMark);
    if (at == std::string_view::npos) {
        item = rest;
        rest = {};
        return false;
    }
    item = rest.substr(0, at);
    rest.remove_prefix(at + kPairMark.size());
    return true;
}

// Counts separators plus one, so an empty body counts as one item, just as CutItem delivers it.
// The result only sizes the reservation.
std::size_t CountItems(std::string_view body) {
    std::size_t count = 1;
    for (std::size_t at = body.find(kPairMark); at != std::string_view::npos;
         at = body.find(kPairMark, at + kPairMark.size())) {
        ++count;
    }
    return count;
}

// A bad key as named in an error line: by its item position and its length in UTF-16
// units, never its text (a credential holding the pair separator can land in a key's place).
std::string Described(std::string_view key, std::size_t item) {
    return "the key at item " + Format(static_cast<std::int64_t>(item)) + " (" +
           Format(static_cast<std::int64_t>(utf16::Length(key))) + " units)";
}

// For "12a" at item 2 the error reads "the key at item 2 (3 units) is not a 32-bit decimal
// number".
Result<std::int32_t> ParseKey(std::string_view text, std::size_t item) {
    ParseResult<std::int32_t> key = ParseInt32(text, NumberFormat::Current());
    if (!key) {
        return Error{Described(text, item) + " is not a 32-bit decimal number"};
    }
    return key.value;
}

// Calls a function of the scripts' "MainCallFix" with no arguments.
Result<void> CallScript(const std::string& function) {
    // The script's own error is passed on with the function name in front, so the pair's error
    // line shows which call failed.
    Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
    if (!status) {
        return Error{"MainCallFix." + function + ": " + status.error()};
    }
    return Ok();
}

// Returns from the enclosing function on the first failed step. The expression is evaluated once,
// and the do/while form lets the macro stand as a single statement.
#define FARSAIL_TRY(expr)            \
    do {                             \
        Result<void> step_ = (expr); \
        if (!step_) {                \
            return step_;            \
        }                            \
    } while (false)

}  // namespace

// One pair, in the fixed order; the first failing step ends it.
static Result<void> IntakePair(AllValueData& data, std::string_view keyText,
                               std::optional<std::string_view> paired, std::size_t i) {
    // Checked before the key is parsed, so a lone last item is reported as having no value even
    // when it is no number either.
    if (!paired) {
        return Error{Described(keyText, i) + " has no value"};
    }
    const std::string_view value = *paired;
    Result<std::int32_t> parsed = ParseKey(keyText, i);
    if (!parsed) {
        return Error{parsed.error()};
    }
    std::int32_t key = parsed.value();
    // Compared with the bare word null; a JSON string "null" in quotes is an ordinary value and
    // goes to the handler.
    if (value != kNull) {
        // The task caches read the value before it lands; a value they cannot map is their
        // own error line, and the handler still decides the pair.
        TaskData::Instance().RefreshTaskDataMain(key, value);
        // Has to come before SetOneData, while the tree still holds the old value; AfterHandle
        // runs once the new one is in place.
        SceneMainData::PreHandle(key, value);
        FARSAIL_TRY(data.SetOneData(key, value));
        SceneMainData::AfterHandle(key, value);
        // The key is compared as the server wrote it.
        static const std::string kActivityListKeyText =
            Format(static_cast<std::int64_t>(AllValueData::kActivityDataListKey));
        if (keyText != kActivityListKeyText) {
            // CallScript passes no arguments, so the key is put in this static before the call.
            SceneMainData::CheckSomeOneId = key;
            FARSAIL_TRY(CallScript("HotCenterCheckSomething"));
        }
    }
    // Outside the null test, so a null item list also tells the listeners. A step that failed
    // above has already returned, and then nobody is told.
    if (key == AllValueData::kItemListKey) {
        // The ids are collected first because a listener may change ItemChangeEvent while
        // RefreshItem runs, which would disturb a loop over the map itself.
        std::vector<std::int64_t> ids;
        ids.reserve(data.ItemChangeEvent.size());
        for (const auto& [id, listeners] : data.ItemChangeEvent) {
            ids.push_back(id);
        }
        data.RefreshItem(ids);
    }
    return Ok();
}

#undef FARSAIL_TRY

}  // namespace farsail

using namespace farsail;

// Applies the pairs as it cuts them, with no rollback: when the third pair fails, the first two
// stay in the tree although the result is empty. `text` must stay valid for the whole call, since
// keys and values are views into it until they are copied into `items`.
std::optional<std::vector<std::string>> AllValueData::SetDataByServerJson(std::string_view text,
                                                                          std::string_view) {
    if (text.empty()) {
        engine::Log::Info("服务器返回为空!");
        return std::nullopt;
    }
    // Cut and applied pair by pair: a failing pair ends the intake before the rest is cut.
    std::string_view rest = Body(text);
    std::vector<std::string> items;
    items.reserve(CountItems(rest));
    // `i` is the item position of the key, so i / 2 is the pair number in the error line. A
    // closing separator counts: "5✟x✟" applies pair 0, then fails on an empty key without a value
    // at item 2.
    for (std::size_t i = 0;; i += 2) {
        std::string_view key;
        std::string_view value;
        std::optional<std::string_view> paired;
        // `more` says that a value follows the key, `after` that another pair follows the value.
        // An empty value after a separator is still a value; `paired` stays unset only when there
        // was no separator.
        const bool more = CutItem(rest, key);
        bool after = false;
        if (more) {
            after = CutItem(rest, value);
            paired = value;
        }
        Result<void> done = Ok();
        // Hooks and handlers may throw; catching here turns that into the same failed result as a
        // returned error, so both end the intake in one place.
        try {
            done = IntakePair(*this, key, paired, i);
        } catch (const std::exception& e) {
            done = Error{e.what()};
        } catch (...) {
            done = Error{"an error that is no standard exception"};
        }
        if (!done) {
            engine::Log::Error("SetDataByServerJson: pair " + Format(static_cast<std::int64_t>(i / 2)) +
                               ": " + done.error());
            return std::nullopt;
        }
        // Reached only by pairs that succeeded. The strings are copies, so the caller may keep
        // them after `text` is gone.
        items.emplace_back(key);
        items.emplace_back(value);
        if (!after) {
            break;
        }
    }
    // Runs after the last pair, when an SerBack sent in this same stream has already been stored
    // in the tree.
    TryShowMessage();
    return items;
}

void AllValueData::SetCallbackAfterHandel(const std::vector<std::string>& items) {
    // The bound i + 1 keeps a last key without a value from being read as a pair.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i + 1] == kNull) {
            continue;
        }
        Result<void> done = Ok();
        try {
            Result<std::int32_t> key = ParseKey(items[i], i);
            if (key) {
                SceneMainData::AfterCallbackHandel(key.value(), items[i + 1]);
            } else {
                done = Error{key.error()};
            }
        } catch (const std::exception& e) {
            done = Error{e.what()};
        } catch (...) {
            done = Error{"an error that is no standard exception"};
        }
        // The loop goes on after the error line, unlike the intake, because the values are already
        // applied and the hooks of later pairs should still run.
        if (!done) {
            engine::Log::Error("SetCallbackAfterHandel: pair " + Format(static_cast<std::int64_t>(i / 2)) +
                               ": " + done.error());
        }
    }
}

void AllValueData::TryShowMessage(const TreeData::SerBack*) {
    if (!rootData || !rootData->SerBack()) {
        return;
    }
    TreeData::SerBack& back = *rootData->SerBack();
    // Copied before TakeReplyNotice, which clears the node's Id and Message; the fallback for an
    // error id without a table row needs the text afterwards.
    std::string message = back.Message();
    ReplyNotice notice = TakeReplyNotice(back);
    std::string shown;
    if (notice.errorId != 0) {
        if (auto row = TableCache::Instance().err_messageTable()->Get(notice.errorId)) {
            shown = row->name();
        } else {
            engine::Log::Warning("TryShowMessage: err_message has no row " + Format(notice.errorId));
            shown = message;
        }
    } else {
        shown = notice.message;
    }
    // A reply with neither an error id nor a message shows no toast.
    if (!shown.empty()) {
        Msg::Show(shown);
    }
}

void AllValueData::AddItemChangeEvent(std::int64_t id, ItemListener listener) {
    ItemChangeEvent[id].push_back(std::move(listener));
}

// Compares handles, not functions: two handles made from the same action are different listeners,
// so the caller must keep the one it added. A handle that is not in the list changes nothing.
void AllValueData::DelItemChangeEvent(std::int64_t id, const ItemListener& listener) {
    std::vector<ItemListener>& list = ItemChangeEvent[id];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == listener) {
            list.erase(it);
            return;
        }
    }
}

void AllValueData::RefreshItem(const std::vector<std::int64_t>& ids) {
    if (!rootData) {
        return;
    }
    for (std::int64_t id : ids) {
        // Looked up afresh for each id, so a change made by a listener of an earlier id counts
        // here.
        auto found = ItemChangeEvent.find(id);
        if (found == ItemChangeEvent.end()) {
            continue;
        }
        // A copy: a listener may add or remove listeners (of this id or another).
        std::vector<ItemListener> listeners = found->second;
        // A listener removed by an earlier one in this round is still told, and one added now
        // waits for the next notice. The copied handles keep the actions alive meanwhile.
        for (const ItemListener& listener : listeners) {
            // Skips both a null handle and a handle that holds an empty function; calling the
            // latter would throw.
            if (!listener || !*listener) {
                continue;
            }
            // Caught per listener so that one failure does not keep the rest from being told. The
            // count is read again for each call, so a listener sees what an earlier one changed.
            try {
                (*listener)(TextTool::GetItemNum(id));
            } catch (const std::exception& e) {
                engine::Log::Info("RefreshItem: listener of item " + Format(id) + ": " + e.what());
            } catch (...) {
                engine::Log::Info("RefreshItem: listener of item " + Format(id) + " failed");
            }
        }
    }
}

void AllValueData::Clear() {
    StringEvents.clear();
    IntEvents.clear();
    LongEvents.clear();
    FloatEvents.clear();
    ObjectEvents.clear();
    ScrStringEvents.clear();
    ScrIntEvents.clear();
    ScrLongEvents.clear();
    ScrFloatEvents.clear();
    ScrObjectEvents.clear();
}
