// HotTree: counts, their propagation and the badge objects.
#include "features/badges/HotTree.h"

#include <algorithm>
#include <utility>

using farsail::engine::SceneObject;

namespace {

// Keeps a tree of counts in which a change at one node is added to its ancestors, and shows or
// hides the scene objects bound to each node. hotNum does the central work: it passes the
// difference upwards, updates isShow, calls showHot and switches the bound objects. Each binding
// remembers the name of the object's parent, and an object found under a different parent name is
// unbound instead of switched. Parents are held weakly and children by shared pointers, so nodes
// must themselves be owned by a shared_ptr.
std::string ParentName(const SceneObject& item) {
    const farsail::engine::Transform* parent = item.GetTransform().Parent();
    return parent != nullptr ? parent->Owner().Name() : std::string();
}

}  // namespace

void HotTree::hotNum(int32_t value) {
    const int32_t old = _hotNum;
    if (value == old) {
        return;
    }
    if (std::shared_ptr<HotTree> up = father.lock()) {
        // Counts wrap like the 32-bit counters they are.
        const int64_t sum = static_cast<int64_t>(up->hotNum()) + value - old;
        up->hotNum(static_cast<int32_t>(static_cast<uint32_t>(sum)));
    }
    // A change between two nonzero counts leaves isShow as it was.
    if (value == 0) {
        isShow = false;
    } else if (old == 0) {
        isShow = true;
    }
    if (showHot) {
        showHot(isShow);
    }
    // Iterates over a copy because entries are erased from hotItems inside the loop.
    const std::vector<HotItem> snapshot = hotItems;
    for (const HotItem& entry : snapshot) {
        SceneObject* item = entry.item.Get();
        if (item == nullptr) {
            continue;
        }
        if (ParentName(*item) != entry.parentName) {
            auto moved = std::find_if(hotItems.begin(), hotItems.end(),
                                      [&](const HotItem& h) { return h.item == entry.item; });
            if (moved != hotItems.end()) {
                hotItems.erase(moved);
            }
            continue;
        }
        item->SetActive(isShow);
    }
    // Written last, so _hotNum still holds the old count while the parent, showHot and the objects
    // are updated.
    _hotNum = value;
}

std::shared_ptr<HotTree> HotTree::Child(const std::string& id) const {
    auto found = childs.find(id);
    return found != childs.end() ? found->second : nullptr;
}

// An id already present keeps its node and the argument is ignored. A count the child already
// holds is not added to this node.
void HotTree::AddTree(const std::string& id, std::shared_ptr<HotTree> child) {
    if (childs.find(id) != childs.end()) {
        return;
    }
    if (!child) {
        child = std::make_shared<HotTree>();
    }
    child->father = weak_from_this();
    childs.emplace(id, std::move(child));
}

void HotTree::RemoveTree(const std::string& id) {
    std::shared_ptr<HotTree> child = Child(id);
    if (!child) {
        return;
    }
    // Descendants are zeroed first, each taking its share off the ancestors; the final call clears
    // what remains in the child itself. The nodes stay in childs with a count of 0.
    std::vector<std::string> ids;
    ids.reserve(child->childs.size());
    for (const auto& entry : child->childs) {
        ids.push_back(entry.first);
    }
    for (const std::string& grandchild : ids) {
        child->RemoveTree(grandchild);
    }
    child->hotNum(0);
}

void HotTree::AddhotItems(SceneObject* item, bool isClearItem, int32_t /*id*/) {
    if (item == nullptr || !item->Alive()) {
        return;
    }
    farsail::engine::Ref<SceneObject> handle(item);
    const bool known =
        std::any_of(hotItems.begin(), hotItems.end(), [&](const HotItem& h) { return h.item == handle; });
    if (!known) {
        hotItems.push_back({handle, ParentName(*item)});
    }
    // Applies the current count at once, also to an object already bound, because hotNum returns
    // early when the value does not change.
    item->SetActive(_hotNum > 0);
    if (isClearItem) {
        CleaNullhotItems();
    }
}

void HotTree::CleaNullhotItems() {
    hotItems.erase(std::remove_if(hotItems.begin(), hotItems.end(), [](const HotItem& h) { return !h.item; }),
                   hotItems.end());
}
