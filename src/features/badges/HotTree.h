#pragma once
// HotTree: one node of a red-point badge tree. A counter with a father and children;
// a change of the count travels to every ancestor first (nearer the root first), then
// the node's shown state, its `showHot` callback and its badge objects follow, and the
// count is stored last. Inner nodes hold the sum of the changes of their children
// since they were linked, plus whatever was set on them directly.
//
// Badge objects are interface elements registered by windows, kept as weak handles
// with the name their parent element had at registration: a destroyed object is
// skipped (CleaNullhotItems removes it), a moved one (parent of another name) is
// dropped at the next change. Children are never taken out: "remove" zeroes.
// A node may be listed under several fathers; only the last it was linked to receives
// its changes. Nodes are shared handles; the father link does not own. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"

class HotTree : public std::enable_shared_from_this<HotTree> {
public:
    struct HotItem {
        farsail::engine::Ref<farsail::engine::SceneObject> item;
        std::string parentName;
    };

    // Set on the roots the badge registry creates; nothing reads it.
    bool isRoot = false;
    // Receives this node's changes; none for a root never linked under another node.
    std::weak_ptr<HotTree> father;
    // Told the new shown state on every change of the count (hotNum still reads the old one).
    std::function<void(bool)> showHot;
    // Children by id ("0", "-1", activity keys, words).
    farsail::OrderedMap<std::string, std::shared_ptr<HotTree>> childs;
    // Registered badge objects with their parent's name at registration, in order.
    std::vector<HotItem> hotItems;
    bool isShow = false;
    // Nothing sets or reads it.
    int32_t Id = 0;

    int32_t hotNum() const { return _hotNum; }
    // The one way counts change (see the header).
    void hotNum(int32_t value);

    // The child `id`, or null.
    std::shared_ptr<HotTree> Child(const std::string& id) const;
    // Links `child` (a new empty node when none) under `id`; nothing when `id` is taken.
    // The child's current count is not added here.
    void AddTree(const std::string& id, std::shared_ptr<HotTree> child = nullptr);
    // Zeroes the subtree of child `id`, deepest first; the nodes stay.
    void RemoveTree(const std::string& id);
    // Registers `item` (first registration keeps its parent name), then shows it when the
    // count is above 0 and hides it otherwise. `id` is not used.
    void AddhotItems(farsail::engine::SceneObject* item, bool isClearItem = false, int32_t id = 0);
    // Drops every registered object that has been destroyed.
    void CleaNullhotItems();

private:
    int32_t _hotNum = 0;
};
