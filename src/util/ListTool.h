#pragma once
// ListTool: stateless helpers over the four collection kinds of the client: lists
// (std::vector), insertion-ordered maps (farsail::OrderedMap), queues (std::deque) and
// fixed arrays (std::vector as well).
//
// Contract shared by every helper:
//   - Maps are walked in insertion order; a map a helper builds is filled in the wanted
//     order, and readers rely on that order.
//   - A missing entry reads as the value type's default (null, 0, false, zero record).
//   - Inputs are left unchanged and new collections are returned, except where a helper
//     says it changes what it is given (Sort over an array, DelAll, RemoveFirstSavePos,
//     the queue helpers).
//   - Callbacks run synchronously inside the call; they must not add or remove entries
//     of the collection being walked.
//   - Where a null collection has a meaning of its own, the helper takes a pointer.
// Sorting is stable (merge sort): comparisons written by script code need not be a strict
// weak order, and a bad one must not read outside the collection.
// Main thread only.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace farsail {

// The declared values of an enumeration, for the enumeration walks of ListTool.
// Specialise with `static constexpr T values[] = {...};` next to the enumeration.
template <class T>
struct EnumValues;

}  // namespace farsail

class ListTool {
public:
    template <class K, class V>
    using Map = farsail::OrderedMap<K, V>;
    template <class K, class V>
    using Pair = std::pair<K, V>;

    // Classifier of SortFirstMiddeDown: the item's group number (-1, 0, 1 or 2).
    template <class T>
    using Compare = std::function<int32_t(const T&)>;
    // Key function of LstToDic.
    template <class K, class T>
    using LstToDicBack = std::function<K(const T&)>;
    // Declared for the script side; no helper takes it.
    template <class T>
    using CompareIsHave = std::function<bool(const T&)>;

    static constexpr const char* kNoHaveFirst = "no have first";

    // ================================================================ look-ups

    template <class V>
    static V GetConfigById(const Map<int32_t, V>& a, int32_t key) {
        return GetOneValue(a, key);
    }

    template <class K, class V>
    static V GetOneValue(const Map<K, V>& dic, const K& index) {
        auto it = dic.find(index);
        return it == dic.end() ? V{} : it->second;
    }

    // Value at a 0-based position of map order; the default outside 0..count-1.
    template <class K, class V>
    static V GetOne(const Map<K, V>& dic, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= dic.size()) {
            return V{};
        }
        return (dic.begin() + index)->second;
    }

    // func of the value under key; the default of R (func not called) when absent.
    template <class K, class V, class F>
    static auto TryGetValue(const Map<K, V>& datas, const K& key, F&& func) {
        using R = std::decay_t<std::invoke_result_t<F&, const V&>>;
        auto it = datas.find(key);
        return it == datas.end() ? R{} : static_cast<R>(func(it->second));
    }

    template <class K, class V, class P>
    static V First(const Map<K, V>& datas, P&& func) {
        for (const auto& [key, value] : datas) {
            if (func(value)) {
                return value;
            }
        }
        return V{};
    }

    // The first value; a null or empty map logs "no have first" and gives the default.
    template <class K, class V>
    static V GetFirst(const Map<K, V>* datas) {
        if (datas == nullptr || datas->empty()) {
            farsail::engine::Log::Info(kNoHaveFirst);
            return V{};
        }
        return datas->begin()->second;
    }
    template <class K, class V>
    static V GetFirst(const Map<K, V>& datas) {
        return GetFirst(&datas);
    }

    template <class K, class V>
    static V GetLast(const Map<K, V>* datas) {
        if (datas == nullptr || datas->empty()) {
            farsail::engine::Log::Info(kNoHaveFirst);
            return V{};
        }
        return std::prev(datas->end())->second;
    }
    template <class K, class V>
    static V GetLast(const Map<K, V>& datas) {
        return GetLast(&datas);
    }

    // The first key. Throws std::out_of_range("no have first") for a null or empty map.
    template <class K, class V>
    static K GetFirstKey(const Map<K, V>* datas) {
        if (datas == nullptr || datas->empty()) {
            throw std::out_of_range(kNoHaveFirst);
        }
        return datas->begin()->first;
    }
    template <class K, class V>
    static K GetFirstKey(const Map<K, V>& datas) {
        return GetFirstKey(&datas);
    }

    // The value with the highest score (the first of equal ones); empty as GetFirst.
    template <class K, class V, class F>
    static V GetMax(const Map<K, V>* datas, F&& func) {
        return Extreme(datas, func, true);
    }
    template <class K, class V, class F>
    static V GetMax(const Map<K, V>& datas, F&& func) {
        return Extreme(&datas, func, true);
    }
    template <class K, class V, class F>
    static V GetMin(const Map<K, V>* datas, F&& func) {
        return Extreme(datas, func, false);
    }
    template <class K, class V, class F>
    static V GetMin(const Map<K, V>& datas, F&& func) {
        return Extreme(&datas, func, false);
    }

    // ================================================================ keys, values, lists

    // Keys in map order; a null map gives nullopt, not an empty list.
    template <class K, class V>
    static std::optional<std::vector<K>> GetKeys(const Map<K, V>* datas) {
        if (datas == nullptr) {
            return std::nullopt;
        }
        return GetKeys(*datas);
    }
    template <class K, class V>
    static std::vector<K> GetKeys(const Map<K, V>& datas) {
        std::vector<K> out;
        out.reserve(datas.size());
        for (const auto& entry : datas) {
            out.push_back(entry.first);
        }
        return out;
    }

    template <class K, class V>
    static std::optional<std::vector<V>> GeValues(const Map<K, V>* datas) {
        if (datas == nullptr) {
            return std::nullopt;
        }
        return GeValues(*datas);
    }
    template <class K, class V>
    static std::vector<V> GeValues(const Map<K, V>& datas) {
        std::vector<V> out;
        out.reserve(datas.size());
        for (const auto& entry : datas) {
            out.push_back(entry.second);
        }
        return out;
    }

    // Keys whose value satisfies func, in map order; every key when func is empty.
    template <class K, class V>
    static std::vector<K> DicToKeyList(const Map<K, V>& datas, const std::function<bool(const V&)>& func) {
        std::vector<K> out;
        for (const auto& [key, value] : datas) {
            if (!func || func(value)) {
                out.push_back(key);
            }
        }
        return out;
    }

    template <class V>
    static std::vector<int32_t> ToKeyList(const Map<int32_t, V>& datas,
                                          const std::function<bool(const V&)>& func) {
        return DicToKeyList(datas, func);
    }

    template <class V>
    static std::vector<V> ToList(const Map<std::string, V>& datas) {
        return GeValues(datas);
    }
    template <class T>
    static std::vector<T> ToList(const std::vector<T>& a) {
        return a;
    }

    template <class T>
    static std::vector<T> Backward(const std::vector<T>& list) {
        return std::vector<T>(list.rbegin(), list.rend());
    }

    // Items of b that a does not contain, in b's order, repeats kept.
    template <class T>
    static std::vector<T> GetNoHavesIn(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> out;
        for (const T& item : b) {
            if (std::find(a.begin(), a.end(), item) == a.end()) {
                out.push_back(item);
            }
        }
        return out;
    }

    template <class T, class P>
    static bool IsExist(const std::vector<T>& list, P&& func) {
        for (const T& item : list) {
            if (func(item)) {
                return true;
            }
        }
        return false;
    }

    template <class T>
    static bool IsSame(const std::vector<T>& a, const std::vector<T>& b) {
        return a == b;
    }

    // Each item followed by chat, then the last UTF-16 code unit cut off: with a one-unit
    // chat the items joined by it; with a longer one all but its last unit stays at the end.
    static std::string LstToStrBySpilt(const std::vector<std::string>& lst, std::string_view chat);

    // ================================================================ conversions

    // Keys read by the strict integer parser; a bad or repeated key fails with the key named.
    template <class V>
    [[nodiscard]] static farsail::Result<Map<int32_t, V>> ChangeKeyToInt(const Map<std::string, V>& datas) {
        return ChangeKeyType<int32_t>(datas, [](std::string_view t) { return farsail::ParseInt32(t); });
    }
    template <class V>
    [[nodiscard]] static farsail::Result<Map<int64_t, V>> ChangeKeyToLong(const Map<std::string, V>& datas) {
        return ChangeKeyType<int64_t>(datas, [](std::string_view t) { return farsail::ParseInt64(t); });
    }

    template <class V>
    static Map<std::string, V> ChangeKeyToString(const Map<int32_t, V>& datas) {
        return KeysToText(datas);
    }
    template <class V>
    static Map<std::string, V> ChangeLongKeyToString(const Map<int64_t, V>& datas) {
        return KeysToText(datas);
    }

    // Keys and values swapped; two equal values log "有相同键值" and give an empty map.
    template <class K, class V>
    static Map<V, K> ChangeValueToKey(const Map<K, V>& datas) {
        Map<V, K> out;
        for (const auto& [key, value] : datas) {
            if (!out.emplace(value, key).second) {
                farsail::engine::Log::Error("有相同键值");
                return {};
            }
        }
        return out;
    }

    // Re-keyed by func; the first value for each derived key stays.
    template <class V, class F>
    static Map<std::string, V> Uniq(const Map<std::string, V>& datas, F&& func) {
        Map<std::string, V> out;
        for (const auto& entry : datas) {
            out.emplace(func(entry.second), entry.second);
        }
        return out;
    }

    // Each item under callback(item), in list order; a repeated key fails, naming it.
    template <class K, class V, class F>
    [[nodiscard]] static farsail::Result<Map<K, V>> LstToDic(const std::vector<V>& lst, F&& callback) {
        Map<K, V> out;
        for (const V& item : lst) {
            K key = callback(item);
            if (out.contains(key)) {
                return farsail::Error{"LstToDic: repeated key " + KeyText(key)};
            }
            out.emplace(std::move(key), item);
        }
        return out;
    }

    // ================================================================ ordering

    // A new map with the pairs ordered by CompareTo (negative: first before second).
    template <class K, class V, class C>
    static Map<K, V> Sort(const Map<K, V>& datas, C&& CompareTo) {
        std::vector<const std::pair<K, V>*> pairs;
        pairs.reserve(datas.size());
        for (const auto& entry : datas) {
            pairs.push_back(&entry);
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&](const auto* a, const auto* b) { return CompareTo(*a, *b) < 0; });
        Map<K, V> out;
        out.reserve(pairs.size());
        for (const auto* entry : pairs) {
            out.emplace(entry->first, entry->second);
        }
        return out;
    }

    // Sorts the given array in place and returns it.
    template <class T, class C>
    static std::vector<T>& Sort(std::vector<T>& datas, C&& comparer) {
        std::stable_sort(datas.begin(), datas.end(),
                         [&](const T& a, const T& b) { return comparer(a, b) < 0; });
        return datas;
    }

    // Groups -1, 0, 1, 2 in that order, each in input order; other numbers are dropped.
    template <class K, class V>
    static Map<K, V> SortFirstMiddeDown(const Map<K, V>& datas, const Compare<std::pair<K, V>>& compare) {
        std::vector<const std::pair<K, V>*> groups[4];
        for (const auto& entry : datas) {
            int32_t g = compare(entry);
            if (g >= -1 && g <= 2) {
                groups[g + 1].push_back(&entry);
            }
        }
        Map<K, V> out;
        for (const auto& group : groups) {
            for (const auto* entry : group) {
                out.emplace(entry->first, entry->second);
            }
        }
        return out;
    }
    template <class T>
    static std::vector<T> SortFirstMiddeDown(const std::vector<T>& datas, const Compare<T>& compare) {
        std::vector<const T*> groups[4];
        for (const T& item : datas) {
            int32_t g = compare(item);
            if (g >= -1 && g <= 2) {
                groups[g + 1].push_back(&item);
            }
        }
        std::vector<T> out;
        for (const auto& group : groups) {
            for (const T* item : group) {
                out.push_back(*item);
            }
        }
        return out;
    }

    // Each item inserted at a uniformly drawn position of the result; every order is
    // equally likely. A fresh generator per call, seeded from the clock.
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list) {
        std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::vector<T> out;
        out.reserve(list.size());
        for (const T& item : list) {
            std::uniform_int_distribution<size_t> pick(0, out.size());
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(rng)), item);
        }
        return out;
    }

    // ================================================================ aggregates

    // Sum of func(value) (or func(value, key)) over the entries, 32-bit wrapping.
    template <class K, class V, class F>
    static int32_t Sum(const Map<K, V>& dic, F&& func) {
        uint32_t sum = 0;
        for (const auto& [key, value] : dic) {
            if constexpr (std::is_invocable_v<F&, const V&, const K&>) {
                sum += static_cast<uint32_t>(func(value, key));
            } else {
                sum += static_cast<uint32_t>(func(value));
            }
        }
        return static_cast<int32_t>(sum);
    }
    template <class T, class F>
    static int32_t Sum(const std::vector<T>& dic, F&& func) {
        uint32_t sum = 0;
        for (const T& item : dic) {
            sum += static_cast<uint32_t>(func(item));
        }
        return static_cast<int32_t>(sum);
    }

    // Highest score, never below 0 (the running maximum starts at 0).
    template <class K, class V, class F>
    static int32_t Max(const Map<K, V>& dic, F&& func) {
        int32_t best = 0;
        for (const auto& entry : dic) {
            best = std::max<int32_t>(best, func(entry.second));
        }
        return best;
    }

    // ================================================================ walks

    // Item action (T) or index action (int, T). The count is read again before every step.
    template <class T, class F>
    static void Foreach(const std::vector<T>& list, F&& callback) {
        for (size_t i = 0; i < list.size(); ++i) {
            CallItem(callback, static_cast<int32_t>(i), list[i]);
        }
    }
    // A null list does nothing.
    template <class T, class F>
    static void Foreach(const std::vector<T>* list, F&& callback) {
        if (list != nullptr) {
            Foreach(*list, callback);
        }
    }
    template <class T, class F>
    static void For(const std::vector<T>& array, F&& callback) {
        Foreach(array, callback);
    }
    // Last item to first; the count is read once.
    template <class T, class F>
    static void ForeachBack(const std::vector<T>& list, F&& callback) {
        for (size_t i = list.size(); i-- > 0;) {
            callback(list[i]);
        }
    }
    // Each entry with a running index: (pair, index) or (key, value, index).
    template <class K, class V, class F>
    static void ForeachFor(const Map<K, V>& dic, F&& callback) {
        int32_t index = 0;
        for (const auto& entry : dic) {
            if constexpr (std::is_invocable_v<F&, const K&, const V&, int32_t>) {
                callback(entry.first, entry.second, index);
            } else {
                callback(entry, index);
            }
            ++index;
        }
    }
    // Every declared value of T (farsail::EnumValues<T>) in ascending order of value.
    template <class T, class F>
    static void ForeachEnmu(F&& calback) {
        std::vector<T> values(std::begin(farsail::EnumValues<T>::values),
                              std::end(farsail::EnumValues<T>::values));
        std::stable_sort(values.begin(), values.end(), [](T a, T b) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        for (T value : values) {
            calback(value);
        }
    }
    template <class T, class F>
    static void Foreach(F&& calback) {
        ForeachEnmu<T>(calback);
    }

    // ================================================================ queues, maps, paths

    template <class T>
    static void Add(std::deque<T>& queue, T t) {
        queue.push_back(std::move(t));
    }
    // Removes and returns the front item; an empty queue fails.
    template <class T>
    [[nodiscard]] static farsail::Result<T> Remove(std::deque<T>& queue) {
        if (queue.empty()) {
            return farsail::Error{"ListTool.Remove: the queue is empty"};
        }
        T front = std::move(queue.front());
        queue.pop_front();
        return front;
    }

    // Empties the given map; null is left alone.
    template <class K, class V>
    static void DelAll(Map<K, V>* dic) {
        if (dic != nullptr) {
            dic->clear();
        }
    }
    template <class K, class V>
    static void DelAll(Map<K, V>& dic) {
        dic.clear();
    }

    // Drops the point just reached from the front of a path, and one exact repeat of it.
    // An empty list fails.
    [[nodiscard]] static farsail::Result<void> RemoveFirstSavePos(std::vector<farsail::engine::Vec2>& poses);

    // Calls AddOver(target), CutOver(target-1), AddOver(target+1), ... outward, len calls
    // at most; a predicate answering yes marks its side finished, and the rest go to the
    // other side. Precondition: len >= 1.
    static void FunNearIndex(int32_t target, int32_t len, const std::function<bool(int32_t)>& AddOver,
                             const std::function<bool(int32_t)>& CutOver);

private:
    template <class F, class T>
    static void CallItem(F& callback, int32_t index, const T& item) {
        if constexpr (std::is_invocable_v<F&, int32_t, const T&>) {
            callback(index, item);
        } else {
            callback(item);
        }
    }

    template <class K, class V, class F>
    static V Extreme(const Map<K, V>* datas, F& func, bool highest) {
        if (datas == nullptr || datas->empty()) {
            farsail::engine::Log::Info(kNoHaveFirst);
            return V{};
        }
        auto best = datas->begin();
        int32_t bestScore = func(best->second);
        for (auto it = std::next(datas->begin()); it != datas->end(); ++it) {
            int32_t score = func(it->second);
            if (highest ? score > bestScore : score < bestScore) {
                best = it;
                bestScore = score;
            }
        }
        return best->second;
    }

    template <class K>
    static std::string KeyText(const K& key) {
        if constexpr (std::is_convertible_v<const K&, std::string>) {
            return "\"" + std::string(key) + "\"";
        } else if constexpr (std::is_arithmetic_v<K>) {
            return farsail::Format(key);
        } else {
            return "(key)";
        }
    }

    template <class N, class V, class P>
    static farsail::Result<Map<N, V>> ChangeKeyType(const Map<std::string, V>& datas, P&& parse) {
        Map<N, V> out;
        out.reserve(datas.size());
        for (const auto& [key, value] : datas) {
            auto parsed = parse(key);
            if (!parsed) {
                return farsail::Error{"ChangeKey: key \"" + key + "\" is not a decimal integer of its width"};
            }
            if (!out.emplace(*parsed, value).second) {
                return farsail::Error{"ChangeKey: key \"" + key + "\" repeats the number " +
                                      farsail::Format(*parsed)};
            }
        }
        return out;
    }

    template <class N, class V>
    static Map<std::string, V> KeysToText(const Map<N, V>& datas) {
        Map<std::string, V> out;
        out.reserve(datas.size());
        for (const auto& [key, value] : datas) {
            out.emplace(farsail::Format(key), value);
        }
        return out;
    }
};
