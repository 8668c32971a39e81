// The SDK facade over the in-memory Java side and the loopback game server: login
// confirmed by "Account/Check", the listener, payment with its order checks, review,
// share, crash keys and the tracking consent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/LoopbackHttpsServer.h"
#include "common/SdkFixture.h"
#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/SceneMainData.h"
#include "sdk/OmSdk.h"

namespace {

namespace S = OmTechnology::TempraSDK::Services;
using farsail::android::FakeCrossAdapter;
using farsail::android::JText;
using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

constexpr const char* kToken = "sdk-tok-8f3a";

// Ties the facade singleton, the static configuration and a loopback server together for one test.
// The state it touches is process-wide, so what SetUp points at this test has to be put back in
// TearDown.
class Facade : public farsail::testing::SdkFixture {
protected:
    void SetUp() override {
        // The check travels over HTTPS to the loopback server, so the server's CA file has to be
        // in place before the first request goes out.
        farsail::WebRequest::SetDefaultCaFile(server.CaFile());
        Config::HttoAddress = server.Url("/");
        // The tree is shared with the `root` member, so a test can read there what the login path
        // wrote through AllValueData.
        AllValueData::Instance().rootData = root;
        // The singleton outlives a test, so whatever an earlier one left in it is dropped before
        // the next begins.
        OmSdk::Instance().clear();
    }
    void TearDown() override {
        // Cleared first, while the tree and the server are both still there; the server goes only
        // with the fixture's members, after TearDown.
        OmSdk::Instance().clear();
        AllValueData::Instance().rootData = nullptr;
        farsail::WebRequest::SetDefaultCaFile({});
        Config::HttoAddress = m_address;
    }
    OmSdk& sdk() { return OmSdk::Instance(); }

    // Frames (with the worker's real time in between) until `done` holds; bounded.
    bool FramesUntil(const std::function<bool()>& done) {
        // At most 3000 rounds of one frame and a sleep of at least 1 ms, so a condition that never
        // holds costs three seconds or more. It is tested before each frame, so one that already
        // holds runs no frame.
        for (int i = 0; i < 3000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, because after the last round the loop ends on its counter without
        // testing what that final frame changed.
        return done();
    }
    // The user info of a sign-in, as the Java side sends it.
    static std::string UserInfoText(const std::string& token) {
        // The raw string stops just after the opening quote of the token's value and resumes with
        // the closing one. The token is pasted in unescaped, so it must hold no quote or
        // backslash.
        return R"({"isTourist":false,"serviceProvider":"google","token":")" + token + R"(","uid":"sdk-uid"})";
    }
    // Scans the captured lines of whatever level for three texts: the SDK token, the beginning of
    // the check's request body, and the user id from the default server reply.
    bool NoSecretLogged() const {
        for (const auto& line : log.Lines()) {
            if (line.message.find(kToken) != std::string::npos)
                return false;
            // Catches a logged request body even when the token in it is cut short after its first
            // three letters.
            if (line.message.find("UserToken\":\"sdk") != std::string::npos)
                return false;
            if (line.message.find("game-77") != std::string::npos)
                return false;
        }
        return true;
    }

    // The default answer confirms user "game-77". This member and holdReply are declared before
    // `server`, whose handler reads both through `this`: they are built before it and destroyed
    // after it.
    std::string checkReply = R"({"Code":1,"Data":{"uid":"game-77","extra":"x"}})";
    // Runs in the server's handler before the answer is built, so a test can hold a reply back.
    // Left empty, the server answers at once.
    std::function<void()> holdReply;
    // The handler answers 200 whatever the path or body, so a test varies only the JSON text; a
    // failing transport needs another address instead.
    LoopbackHttpsServer server{[this](const ReceivedRequest&) {
        if (holdReply)
            holdReply();
        return CannedReply{200, {{"Content-Type", "application/json"}}, checkReply};
    }};
    std::shared_ptr<TreeData::Root> root = std::make_shared<TreeData::Root>();

private:
    // Initialised when the fixture is constructed, which is before SetUp overwrites the address,
    // so it holds the value TearDown restores.
    std::string m_address = Config::HttoAddress;
};

// With a user already known, Login runs its callback inside the call, which is why no frame is run
// before the count is checked.
TEST_F(Facade, LoginWhenSignedInRunsTheCallbackWithoutTheSdk) {
    sdk().BaseInit();
    OmSdk::NowUser("game-1");
    int ran = 0;
    sdk().Login([&] { ++ran; }, nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(cross().Calls().empty());
}

// Follows a login from end to end: the Java login gives a promise, its user info carries the
// token, the token is posted to the server, and the uid in the reply becomes both the current user
// and the account's name in the tree.
TEST_F(Facade, ASuccessfulLoginIsConfirmedByTheServer) {
    engine.App().isDevelopmentBuild = true;  // the layer's diagnostic lines too
    sdk().BaseInit();
    // The promise stays open until ResolveLast, which plays the moment the player finishes signing
    // in.
    cross().Respond("LoginService", "login", Responder::Promise());
    int ran = 0;
    // The error callback also makes `ran` nonzero, so a failed login ends the wait at once and
    // then shows as -100 instead of running into the frame limit.
    sdk().Login([&] { ++ran; }, [&](std::exception_ptr) { ran = -100; });
    ResolveLast(true, UserInfoText(kToken));
    ASSERT_TRUE(FramesUntil([&] { return ran != 0; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(OmSdk::NowUser(), "game-77");
    EXPECT_EQ(root->Our()->Account()->Username(), "game-77");
    EXPECT_FALSE(OmSdk::userToken.has_value()) << "the login path leaves the token alone";
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/Account/Check");
    EXPECT_EQ(requests[0].body, std::string(R"({"UserToken":")") + kToken + "\"}");
    EXPECT_EQ(requests[0].Header("unAuth"), "true");
    EXPECT_TRUE(NoSecretLogged());
}

// In each of these rows the SDK has accepted the player but the check gives no user id. The
// attempt must then be undone: signed out at the SDK, no callback, no user, no token, and an error
// in the log.
TEST_F(Facade, ACheckYieldingNothingIsAFailedLoginOnBothPaths) {
    struct Case {
        const char* name;
        // nullptr stands for a request that gets no answer at all, so checkReply is left alone and
        // the address is changed instead.
        const char* reply;
        bool listener;
    };
    // The rows carry Code 1 as well as Code 0: what fails the login is the missing or empty uid,
    // not the code.
    const Case cases[] = {
        {"login, no uid", R"({"Code":1,"Data":{}})", false},
        {"login, empty uid", R"({"Code":1,"Data":{"uid":""}})", false},
        {"login, transport failure", nullptr, false},
        {"listener, no Data", R"({"Code":1})", true},
        {"listener, empty uid", R"({"Code":0,"Data":{"uid":""}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows run in one test body, so what the SDK layer remembers from the row before has
        // to go first.
        farsail::testing::ConfigScope::ForgetSdk();
        if (c.reply != nullptr) {
            checkReply = c.reply;
            Config::HttoAddress = server.Url("/");
        } else {
            Config::HttoAddress = "https://127.0.0.1:1/";  // nobody listens there
        }
        log.Clear();
        // The record of Java calls grows from row to row. Looking only from this index on keeps an
        // earlier row's logout from satisfying this one.
        const size_t from = cross().Calls().size();
        int logins = 0;
        cross().Respond("LoginService", "login", Responder::Promise());
        if (c.listener) {
            sdk().Init([&] { ++logins; }, nullptr);
            // The registration's argument is the text of a reference to an engine-side object; its
            // number lets the test call that object the way Java would.
            const int64_t listener = RefOf(LastCall("registerUserStateListener").args.at(0));
            cross().CallEngine(listener, "onLogin", {UserInfoText(kToken)});
        } else {
            sdk().BaseInit();
            sdk().Login([&] { ++logins; }, nullptr);
            ResolveLast(true, UserInfoText(kToken));
        }
        // The wait is for the sign-out because the login callback must not run here and so cannot
        // mark the end.
        auto signedOut = [&] {
            auto calls = ServiceCalls(from);
            return std::find(calls.begin(), calls.end(), "LoginService.logout") != calls.end();
        };
        ASSERT_TRUE(FramesUntil(signedOut));
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(OmSdk::NowUser(), "");
        EXPECT_FALSE(OmSdk::userToken.has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "登录失败"));
        EXPECT_TRUE(NoSecretLogged());
    }
}

// A malformed reply is treated differently from an empty id: neither callback runs and no logout
// is sent. The three texts fail as JSON, by a text where Code is a number, and by an array where
// Data is an object.
TEST_F(Facade, AReplyThatDoesNotReadEndsTheAttempt) {
    const char* replies[] = {"not json", R"({"Code":"1","Data":{"uid":"u"}})", R"({"Code":1,"Data":[1]})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        farsail::testing::ConfigScope::ForgetSdk();
        checkReply = reply;
        log.Clear();
        const size_t from = cross().Calls().size();
        cross().Respond("LoginService", "login", Responder::Promise());
        int ran = 0;
        sdk().BaseInit();
        // Both callbacks count into the same variable, so zero shows that neither of them ran.
        sdk().Login([&] { ++ran; }, [&](std::exception_ptr) { ++ran; });
        ResolveLast(true, UserInfoText(kToken));
        ASSERT_TRUE(FramesUntil([&] { return log.Contains(LogLevel::Error, "does not read"); }));
        // Two more frames give a late callback or sign-out the chance to show before the counts
        // are checked.
        RunFrames(2);
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(OmSdk::NowUser(), "");
        // The exact list matters: one login and nothing after it, so a logout would fail here.
        EXPECT_EQ(ServiceCalls(from), std::vector<std::string>{"LoginService.login"});
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // The error line must not quote the reply, since a real one holds the user's id.
        EXPECT_FALSE(log.Contains(reply));
    }
}

// The same confirmation as in a login, but started by Java calling the registered listener; a
// later onLogout call undoes it.
TEST_F(Facade, TheListenerSignsInAndOut) {
    int logins = 0;
    std::vector<int32_t> logouts;
    sdk().Init([&] { ++logins; }, [&](int32_t type) { logouts.push_back(type); });
    const int64_t listener = RefOf(LastCall("registerUserStateListener").args.at(0));
    cross().CallEngine(listener, "onLogin", {UserInfoText(kToken)});
    ASSERT_TRUE(FramesUntil([&] { return logins == 1; }));
    EXPECT_EQ(OmSdk::NowUser(), "game-77");
    // The listener path keeps the token, whereas a login through Login leaves userToken unset.
    EXPECT_EQ(OmSdk::userToken, kToken);
    // Arguments from Java are JSON texts as well, so "2" arrives at the logout callback as the
    // number 2.
    cross().CallEngine(listener, "onLogout", {"2"});
    RunFrames(2);
    EXPECT_EQ(logouts, std::vector<int32_t>{2});
    EXPECT_FALSE(OmSdk::userid.has_value());
    EXPECT_FALSE(OmSdk::userToken.has_value());
    EXPECT_TRUE(NoSecretLogged());
}

// An error from the SDK ends the login before the check, so the exception callback gets it with
// its code and the server sees no request.
TEST_F(Facade, AnSdkLoginErrorReachesExCall) {
    sdk().BaseInit();
    cross().Respond("LoginService", "login", Responder::Promise());
    std::exception_ptr error;
    int ran = 0;
    sdk().Login([&] { ++ran; }, [&](std::exception_ptr e) { error = e; });
    ResolveLast(false, FakeCrossAdapter::ErrorText(31, "cancelled"));
    // Has to stop the test when empty, because rethrowing a null exception_ptr is undefined
    // behaviour.
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const Tempra::Base::NativeEx& e) {
        EXPECT_EQ(e.Code, 31);
    } catch (...) {
        ADD_FAILURE() << "not an SDK error";
    }
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(server.Requests().empty());
}

// BaseInit is left out on purpose of the test, so each operation meets a missing manager.
// Continuations of consent and payment still run, so a caller waiting on them is not stuck, while
// Login reports through its exception callback.
TEST_F(Facade, WithoutAManagerOperationsSendNothing) {
    int ran = 0;
    std::exception_ptr error;
    sdk().Login([&] { ++ran; }, [&](std::exception_ptr e) { error = e; });
    EXPECT_TRUE(error);
    sdk().SendLog("x");
    sdk().Logout();
    sdk().IosIDFAInit([&] { ++ran; });
    sdk().Pay(600, "order", "gem_6", "Gems", nullptr, [&] { ++ran; });
    // A Login callback that ran as well would make this 3.
    EXPECT_EQ(ran, 2) << "the consent continuation and the payment callback";
    EXPECT_TRUE(cross().Calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(Facade, InitRegistersOneListenerAndSendsTheLanguageEachTime) {
    // No BaseInit: Init fetches the manager before it sends the language.
    Config::language = Language::English;
    sdk().Init(nullptr, nullptr);
    sdk().Init(nullptr, nullptr);
    // The first Init accounts for two calls and the second for the language alone, so a repeated
    // registration would show as a fourth entry.
    EXPECT_EQ(ServiceCalls(), (std::vector<std::string>{"PackageService.setEngineLanguage",
                                                        "LoginService.registerUserStateListener",
                                                        "PackageService.setEngineLanguage"}));
    // Argument texts are JSON, so a string is compared with its own quotes around it.
    EXPECT_EQ(LastCall("setEngineLanguage").args, std::vector<JText>{std::string("\"en\"")});
    EXPECT_TRUE(Config::sdkInit);
}

TEST_F(Facade, SetLanguageSendsEachLanguagesCode) {
    sdk().BaseInit();
    const std::pair<Language, const char*> cases[] = {
        {Language::chinese, "\"zh-cn\""}, {Language::FChinese, "\"zh-tw\""}, {Language::English, "\"en\""}};
    for (const auto& [language, code] : cases) {
        // SetLanguage reads the setting at the time of the call, so changing it and calling again
        // is enough; no new Init is needed.
        Config::language = language;
        sdk().SetLanguage();
        EXPECT_EQ(LastCall("setEngineLanguage").args, std::vector<JText>{std::string(code)});
    }
}

// The keys are sent on the first SetBaseCrashdata and skipped on the second, until clear() makes
// the instance start over.
TEST_F(Facade, BaseCrashKeysGoOncePerInstance) {
    struct Case {
        const char* deviceId;
        const char* model;
    };
    // The second row has an empty device id: the key is still sent, with an empty text as its
    // value.
    for (const Case& c : {Case{"dev-1", "Pixel 8"}, Case{"", "Pixel 8"}}) {
        SCOPED_TRACE(c.deviceId);
        OmSdk::Instance().clear();
        engine.App().deviceId = c.deviceId;
        engine.App().deviceModel = c.model;
        sdk().BaseInit();
        const size_t from = cross().Calls().size();
        sdk().SetBaseCrashdata();
        sdk().SetBaseCrashdata();
        std::vector<std::vector<JText>> keys;
        auto calls = cross().Calls();
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].method == "setCustomKey")
                keys.push_back(calls[i].args);
        // Compares the whole list, so a second sending, which would give four entries, fails as
        // surely as a missing key.
        EXPECT_EQ(keys, (std::vector<std::vector<JText>>{
                            {std::string("\"DeviceId\""), "\"" + std::string(c.deviceId) + "\""},
                            {std::string("\"Phone Type\""), "\"" + std::string(c.model) + "\""}}));
    }
}

TEST_F(Facade, CrashOperationsForwardTheirArguments) {
    sdk().BaseInit();
    struct Case {
        std::function<void()> call;
        const char* java;
        std::vector<JText> args;
    };
    const Case cases[] = {
        {[&] { sdk().SetCustomKey("a", "b"); }, "setCustomKey", {std::string("\"a\""), std::string("\"b\"")}},
        {[&] { sdk().AddStackCustomKey("s", "t"); },
         "addStackCustomKey",
         {std::string("\"s\""), std::string("\"t\"")}},
        {[&] { sdk().LogExcepton("at x"); }, "logException", {std::string("\"at x\"")}},
        {[&] { sdk().SetUserId("u5"); }, "setUserId", {std::string("\"u5\"")}},
        {[&] { sdk().SendLog("hello"); }, "log", {std::string("\"hello\"")}},
        {[&] { sdk().SendSignal(6); }, "sendSystemSignal", {std::string("6")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.java);
        c.call();
        auto call = LastCall(c.java);
        EXPECT_EQ(call.alias, "CrashService");
        EXPECT_EQ(call.args, c.args);
    }
    // Its argument is a reference to a callback, whose number is not fixed here, so only the
    // argument count is checked.
    sdk().RegisterCrashEvent();
    EXPECT_EQ(LastCall("registerCrashEvent").args.size(), 1u);
}

// Adds what a payment reads: the role in the tree, from which the role argument is built, and a
// request, from which the payload is built.
class Payment : public Facade {
protected:
    void SetUp() override {
        Facade::SetUp();
        // Level, VIP level and server id are numbers here but go out as texts: 37 becomes "37" in
        // the role argument.
        auto role = root->Our()->Role();
        role->UserId("r-42");
        role->Name("船长");
        role->SerId(12);
        role->SerName("一区");
        role->Lv(37);
        role->VipLv(5);
        req->Id(3);
        req->Type(1);
        req->ActivityId("a9");
        req->Index(2);
        req->AppOrderId("ord-100");
        req->AppUserId("r-42");
        auto* object = Make("EventSystem");
        events = object->AddComponent<farsail::engine::ui::EventSystem>();
        // Input starts switched off, so a payment that switches it back on can be told from one
        // that leaves it alone.
        events->SetEnabled(false);
        sdk().BaseInit();
        cross().Respond("PayService", "pay", Responder::Promise());
    }
    void Pay() {
        // The first two arguments occur nowhere else in the fixture, so a test can search the Java
        // call for them and show that neither is sent.
        sdk().Pay(999, "ordername-xyz", "gem_6", "Gems", req, [this] { ++paid; });
    }
    // The compact text of `req` as SetUp fills it; a changed field there has to be changed here
    // too.
    static constexpr const char* kPayload =
        R"({"Id":3,"Type":1,"ActivityId":"a9","Index":2,"AppOrderId":"ord-100","AppUserId":"r-42"})";

    std::shared_ptr<TreeData::RechargeReq> req = std::make_shared<TreeData::RechargeReq>();
    // Not owned: the component belongs to the object made in SetUp.
    farsail::engine::ui::EventSystem* events = nullptr;
    int paid = 0;
};

TEST_F(Payment, ASuccessfulPaySendsTheProductRoleAndPayload) {
    Pay();
    auto call = LastCall("pay");
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(call.args[0], std::string(R"({"productId":"gem_6","productName":"Gems"})"));
    EXPECT_EQ(
        call.args[1],
        std::string(
            R"({"roleId":"r-42","roleLevel":"37","roleName":"船长","roleVipLevel":"5","serverId":"12","serverName":"一区","showId":""})"));
    // The payload travels as a JSON string of the request's compact text.
    rapidjson::Document doc;
    // Parsing takes off one level of quoting, so the string it yields can be compared with the
    // plain request text.
    doc.Parse(call.args[2]->c_str());
    ASSERT_TRUE(doc.IsString());
    EXPECT_EQ(std::string(doc.GetString()), kPayload);
    EXPECT_EQ(call.args[3], std::string("{}"));
    for (const auto& a : call.args) {
        EXPECT_EQ(a->find("ordername-xyz"), std::string::npos);
        EXPECT_EQ(a->find("999"), std::string::npos);
    }
    EXPECT_EQ(paid, 0);
    // The payload argument is spliced in as it was sent, quotes and escapes included, so the
    // answer carries back exactly the text the order is checked against.
    ResolveLast(true, std::string(R"({"productId":"gem_6","orderId":"g1","payload":)") + *call.args[2] + "}");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(sdk().pendingOrders.empty());
}

// An answer counts only once and only for its own product and payload. A refused or failed one
// runs no callback, logs an error and switches input back on.
TEST_F(Payment, AnswersAreCheckedAgainstTheirOrder) {
    struct Case {
        const char* name;
        // The first outcome settles the promise and later ones go directly to its awaiter.
        std::vector<FakeCrossAdapter::Outcome> outcomes;
        int paid;
        bool inputEnabled;
        const char* logged;
    };
    const Case cases[] = {
        {"absent fields are accepted", {{true, std::string("{}")}}, 1, false, nullptr},
        {"another product is refused",
         {{true, std::string(R"({"productId":"gem_99"})")}},
         0,
         true,
         "another product"},
        {"another payload is refused",
         {{true, std::string(R"({"productId":"gem_6","payload":"{\"AppOrderId\":\"ord-1\"}"})")}},
         0,
         true,
         "another payload"},
        {"a second answer is refused",
         {{true, std::string("{}")}, {true, std::string("{}")}},
         1,
         false,
         "already answered"},
        {"an SDK error",
         {{false, FakeCrossAdapter::ErrorText(9, "card declined")}},
         0,
         true,
         "card declined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the count, the input state and the log are set back
        // before each payment.
        paid = 0;
        events->SetEnabled(false);
        log.Clear();
        Pay();
        const int64_t promise = cross().Promises().back();
        // Looked up before the first answer, so that a second one still has an object to be sent
        // to.
        const int64_t awaiter = cross().AwaiterOf(promise).value_or(-10000);
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            if (i == 0) {
                cross().Resolve(promise, c.outcomes[i]);
            } else {
                // Plays a Java side that reports success twice for one payment, which resolving
                // the promise a second time would not express.
                cross().CallEngine(awaiter, "onSuccess", {c.outcomes[i].text});
            }
            // Delivered after each outcome, so the first answer has been handled before the second
            // arrives.
            Deliver();
        }
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(events->Enabled(), c.inputEnabled);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
    }
}

// A "false" is a successful reply, not an error, yet it must not run the callback.
TEST_F(Facade, ReviewCallsBackOnlyOnTrue) {
    const std::pair<const char*, int> cases[] = {{"true", 1}, {"false", 0}};
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        cross().Respond("ReviewService", "review", Responder::Promise());
        int ran = 0;
        sdk().CommitSDK([&] { ++ran; });
        ResolveLast(true, std::string(answer));
        EXPECT_EQ(ran, expected);
    }
}

// The path goes out as shareData with the type "image", and the fields not set travel as null. On
// an error the callback stays unrun and the log is the only sign.
TEST_F(Facade, ShareSendsAnImageAndLogsItsErrors) {
    struct Case {
        bool success;
        JText text;
        int ran;
        bool logged;
    };
    const Case cases[] = {{true, std::string("\"ok\""), 1, false},
                          {false, FakeCrossAdapter::ErrorText(5, "no app to share with"), 0, true}};
    for (const auto& c : cases) {
        log.Clear();
        cross().Respond("ShareService", "share", Responder::Promise());
        int ran = 0;
        sdk().ShareSDK("/shots/a.png", [&] { ++ran; });
        EXPECT_EQ(
            LastCall("share").args,
            std::vector<JText>{std::string(
                R"({"desc":null,"shareData":"/shots/a.png","shareScene":null,"shareSocial":null,"shareType":"image","title":null})")});
        ResolveLast(c.success, c.text);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(log.Contains(LogLevel::Error, "no app to share with"), c.logged);
    }
}

TEST_F(Facade, TrackingConsent) {
    sdk().BaseInit();
    int ran = 0;
    sdk().IosIDFAInit([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "decided: at once";
    // A status of 0 means undecided, so the next call shows the consent view and keeps the
    // continuation until the listener is called.
    cross().Respond("DeviceService", "getTrackingAuthorizationStatus", Responder::Result("0"));
    sdk().IosIDFAInit([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "undecided: after the player's choice";
    const int64_t listener = RefOf(LastCall("showAuthorizeIDFAView").args.at(0));
    cross().CallEngine(listener, "call", {"2"});
    RunFrames(2);
    EXPECT_EQ(ran, 2);
    // With the flag off the continuation does not run here, so the count stays at 2.
    OmSdk::isDeviceFirstLogin = false;
    sdk().IosIDFAInit([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

// The server's handler blocks until `release` is set, while the test goes on running frames and
// counts them.
TEST_F(Facade, FramesGoOnWhileTheServerHoldsTheCheck) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the handler sets it on the server's side while the test's thread polls it.
    std::atomic<bool> arrived{false};
    holdReply = [&] {
        arrived = true;
        released.wait();
    };
    sdk().BaseInit();
    cross().Respond("LoginService", "login", Responder::Promise());
    int ran = 0;
    sdk().Login([&] { ++ran; }, nullptr);
    ResolveLast(true, UserInfoText(kToken));
    ASSERT_TRUE(FramesUntil([&] { return arrived.load(); }));
    const auto before = engine.Time().frameCount;
    // The reply is released only further down, so a frame that waited for it would not get past
    // this line.
    RunFrames(20);
    EXPECT_EQ(engine.Time().frameCount - before, 20);
    EXPECT_EQ(ran, 0);
    release.set_value();
    ASSERT_TRUE(FramesUntil([&] { return ran == 1; }));
    EXPECT_EQ(OmSdk::NowUser(), "game-77");
}

}  // namespace

namespace {

// Calls the reader directly, without fixture, so the tree it writes to is swapped in here and the
// previous one put back at the end.
TEST(OmSdkCheckReply, TheConfirmedIdIsKeptAndNothingElseChangesTheTree) {
    auto& values = AllValueData::Instance();
    auto previous = values.rootData;
    values.rootData = std::make_shared<TreeData::Root>();
    struct Case {
        const char* reply;
        const char* id;  // nullptr: the reply does not read
    };
    // Missing or null Data and an empty uid read as an empty id. A field of the wrong type, such
    // as a text for Code or a number for uid, throws instead.
    const Case cases[] = {
        {R"({"Code":0,"Data":{"uid":"u7","name":"n"}})", "u7"},
        {R"({"Code":0,"Data":{"uid":""}})", ""},
        {R"({"Code":1,"Data":null})", ""},
        {R"({"Code":0})", ""},
        {R"({"Code":"0"})", nullptr},
        {R"({"Code":0,"Data":{"uid":5}})", nullptr},
        {"not json", nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each row, so a write by a reply that should leave the name alone becomes
        // visible.
        values.rootData->Our()->Account()->Username("before");
        if (c.id == nullptr) {
            EXPECT_THROW(OmSdk::ReadCheckReply(c.reply), std::runtime_error) << c.reply;
        } else {
            EXPECT_EQ(OmSdk::ReadCheckReply(c.reply), c.id) << c.reply;
        }
        // Only a non-empty id reaches the tree: "u7" replaces the name, while an empty id or a
        // throwing reply leaves "before". The null test has to come first, as the next one reads
        // through the pointer.
        const std::string kept = c.id != nullptr && *c.id != '\0' ? c.id : "before";
        EXPECT_EQ(values.rootData->Our()->Account()->Username(), kept) << c.reply;
    }
    values.rootData = previous;
}

}  // namespace
