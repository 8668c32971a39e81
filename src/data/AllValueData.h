#pragma once
// AllValueData: the one owner of the player data tree's root for the whole run.
//
// Theory of operation. `rootData` stays empty until the local store loads (or the
// scripts set it); from then on everyone reads the tree from it at the moment of
// use, since a server value may replace any node object. Every value node of the
// tree has a fixed node key (schema/tree/nodes.txt); the accessors reach a node by
// its key, walking from the root at every call and keeping nothing:
//   - GetStrValue / SetValue know exactly the scalar keys (int, long, float, text),
//     GetObjectValue exactly the composite ones (node, list, map, text map); any
//     other key (0, a protocol key, a key of the other group) gives "", no effect
//     or null, and is no error;
//   - numbers are written and read in the NumberFormat::Current() culture (the
//     invariant one unless the device culture was set): integers as plain decimal
//     digits, floats in the general 7-digit form ("1.234568E+07", "1E-05");
//     SetValue reads integers with blanks and a sign around the digits, floats
//     also with group separators and an exponent, and text unchanged;
//   - a missing node on the path (no root yet, or a node set to null) is an error
//     naming the key and the node; a text the node's kind rejects is an error and
//     leaves the node as it was. Nothing here logs.
// The dispatch is generated from the schema (AllValueData_<accessor>.gen.cpp, one
// switch over the constant keys per accessor).
//
// Sections of this class, one file each:
//   AllValueData.cpp            construction, credential keys, accessor helpers
//   AllValueData_*.gen.cpp      the generated key dispatch
//   AllValueData_handlers.cpp   the value handler registry and the calls by protocol key
//   AllValueData_intake.cpp     the server value intake, the error toast, the
//                               post-callback pass, the item-count listeners and
//                               the typed change-listener maps
//
// Intake. A server value stream is the body of every reply and push: when it holds
// '♂' only the text between the first and the second '♂' (or the end) counts; that
// text splits on '✟' into key, value, key, value, ... (empty items kept), each key a
// node key in decimal and each value the JSON text of the node or the word null.
// Each pair whose value is not null runs, in this order: the task cache refresh
// (TaskData::RefreshTaskDataMain, which logs a value it cannot map and never fails the
// pair), the world scene's pre-hook (SceneMainData::PreHandle),
// the value handler (SetOneData), the world scene's after-hook (SceneMainData::AfterHandle,
// which also runs "CheckSideTask" while "UIMain" is open), then, for every key but the
// activity data list (-2085777920), SceneMainData::CheckSomeOneId = key and the script
// call "HotCenterCheckSomething". Whatever the value, the item list key (1631601920)
// then tells every item-count listener its item's count. The first failure of a
// pair (an unpaired key, a key that is no 32-bit number, a failing step) is one
// error line and ends the intake: earlier pairs stay, no toast, no result. A stream
// that completes shows the reply's error (TryShowMessage) and returns its items.
// A hook that throws or a script call that fails is a failing step. The reply's
// toast goes to Msg::Show.
//
// Item-count listeners are told from a copy of the registration as it stood when
// the notice began, so a listener may add or remove listeners; an id nobody
// registered has no listeners.
//
// Credentials: the values under the keys of Our, Our.Account (Password, Token) and
// All.SDK (Token) never reach a log. Those keys (CredentialKeys) are sensitive names of
// the one redaction (platform/base/Redact.h), registered before main with the senders'
// other secret names (ServerMono::RegisterSecrets), and error texts here never
// quote a value or a key's text. The engine log itself redacts nothing: the callers
// that log outside text pass it through Redact first (the game-server post's refused
// address, reply errors of the text files, the SDK bridge's log lines and replies).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "data/ValueHandlerMap.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

namespace TreeData {
class Root;
class SerBack;
}  // namespace TreeData

class AllValueData : public Single2<AllValueData> {
public:
    AllValueData();
    ~AllValueData();

    // The current tree; empty until the local store (or the scripts) set it.
    std::shared_ptr<TreeData::Root> rootData;

    // ---- node key accessors --------------------------------------------------------------------

    // The scalar node of the key as text; "" for a key that names no scalar node.
    farsail::Result<std::string> GetStrValue(std::int32_t hashcode) const;
    // Reads `value` by the kind of the key's scalar node and stores it (the setter
    // stores only a changed value); no effect for a key that names no scalar node.
    farsail::Result<void> SetValue(std::int32_t hashcode, std::string_view value);
    // The live composite node of the key (node, list or map object, not a copy), whose
    // type the caller knows from the key; null for a key that names no composite node.
    farsail::Result<std::shared_ptr<void>> GetObjectValue(std::int32_t hashcode) const;
    // Always "".
    std::string GetScrollStrValue(std::int32_t hashcode, std::int32_t key) const;

    // Whether the key's value carries credentials (see above).
    static bool IsCredentialKey(std::int32_t hashcode);
    // The node keys whose values carry credentials.
    static const std::vector<std::int32_t>& CredentialKeys();

    // ---- value handlers and protocol keys (AllValueData_handlers.cpp) --------------------------

    // The value handler of every value node under its node key, in table order; empty
    // until the first value arrives, then filled once for the life of this instance.
    farsail::ValueHandlerMap SetDataDic;

    // Empties the registry and registers the 976 handlers in table order.
    void SetInit();
    // Runs the handler of `hashcode` with `jsonstr` (filling the registry first when it is
    // empty) and passes its failure on; a key without a handler does nothing.
    [[nodiscard]] farsail::Result<void> SetOneData(std::int32_t hashcode, std::string_view jsonstr);
    // Starts the request builder of a protocol key's route (ProtoCenter) with `callback` and
    // `keys`; any other key, node keys included, does nothing and the callback never runs.
    // The branch is generated from the route data.
    void CallServerByKey(std::int32_t key, std::function<void()> callback, std::vector<std::int32_t> keys);

    // ---- server value intake -------------------------------------------------------------------

    // Node key of Our.Item.Itemlist, whose values tell the item-count listeners.
    static constexpr std::int32_t kItemListKey = 1631601920;
    // Node key of Activity.ActivityData.ActivityDataList, which skips the badge call.
    static constexpr std::int32_t kActivityDataListKey = -2085777920;

    // Applies a server value stream; the items (every key and value, null values
    // included), or nothing when the text is empty or a pair failed. `route` names
    // the request answered ("push" for a push) and is not used.
    std::optional<std::vector<std::string>> SetDataByServerJson(std::string_view text,
                                                                std::string_view route);
    // The post-callback pass: the world scene's post-callback hook for each non-null
    // pair in order. A failing pair is one error line and the pass goes on.
    void SetCallbackAfterHandel(const std::vector<std::string>& items);
    // Shows the reply's error (a row of err_message for SerBack.Id, else SerBack.Message)
    // and resets Id to 0 and Message to "". `back` is not read: the node is taken from
    // the root afresh. No tree: nothing.
    void TryShowMessage(const TreeData::SerBack* back = nullptr);

    // ---- item-count listeners ------------------------------------------------------------------

    // A listener is a shared action; it is removed by the same handle that added it.
    using ItemListener = std::shared_ptr<const std::function<void(std::int64_t count)>>;
    static ItemListener MakeItemListener(std::function<void(std::int64_t)> action) {
        return std::make_shared<const std::function<void(std::int64_t)>>(std::move(action));
    }

    // Appends `listener` to the id's list (twice added, told twice).
    void AddItemChangeEvent(std::int64_t id, ItemListener listener);
    // Removes the first occurrence of `listener`; the id stays registered.
    void DelItemChangeEvent(std::int64_t id, const ItemListener& listener);
    // Tells each listener of each id the item's current count (TextTool::GetItemNum); a failing
    // listener is an information line and the next one is told. No tree: nothing.
    void RefreshItem(const std::vector<std::int64_t>& ids);

    // Item id -> listeners, ids in the order of their first registration.
    farsail::OrderedMap<std::int64_t, std::vector<ItemListener>> ItemChangeEvent;

    // ---- typed change-listener maps --------------------------------------------------------------
    // Node key -> change listener, for values and for entry members (with the entry's
    // key). Nothing here adds or calls them: the tree's setters notify no one; the
    // scripts keep them and Clear empties them.
    template <typename... A>
    using KeyEvents = farsail::OrderedMap<std::int32_t, std::function<void(A...)>>;
    KeyEvents<const std::string&> StringEvents;
    KeyEvents<std::int32_t> IntEvents;
    KeyEvents<std::int64_t> LongEvents;
    KeyEvents<float> FloatEvents;
    KeyEvents<const std::shared_ptr<void>&> ObjectEvents;
    KeyEvents<const std::string&, std::int32_t> ScrStringEvents;
    KeyEvents<std::int32_t, std::int32_t> ScrIntEvents;
    KeyEvents<std::int64_t, std::int32_t> ScrLongEvents;
    KeyEvents<float, std::int32_t> ScrFloatEvents;
    KeyEvents<const std::shared_ptr<void>&, std::int32_t> ScrObjectEvents;
    // Empties the ten maps above; the tree, the handler registry and the item-count
    // listeners stay.
    void Clear();

private:
    // The error of a key whose path meets a missing node.
    farsail::Error MissingNode(std::int32_t hashcode) const;
};
