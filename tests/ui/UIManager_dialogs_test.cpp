// Dialogs, the short-cut pop-ups, the waiting indicator and the notices of the window manager.
#include <gtest/gtest.h>

#include <functional>

#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_SerBack.gen.h"
#include "features/world/ExploreData.h"
#include "net/GameServerNetwork.h"
#include "ui/WindowFixture.h"
#include "ui/widgets/HorseLampCity.h"
#include "ui/widgets/NewText.h"

namespace farsail::testing {
namespace {

// Stands in for both the player and the server: Opened reads which pop-ups came up, Answer closes
// one with a result, and Reply answers the request at the head of the queue. Nothing is answered
// by itself, so a test can check the state between any two steps.
class UIManagerDialogs : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Serve({"UIWarnTip", "UIUseItemHaveSetNumTip", "UIInputTip", "UISelectTip", "UIAwardNorTip",
               "UIScreenShoot"});
        StartScene();
        // Drops the events of the scene start, so that Opened reports just what the test causes.
        TakeEvents();
        // Requests only queue: the test answers them itself.
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
        ExploreData::Instance().clear();
        TableMgr::Instance().AllSkinName.reset();
    }
    // The network queue, exploration data and skin names are global and outlive a test, so they
    // are reset here as well as in SetUp. The base class comes last, mirroring SetUp.
    void TearDown() override {
        GameServerNetwork::Init();
        ExploreData::Instance().clear();
        TableMgr::Instance().AllSkinName.reset();
        WindowFixture::TearDown();
    }
    // The parameter of every pop-up `name` opened since the last call.
    std::vector<std::string> Opened(const std::string& name) {
        std::vector<std::string> params;
        const std::string prefix = name + ".BaseInit:";
        // TakeEvents hands over all events at once, so asking for one pop-up also discards the
        // events of the others. Read everything needed about one step before asking for the next
        // name.
        for (const std::string& e : TakeEvents()) {
            // Searching backwards from position 0 can match only at the start of the text.
            // "UIWarnTip.BaseInit:true_msg" therefore yields "true_msg" for UIWarnTip.
            if (e.rfind(prefix, 0) == 0)
                params.push_back(e.substr(prefix.size()));
        }
        return params;
    }
    // The player closes pop-up `name` with `result`.
    void Answer(const std::string& name, const std::string& result) {
        UIManager::CloseTip(result, name);
        RunFrames(1);
    }
    // The queued request of `route`, answered as the server would: state 1, then the
    // queue's continuation.
    bool Reply(const std::string& route) {
        if (GameServerNetwork::dicCallServerDatas.empty())
            return false;
        // The call is removed before its route is compared, so a mismatch also uses it up. Callers
        // wrap Reply in ASSERT_TRUE and stop there.
        std::optional<CallServerData> call = GameServerNetwork::dicCallServerDatas.TakeFirst();
        if (call->messageName != route)
            return false;
        // The state is written to the tables before OnReply, because the continuation runs inside
        // that call and the reply text "{}" carries no state.
        tables.root->SerBack()->State(1);
        GameServerNetwork::OnReply(*call, "{}");
        return true;
    }
    // Empty parts are kept: "a__b" gives "a", "" and "b", and an empty text gives one empty part.
    static std::vector<std::string> SplitAt(const std::string& text, char separator) {
        std::vector<std::string> parts;
        size_t begin = 0;
        for (size_t at; (at = text.find(separator, begin)) != std::string::npos; begin = at + 1) {
            parts.push_back(text.substr(begin, at - begin));
        }
        parts.push_back(text.substr(begin));
        return parts;
    }
};

TEST_F(UIManagerDialogs, DialogParameterTextsPassTheTextsAsGiven) {
    using Show = std::function<bool()>;
    // An empty callback must be accepted, since each dialog below is also closed with a result.
    const UIManager::CloseCallback none;
    struct Case {
        const char* name;
        Show show;
        std::vector<std::string> fields;
    };
    // The first field tells the two kinds apart: "false" for the sure dialogs and "true" for the
    // warn dialogs. The rest is joined with '_' and not escaped, so the message "a_b" arrives as
    // two fields and shifts the captions by one place.
    const Case cases[] = {
        {"one-button sure", [&] { return UIManager::ShowSureWarn("msg", none); }, {"false", "msg"}},
        {"one-button warn", [&] { return UIManager::ShowWarn("msg", none); }, {"true", "msg"}},
        {"bool warn", [&] { return UIManager::ShowWarnBool("msg", {}); }, {"true", "msg"}},
        {"warn with captions",
         [&] { return UIManager::ShowWarn("msg", "A", "B", none); },
         {"true", "msg", "A", "B"}},
        {"sure with captions",
         [&] { return UIManager::ShowSureWarn("msg", "A", "B", none); },
         {"false", "msg", "A", "B"}},
        {"a message holding '_'",
         [&] { return UIManager::ShowWarn("a_b", "A", "B", none); },
         {"true", "a", "b", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.show());
        // The pop-up opens over the following frames, not inside the Show call, so its parameter
        // can be read only after these.
        RunFrames(2);
        std::vector<std::string> params = Opened("UIWarnTip");
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(SplitAt(params[0], '_'), c.fields);
        // Each dialog has to be closed before the next case, because a second one is refused while
        // one is open.
        Answer("UIWarnTip", "0");
        EXPECT_TRUE(UIManager::OpenTipNames.empty());
    }
}

TEST_F(UIManagerDialogs, WarnBoolIsTrueOnlyForTheResultOne) {
    // "11" guards against a comparison that looks just at the first character, and the empty text
    // covers a dialog closed without a result.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"", false}, {"11", false}};
    for (const auto& [result, expected] : cases) {
        SCOPED_TRACE(result);
        // Collecting the answers in a list also checks that the callback runs exactly once.
        std::vector<bool> answers;
        ASSERT_TRUE(UIManager::ShowWarnBool("m", [&](bool ok) { answers.push_back(ok); }));
        RunFrames(2);
        Answer("UIWarnTip", result);
        EXPECT_EQ(answers, std::vector<bool>{expected});
    }
}

TEST_F(UIManagerDialogs, UnderTheQuickGameNothingOpensAndTheSureMessageIsStillLogged) {
    // This window name alone makes the dialogs refuse; no such window is really opened.
    UIManager::OpenUIName = "UIActiveEyeQuickGame";
    int callbacks = 0;
    auto count = [&](const std::string&) { ++callbacks; };
    EXPECT_FALSE(UIManager::ShowSureWarn("sure one", count));
    EXPECT_FALSE(UIManager::ShowSureWarn("sure two", "A", "B", count));
    EXPECT_FALSE(UIManager::ShowWarn("warn one", count));
    EXPECT_FALSE(UIManager::ShowWarn("warn two", "A", "B", count));
    EXPECT_FALSE(UIManager::ShowWarnBool("warn bool", [&](bool) { ++callbacks; }));
    RunFrames(3);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_TRUE(Opened("UIWarnTip").empty());
    // Closing a dialog that was refused must not reach its callback, which would happen if the
    // callback were stored before the refusal.
    UIManager::CloseTip("1", "UIWarnTip");
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sure one"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sure two"));
    // The sure dialogs log their text as an error even when refused, while the warn dialogs do
    // not.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "warn one"));
}

TEST_F(UIManagerDialogs, ADialogIsRefusedWhileAWindowChangeRunsOrWhileOneIsOpen) {
    EventTriggerListener::IsUIChanging = true;
    EXPECT_FALSE(UIManager::ShowSureWarn("first", {}));
    EventTriggerListener::IsUIChanging = false;
    std::vector<std::string> results;
    EXPECT_TRUE(
        UIManager::ShowSureWarn("second", [&](const std::string& r) { results.push_back("second:" + r); }));
    RunFrames(2);
    // A refused dialog must also leave the open one alone: if "third" replaced the stored
    // callback, the answer below would go to the wrong caller.
    EXPECT_FALSE(
        UIManager::ShowWarn("third", [&](const std::string& r) { results.push_back("third:" + r); }));
    Answer("UIWarnTip", "1");
    EXPECT_EQ(results, std::vector<std::string>{"second:1"});
    // One parameter in the list means that neither "first" nor "third" opened late, after the
    // block was gone.
    EXPECT_EQ(Opened("UIWarnTip"), std::vector<std::string>{"false_second"});
}

TEST_F(UIManagerDialogs, ItemUseSendsTheChosenCountAndRunsTheCallbackAfterTheReply) {
    int done = 0;
    UIManager::ShowAddPs([&] { ++done; });
    RunFrames(2);
    // The parameter has the form item#title#1, with the item id first.
    EXPECT_EQ(Opened("UIUseItemHaveSetNumTip"), std::vector<std::string>{"300064#体力补充#1"});
    Answer("UIUseItemHaveSetNumTip", "0");
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty()) << "nothing chosen: nothing sent";

    UIManager::ShowAddPs([&] { ++done; });
    RunFrames(2);
    Answer("UIUseItemHaveSetNumTip", "3");
    EXPECT_EQ(tables.root->Our()->Temp()->Num(), 3);
    EXPECT_EQ(tables.root->Our()->Temp()->BagUseType(), 3);
    ASSERT_EQ(GameServerNetwork::dicCallServerDatas.size(), 1u);
    // The request is taken by hand instead of through Reply, so that its body can be checked and
    // the callback count read before the answer.
    std::optional<CallServerData> sent = GameServerNetwork::dicCallServerDatas.TakeFirst();
    EXPECT_EQ(sent->messageName, "Game/BagUse");
    // The search covers neighbouring fields in one piece, so their order in the body is checked
    // too.
    EXPECT_NE(sent->data.find(R"("Key":300064,"Num":3,"BagUseType":3)"), std::string::npos) << sent->data;
    EXPECT_EQ(done, 0) << "only after the reply";
    tables.root->SerBack()->State(1);
    GameServerNetwork::OnReply(*sent, "{}");
    EXPECT_EQ(done, 1);
}

TEST_F(UIManagerDialogs, ItemUseByIdOpensTheExplorationLogOnlyForItsItems) {
    struct Case {
        int32_t item;
        bool opensLog;
    };
    // The log is opened for items 300076 to 300090, both ends included. 300075 and 300091 lie just
    // outside, and 300080 lies within.
    for (const Case c : {Case{300080, true}, Case{300076, true}, Case{300090, true}, Case{300091, false},
                         Case{300075, false}}) {
        SCOPED_TRACE(c.item);
        // Every case starts without exploration data and with an empty queue, so a request left by
        // one case cannot pass for that of the next.
        ExploreData::Instance().clear();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
        int done = 0;
        UIManager::ShowAddById(c.item, "title", [&] { ++done; });
        RunFrames(2);
        EXPECT_EQ(Opened("UIUseItemHaveSetNumTip"),
                  std::vector<std::string>{std::to_string(c.item) + "#title#1"});
        Answer("UIUseItemHaveSetNumTip", "2");
        // Answering the item use runs its continuation, which for the log items queues the second
        // request, Explore/Search.
        ASSERT_TRUE(Reply("Game/BagUse"));
        if (!c.opensLog) {
            EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
            EXPECT_EQ(done, 0) << "other items run nothing more";
            continue;
        }
        EXPECT_EQ(done, 0) << "the log is fetched first";
        ASSERT_TRUE(Reply("Explore/Search"));
        EXPECT_EQ(done, 1);
    }
}

TEST_F(UIManagerDialogs, ShortCutPopUpsHandOnTheirResults) {
    std::string entered;
    UIManager::GetInputStr([&](const std::string& text) { entered = text; });
    RunFrames(2);
    Answer("UIInputTip", "hello");
    EXPECT_EQ(entered, "hello");

    // The awards in the tables decide whether the list opens, so the same call is made once
    // without an award and once with one.
    UIManager::CheckAward({});
    RunFrames(2);
    EXPECT_TRUE(Opened("UIAwardNorTip").empty()) << "no award: no award list";
    tables.root->Our()->Temp()->Awards()->push_back(std::make_shared<TreeData::Awardsone>());
    UIManager::CheckAward({});
    RunFrames(2);
    EXPECT_EQ(Opened("UIAwardNorTip").size(), 1u);
    UIManager::CloseTip("0", "UIAwardNorTip");
    RunFrames(1);

    std::vector<std::vector<int32_t>> chosen;
    OrderedMap<std::string, std::string> input;
    input.insert({"k", "v"});
    // Result "1" hands on the edited list, while "0" still runs the callback but with an empty
    // list. The caller is told in both cases.
    for (const char* result : {"1", "0"}) {
        UIManager::OpenFilter(input, [&](const std::vector<int32_t>& f) { chosen.push_back(f); });
        RunFrames(2);
        EXPECT_EQ(UIManager::FliterTipUseDatas.at("k"), "v");
        UIManager::flitLst = {4, 2};  // the pop-up's logic edits the list
        Answer("UISelectTip", result);
    }
    EXPECT_EQ(chosen, (std::vector<std::vector<int32_t>>{{4, 2}, {}}));
    UIManager::FilterInit();
    EXPECT_TRUE(UIManager::flitLst.empty());
}

TEST_F(UIManagerDialogs, WaitingIndicatorClearsTheCallingFlagShowingOrHiding) {
    engine::SceneObject* indicator = Child(root, "CanvasWarn/wait");
    ASSERT_NE(indicator, nullptr);
    for (bool show : {true, false}) {
        // The flag is raised again for each pass, so hiding has to clear it by itself and cannot
        // profit from the earlier call.
        EventTriggerListener::IsCallingServer = true;
        UIManager::Wait(show);
        EXPECT_FALSE(EventTriggerListener::IsCallingServer);
        EXPECT_EQ(indicator->ActiveSelf(), show);
    }
}

// Builds the object tree that ShowGift fills, with one part for each gift kind and a shared mask,
// and supplies two skin names for the id lookup.
class GiftNotice : public UIManagerDialogs {
protected:
    void SetUp() override {
        UIManagerDialogs::SetUp();
        gift = Make("gift", Child(root, "CanvasWarn"));
        for (const char* path : {"mask", "beskin/top/image/desc", "bebless/obj/name", "bebless/obj/desc",
                                 "beflower/top/num", "beflower/top/desc"}) {
            engine::SceneObject* at = gift;
            for (const std::string& part : SplitAt(path, '/')) {
                engine::SceneObject* next = Child(at, part);
                // An existing object is reused, because paths share their beginnings:
                // "beflower/top/num" and "beflower/top/desc" need the same "top". A second "top"
                // would split the texts over two objects.
                at = next != nullptr ? next : Make(part, at);
            }
            // Here `at` is the last object of the path. It starts hidden, so a later Shown result
            // for the mask comes from ShowGift.
            at->SetActive(false);
            if (std::string(path) != "mask")
                at->AddComponent<engine::ui::Text>();
        }
        for (const char* kind : {"beskin", "bebless", "beflower"}) Child(gift, kind)->SetActive(false);
        // AllSkinName is an optional that the base SetUp has reset, so the map must be created
        // before names are inserted.
        TableMgr::Instance().AllSkinName.emplace();
        TableMgr::Instance().AllSkinName->insert({123456, "Sail"});
        TableMgr::Instance().AllSkinName->insert({1234, "Short"});
    }
    std::string TextAt(const std::string& path) {
        engine::SceneObject* o = Child(gift, path);
        return o != nullptr ? o->GetComponent<engine::ui::Text>()->GetText() : "missing";
    }
    // ActiveSelf reads the object's own flag and ignores whether its parents are hidden.
    bool Shown(const std::string& path) { return Child(gift, path)->ActiveSelf(); }
    engine::SceneObject* gift = nullptr;
};

TEST_F(GiftNotice, EachGiftKindFillsItsOwnPart) {
    struct Case {
        const char* name;
        int32_t index;
        const char* initiator;
        const char* propId;
        const char* attach;
        const char* shownPart;
        const char* path;
        const char* text;
        bool error = false;
    };
    // A skin id loses its last five characters before the lookup: "12345600001" becomes 123456,
    // which is "Sail". "1234" is too short and is parsed whole, giving "Short". "ab00001" leaves
    // "ab", which is no number, so the name stays empty and one error is logged. For flowers the
    // count follows the '_', so "3_99" shows x99. Markup tags are stripped from names and
    // blessings.
    const Case cases[] = {
        {"skin", 2, "Bob", "12345600001", "", "beskin", "beskin/top/image/desc",
         "Bob  向您赠送了时装  [Sail]  请前往邮箱领取"},
        {"skin id shorter than 5: parsed whole", 2, "Bob", "1234", "", "beskin", "beskin/top/image/desc",
         "Bob  向您赠送了时装  [Short]  请前往邮箱领取"},
        {"skin id that is no number", 2, "Bob", "ab00001", "", "beskin", "beskin/top/image/desc",
         "Bob  向您赠送了时装  []  请前往邮箱领取", true},
        {"blessing", 1, "Ann", "", "fair winds", "bebless", "bebless/obj/name", "Ann  对您说"},
        {"blessing text", 1, "Ann", "", "<b>fair</b> winds", "bebless", "bebless/obj/desc", "fair winds"},
        {"flowers", 0, "Cy", "3_99", "", "beflower", "beflower/top/num", "x99"},
        {"flowers desc", 0, "Cy", "3_99", "", "beflower", "beflower/top/desc", "Cy向您赠送了鲜花x99"},
        {"tagged name", 1, "<color=#ff0000>Eve</color><size=90>", "", "", "bebless", "bebless/obj/name",
         "Eve  对您说"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are counted per case, so those of the case before must be gone.
        log.Clear();
        TreeData::GiveTemp data;
        data.Initiator(c.initiator);
        data.PropId(c.propId);
        data.Attach(c.attach);
        UIManager::Transform* handed = nullptr;
        UIManager::ShowGift(c.index, data, [&](UIManager::Transform* t) { handed = t; });
        // The callback has already run when ShowGift returns, and it receives the gift root rather
        // than the part that was filled.
        EXPECT_EQ(handed, &gift->GetTransform());
        EXPECT_TRUE(Shown("mask"));
        EXPECT_TRUE(Shown(c.shownPart));
        EXPECT_EQ(TextAt(c.path), c.text);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1 : 0);
    }
}

TEST_F(GiftNotice, AnotherIndexRunsNoCallback) {
    TreeData::GiveTemp data;
    bool called = false;
    // Index 3 belongs to no gift kind: the mask still appears, but no part is shown and the
    // callback is left out.
    UIManager::ShowGift(3, data, [&](UIManager::Transform*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(Shown("mask"));
    EXPECT_FALSE(Shown("beskin") || Shown("bebless") || Shown("beflower"));
}

TEST_F(UIManagerDialogs, AnnouncementsScrollOneAfterTheOther) {
    engine::SceneObject* bar = Make("allnotice", Child(root, "CanvasWarn"));
    engine::SceneObject* label = Make("text", bar);
    auto* text = label->AddComponent<NewText>();
    auto* lamp = bar->AddComponent<HorseLampCity>();
    lamp->mask = &engine::ui::AddRect(*bar);
    lamp->text = &engine::ui::AddRect(*label);
    lamp->isBarrage = true;  // every announcement runs through the strip
    // The strip starts hidden, so being active later proves that ShowAllPeople showed it.
    bar->SetActive(false);
    UIManager::descs = {"first", "second"};
    UIManager::ShowAllPeople();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(text->GetText(), "first");
    RunFrames(1);
    EXPECT_TRUE(lamp->inited) << "scrolling from the end of the frame";
    // A call during a running announcement changes nothing; the queue moves on through the strip's
    // callback.
    UIManager::ShowAllPeople();
    EXPECT_EQ(text->GetText(), "first") << "the second waits while the first scrolls";
    ASSERT_TRUE(lamp->callback);
    lamp->callback();  // the first has scrolled through
    EXPECT_EQ(text->GetText(), "second");
    // An announcement stays at the front of the list while it scrolls and is removed once it is
    // through. So "second" is both on screen and still listed here.
    EXPECT_EQ(UIManager::descs, std::vector<std::string>{"second"});
    EXPECT_TRUE(UIManager::IsScrollPlay);
    // With the list empty after this one, the callback ends the run and hides the strip, which
    // lets a later announcement start afresh.
    lamp->callback();
    EXPECT_TRUE(UIManager::descs.empty());
    EXPECT_FALSE(UIManager::IsScrollPlay);
    EXPECT_FALSE(bar->ActiveSelf());
}

TEST_F(UIManagerDialogs, NoticesAreHiddenWhileADrawPopUpIsOpen) {
    EXPECT_TRUE(UIManager::ShowAllNotice());
    for (const char* name : {"UIGetNewHeroTip", "UIGetNewMgHeroTip", "UIPubDrawTip"}) {
        // The draw pop-up stands second, behind an ordinary one, so a look at the first entry
        // alone would miss it.
        UIManager::OpenTipNames = {"UITipA", name};
        EXPECT_FALSE(UIManager::ShowAllNotice()) << name;
    }
    UIManager::OpenTipNames = {"UITipA"};
    EXPECT_TRUE(UIManager::ShowAllNotice());
    // The names were entered by hand with no windows behind them, so they are taken out before
    // TearDown.
    UIManager::OpenTipNames.clear();
}

}  // namespace
}  // namespace farsail::testing
