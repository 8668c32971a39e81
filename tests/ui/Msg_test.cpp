#include "ui/Msg.h"

#include <gtest/gtest.h>

#include "common/FakeTranslations.h"
#include "tables/manager/TableMgr.h"

using farsail::testing::FakeTranslations;

namespace {

TEST(Msg, ShowTranslatesAndQueuesEachWaitingTextOnce) {
    FakeTranslations english(Language::English);
    english.Build(&TableMgr::gameMscs)["背包已满"] = "Bag full";
    english.Build(&TableMgr::gameMscs)["{0}级解锁"] = "Unlocks at {0}";
    english.Build(&TableMgr::gameMscs)["{0}和{1}"] = "{0} and {1}";
    Msg::Clear();
    Msg::Show("背包已满");
    Msg::Show1("{0}级解锁", "5");
    Msg::Show("背包已满");  // the same text is already waiting
    Msg::Show2("{0}和{1}", "a", "b");
    Msg::Show("没有翻译");
    EXPECT_EQ(Msg::waiting, (std::vector<std::string>{"Bag full", "Unlocks at 5", "a and b", "没有翻译"}));
    Msg::Clear();
    Msg::Show("背包已满");
    EXPECT_EQ(Msg::waiting, (std::vector<std::string>{"Bag full"})) << "shown again once the queue is empty";
    Msg::Clear();
    TableMgr::Instance().clear();
}

}  // namespace
