/*
 * Hands shared_ptr holds to TreeRelease::Drop, directly or through the tree's setters, and then
 * looks at what was freed, where and when. Parts with a recording deleter report order and thread,
 * while weak_ptrs watch real tree records. The frees run on another thread, so a test calls Flush
 * before it checks what a handover released.
 */
#include "data/TreeRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"

using farsail::TreeRelease;

namespace {

// What the parts' deleters saw: the order they ran in and their threads.
struct Frees {
    // Deleters may write from the worker while the test thread reads, so both sides take this
    // lock.
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

// The deleter keeps a reference to frees, so frees must outlive the part. It still receives the
// int pointer although the caller holds a shared_ptr<void>.
std::shared_ptr<void> Part(Frees& frees, int id) {
    return std::shared_ptr<int>(new int(id), [&frees](int* p) {
        std::lock_guard<std::mutex> lock(frees.mutex);
        frees.order.push_back(*p);
        frees.threads.push_back(std::this_thread::get_id());
        delete p;
    });
}

}  // namespace

TEST(TreeRelease, LastHoldsAreFreedOnTheWorkerInTheOrderHandedOver) {
    Frees frees;
    for (int id = 1; id <= 5; ++id) {
        TreeRelease::Drop(Part(frees, id));
    }
    TreeRelease::Flush();
    std::lock_guard<std::mutex> lock(frees.mutex);
    EXPECT_EQ(frees.order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (std::thread::id thread : frees.threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST(TreeRelease, PartsHeldElsewhereStayAndNullIsIgnored) {
    Frees frees;
    std::shared_ptr<void> kept = Part(frees, 7);
    TreeRelease::Drop(kept);
    TreeRelease::Drop(nullptr);
    TreeRelease::Flush();
    EXPECT_EQ(kept.use_count(), 1);
    {
        // The lock must end before kept.reset(): that drops the last hold, so the deleter runs on
        // this thread and takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(frees.mutex);
        EXPECT_TRUE(frees.order.empty());
    }
    kept.reset();
    std::lock_guard<std::mutex> lock(frees.mutex);
    ASSERT_EQ(frees.threads.size(), 1u);
    EXPECT_EQ(frees.threads[0], std::this_thread::get_id());
}

// A setter that replaces a node or collection hands the old one over; storing the same
// object again keeps it, and a node still held by a reader stays whole.
TEST(TreeRelease, TreeSettersHandReplacedPartsOver) {
    TreeData::Root root;
    auto list = std::make_shared<TreeData::RoleList>();
    list->RoleInfoList()->push_back(std::make_shared<TreeData::RoleInfoListone>());
    std::weak_ptr<TreeData::RoleList> old = list;
    // Watches a record two levels down, so its expiry shows that the inner list and its records
    // went along with the RoleList.
    std::weak_ptr<TreeData::RoleInfoListone> entry = list->RoleInfoList()->front();
    root.All()->RoleList(list);
    // Leaves the tree as the only owner, so a wrong release by the self-assignment below would
    // show up as an expired weak_ptr.
    list.reset();
    root.All()->RoleList(root.All()->RoleList());
    TreeRelease::Flush();
    EXPECT_FALSE(old.expired());

    std::shared_ptr<TreeData::RoleList> reader = old.lock();
    root.All()->RoleList(std::make_shared<TreeData::RoleList>());
    TreeRelease::Flush();
    ASSERT_FALSE(old.expired());
    EXPECT_EQ(reader->RoleInfoList()->size(), 1u);
    reader.reset();
    EXPECT_TRUE(old.expired());

    root.All()->RoleList()->RoleInfoList(std::make_shared<farsail::TreeList<TreeData::RoleInfoListone>>());
    auto held = std::make_shared<TreeData::RoleList>();
    std::weak_ptr<TreeData::RoleList> replaced = root.All()->RoleList();
    root.All()->RoleList(held);
    TreeRelease::Flush();
    EXPECT_TRUE(replaced.expired());
    EXPECT_TRUE(entry.expired());
    EXPECT_EQ(root.All()->RoleList(), held);
}
