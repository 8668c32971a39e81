#pragma once
// HotCenter: the badge check registry. For each check key (a data-tree node key or an
// item id of the tables) an ordered list of badge checks, run when the value behind the
// key has changed: the intake stores the key in SceneMainData::CheckSomeOneId and the
// script assembly hands it to CheckSomething.
//
// Check identity (HotCheck): a method check is equal to another naming the same method
// of the same object; a fixed-routine check is one shared routine, equal to itself
// wherever it is registered; a per-row check carries its row's data and equals no other
// check. A key's list never holds two equal checks (an identity set per key keeps the
// test cheap), keeps registration order, and is never removed once created.
//
// Runs: only while CanCheck is set; while the window "UIHeroMain" is open the keys are
// remembered (once each) and run when it closes. A check that fails is logged with its
// key and the next check runs. Checks may register further checks under the running
// key: they run in the same pass. Main thread only; a process-wide singleton kept across
// re-login, where ReLoginReset empties it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"

class HotCheck {
public:
    using Action = std::function<void()>;

    // `method` of `object`; equal to every check of the same method on the same object.
    template <auto Method, class T>
    static HotCheck Bound(T* object) {
        return HotCheck([object] { (object->*Method)(); }, object, &Tag<Method>::id, 0);
    }
    // One shared routine: `tag` (any object with static storage) names it.
    static HotCheck Shared(const void* tag, Action action) {
        return HotCheck(std::move(action), nullptr, tag, 0);
    }
    // A check for one table row: equal to no other check.
    static HotCheck PerRow(Action action);

    void operator()() const { m_action(); }
    bool operator==(const HotCheck& other) const { return Identity() == other.Identity(); }
    std::tuple<const void*, const void*, uint64_t> Identity() const {
        return {m_object, m_routine, m_serial};
    }

private:
    template <auto Method>
    struct Tag {
        static inline const char id = 0;
    };
    HotCheck(Action action, const void* object, const void* routine, uint64_t serial)
        : m_action(std::move(action)), m_object(object), m_routine(routine), m_serial(serial) {}

    Action m_action;
    const void* m_object;
    const void* m_routine;
    uint64_t m_serial;
};

class HotCenter : public Single2<HotCenter> {
public:
    struct CheckList {
        std::vector<HotCheck> checks;
        std::set<std::tuple<const void*, const void*, uint64_t>> identities;
    };

    farsail::OrderedMap<int32_t, CheckList> HotCheckFuncs;
    // Checks run only while set; the script assembly sets it.
    bool CanCheck = false;
    // Keys changed while "UIHeroMain" was open, once each, in order of arrival.
    std::vector<int32_t> OpenHeroCacheKeys;
    // The up-star activity's hero lists (HotCenter_upstar.cpp): the owned heroes that have
    // reached a star threshold of their quality, and those of them whose every pack is
    // bought up to its limit. The script assembly reads and may overwrite both.
    std::vector<int32_t> trrigerUpStarHeros;
    // Quality -> star thresholds in table order (one per active_up_star row); built once.
    std::optional<farsail::OrderedMap<int32_t, std::vector<int32_t>>> qualitys;
    std::vector<int32_t> overUpStarHeros;

    // The built-in registrations; nothing in the editor tool's "Battle" scene.
    void Init();
    // True when added; false when an equal check is already under `id`.
    bool AddCheckFunc(int32_t id, HotCheck action);
    // Registers under the keys whose changes can alter a condition of kind `type` with
    // first argument `id`; true when any registration added it.
    bool AddCheckFunc(int32_t type, int32_t id, HotCheck action);
    bool AddCheckFunc_HaveHeroDic(HotCheck action);
    // Removes the check equal to `action` from `id`'s list; false when there is none.
    bool DecCheckFunc(int32_t id, const HotCheck& action);
    void CheckSomething(int32_t id);
    void CheckoutSomethingBase(int32_t id);
    // Runs the keys remembered while "UIHeroMain" was open, then forgets them.
    void CloseUIHeroMainCheck();
    // Adds the owned heroes that reached a threshold, drops those no longer owned, sorts.
    void TrrigerUpStar();
    // Adds the heroes of trrigerUpStarHeros whose every pack of every threshold of their
    // quality is bought up to its limit (read from the first up-star activity's data).
    void OverUpStar();
    // The re-login reset: the registrations of the old login go, CanCheck is off until the
    // script assembly sets it for the new trees, and the up-star hero lists of the old
    // player are emptied.
    void ReLoginReset();

    // The keys AddCheckFunc(type, id, ...) registers under, in order.
    static std::vector<int32_t> KeysOfCondition(int32_t type, int32_t id);

private:
    // Every built-in badge check of the features (HotCenter_builtin.cpp).
    void InitSystemHot();
    void BuildQualitys();
    static void RunIsolated(int32_t id, const HotCheck& check);
};
