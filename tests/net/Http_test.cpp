/*
 * Drives the HTTP post helpers against a loopback HTTPS server and checks the reply text, the
 * headers sent and the lines logged. Later tests need no network: they cover the names to hide,
 * the splitting of a value stream into a map, the conversion of map values to types and the JSON
 * envelopes. In the fixture, the server's handler reads status, body and hold when it answers, so
 * a test sets them before it posts. Failures come in two kinds: a transport failure gives the
 * caller a fixed reply text with ok() true, while an unusable address gives ok() false.
 */
#include "net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/LogCapture.h"
#include "common/LoopbackHttpsServer.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/Redact.h"
#include "platform/base/WebRequest.h"
#include "util/ServerPost.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::LogCapture;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

constexpr const char* kMale = "\xE2\x99\x82";   // '♂'
constexpr const char* kCross = "\xE2\x9C\x9F";  // '✟'

// Joins the parts with the cross mark, so {"1", "7", "2"} becomes 1✟7✟2. The mark depends on text
// already being there, so an empty first part would get none after it.
std::string Stream(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* p : parts) {
        if (!out.empty()) {
            out += kCross;
        }
        out += p;
    }
    return out;
}

// The server is declared last on purpose of order: members are destroyed in reverse, so it goes
// first, while the mutex, the signal and the body its handler uses still exist.
class HttpTest : public ::testing::Test {
protected:
    // The server's certificate has to be accepted before the first post. The setting is static and
    // outlives the test, which is why TearDown resets it.
    void SetUp() override { farsail::WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override {
        {
            // The flag is changed under the handler's mutex, so a handler that has just found it
            // false cannot miss the notification. A held reply then ends here instead of running
            // out its full hold.
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_signal.notify_all();
        farsail::WebRequest::SetDefaultCaFile({});
    }
    // Holds each reply this long (bounded by TearDown's release).
    std::chrono::milliseconds hold{0};
    int status = 200;
    // Carries a user token so that a test can compare what the caller receives with what the log
    // shows.
    std::string body = "{\"Code\":1,\"UserToken\":\"secret-user-token\"}";
    LogCapture log;
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_release = false;
    LoopbackHttpsServer server{[this](const ReceivedRequest&) {
        std::unique_lock lock(m_mutex);
        // With the default hold of 0 the wait returns at once. Its result is ignored because the
        // reply is sent either way, after the hold or after the release.
        m_signal.wait_for(lock, hold, [this] { return m_release; });
        return CannedReply{status, {}, body};
    }};
};

TEST_F(HttpTest, PostsToTheAddressAndRouteWithTheCallersHeadersAndUnAuth) {
    Http::HeaderMap header;
    header.insert_or_assign("Content-Type", "text/plain");
    header.insert_or_assign("X-Extra", "1");
    // The address ends in a slash and the route starts without one, so "/" and "Account/Check"
    // reach the server as "/Account/Check".
    auto reply = Http::Post(server.Url("/"), "Account/Check", "{\"UserToken\":\"abc\"}", &header);
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(*reply, body);
    ASSERT_EQ(server.Requests().size(), 1u);
    const ReceivedRequest r = server.Requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/Account/Check");
    EXPECT_EQ(r.body, "{\"UserToken\":\"abc\"}");
    EXPECT_EQ(r.Header("Content-Type"), "text/plain");
    EXPECT_EQ(r.Header("X-Extra"), "1");
    EXPECT_EQ(r.Header("unAuth"), "true");
    EXPECT_FALSE(r.HasHeader("token"));
    EXPECT_FALSE(r.HasHeader("apitime"));
    // The reply reaches the error log, its user token hidden.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Code\":1"));
    // The caller still receives the token, as the reply equals body above; the masking applies to
    // the logged copy.
    EXPECT_FALSE(log.Contains("secret-user-token"));
}

TEST_F(HttpTest, WithoutAHeaderMapSendsTheJsonContentType) {
    auto reply = Http::Post(server.Url("/"), "A/B", "{}", nullptr);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(server.Requests().at(0).Header("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(HttpTest, AReplyHeldPastTheShortTimeOutGivesTheFailedReplyAndTheErrorLine) {
    // Has to stay longer than the plain form's time-out, or the normal body would come back.
    hold = std::chrono::milliseconds(3000);
    auto reply = Http::Post(server.Url("/"), "A/B", "{}", nullptr);
    // A time-out still counts as ok(), so a caller learns of it from Code 0 in the text and not
    // from the result's error state.
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "{\"Code\":0}");
    EXPECT_EQ(reply->size(), 10u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "http-post 失败 url:" + server.Url("/") + " e:"));
}

TEST_F(HttpTest, TheLongFormWaitsForAReplyThePlainFormGivesUpOn) {
    // To tell the two forms apart, this hold must lie above the plain form's time-out and below
    // the long form's. The test itself proves the second half: the real body arrives.
    hold = std::chrono::milliseconds(2000);
    auto reply = Http::PostLongTimeOut(server.Url("/"), "A/B", "{}", nullptr);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, body);
}

TEST_F(HttpTest, AnErrorStatusGivesTheFailedReply) {
    status = 500;
    auto reply = Http::Post(server.Url("/"), "A/B", "{}", nullptr);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "{\"Code\":0}");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "http-post 失败"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "500"));
}

// Each transport failure logs its line and then the fixed reply, as a reply that came is
// logged; the form that keeps its reply out of the log logs the failure line only.
TEST_F(HttpTest, EveryTransportFailureLogsTheFixedReplyAfterItsLine) {
    const std::string failureLine = "http-post 失败 url:" + server.Url("/") + " e:";
    // Returns the error messages logged since the last call and empties the log, so that one
    // case's lines are not counted in the next. Lines of other levels are dropped too.
    auto errorLines = [this] {
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                errors.push_back(line.message);
            }
        }
        log.Clear();
        return errors;
    };
    struct Case {
        const char* what;
        int status;
        bool trustServer;
        std::chrono::milliseconds hold;
    } cases[] = {
        {"an HTTP error status", 500, true, std::chrono::milliseconds(0)},
        {"a certificate not trusted", 200, false, std::chrono::milliseconds(0)},
        // Last: the server stays busy with the held reply until the test ends.
        {"a reply held past the time-out", 200, true, std::chrono::milliseconds(3000)},
    };
    // The unlogged form runs before the table and shows the difference: the caller gets the same
    // fixed reply, but one error line appears where Post leaves two.
    status = 500;
    auto unlogged = Http::PostLongTimeOutUnlogged(server.Url("/"), "A/B", "{}", nullptr);
    ASSERT_TRUE(unlogged.ok());
    EXPECT_EQ(*unlogged, Http::kFailedReply);
    const std::vector<std::string> unloggedErrors = errorLines();
    ASSERT_EQ(unloggedErrors.size(), 1u);
    // rfind with position 0 is a starts-with test. The text after " e:" depends on the failure, so
    // it is not compared.
    EXPECT_EQ(unloggedErrors[0].rfind(failureLine, 0), 0u) << unloggedErrors[0];

    for (const Case& c : cases) {
        status = c.status;
        hold = c.hold;
        // Set anew for each case, as the untrusted setting of the second case would otherwise
        // carry over and make the third fail for the wrong reason.
        farsail::WebRequest::SetDefaultCaFile(c.trustServer ? server.CaFile() : std::string());
        auto reply = Http::Post(server.Url("/"), "A/B", "{}", nullptr);
        ASSERT_TRUE(reply.ok()) << c.what;
        EXPECT_EQ(*reply, Http::kFailedReply) << c.what;
        const std::vector<std::string> errors = errorLines();
        EXPECT_EQ(errors.size(), 2u) << c.what;
        // A wrong count is reported without ending the test, so this check keeps the two indexes
        // in range and lets the remaining cases run.
        if (errors.size() == 2) {
            EXPECT_EQ(errors[0].rfind(failureLine, 0), 0u) << c.what << ": " << errors[0];
            EXPECT_EQ(errors[1], Http::kFailedReply) << c.what;
        }
    }
}

// A host with a space and a plain http address are reported as errors to the caller, unlike a
// time-out or status 500, which turn into the fixed reply.
TEST_F(HttpTest, AMalformedOrPlainAddressFailsToTheCaller) {
    for (const std::string url : {"https://bad host/", "http://127.0.0.1:1/"}) {
        auto reply = Http::Post(url, "A/B", "{}", nullptr);
        EXPECT_FALSE(reply.ok()) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, NoLineShowsTheSessionTokenOrPasswordAReplyOrAnAddressEchoes) {
    AllValueData& values = AllValueData::Instance();
    values.rootData = std::make_shared<TreeData::Root>();
    values.rootData->Our()->Account()->Token("sess-tok-41");
    values.rootData->Our()->Account()->Password("pw-sec-77");
    // The secrets sit under the ordinary names msg and Echo, so masking by field name would not
    // catch them; they have to be recognised by value from the data tree.
    body = R"({"Code":1,"msg":"welcome back sess-tok-41","Echo":["pw-sec-77"]})";
    ASSERT_TRUE(Http::Post(server.Url("/"), "A/B", "{}", nullptr).ok());
    ASSERT_TRUE(Http::PostLongTimeOut(server.Url("/"), "A/B", "{}", nullptr).ok());
    // The token as a path segment of a failing address and of a refused game-server post.
    status = 500;
    ASSERT_TRUE(Http::Post(server.Url("/sess-tok-41/"), "A/B", "{}", nullptr).ok());
    (void)farsail::BuildServerPost("http://127.0.0.1:1/sess-tok-41/A/B", "{}", "");
    // Cleared after the last post, so the secrets are in the tree while the lines are logged, and
    // do not stay in the shared instance for later tests.
    values.clear();
    // These three checks prove that the reply, failure and refusal lines were written. Without
    // them the loop below would also pass on an empty log.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "welcome back"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "http-post 失败 url:"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "game-server post refused"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find("sess-tok-41"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("pw-sec-77"), std::string::npos) << line.message;
    }
}

// Each case runs in a process of its own: no sender has been made when this one runs.
TEST(SecretNamesTest, AreKnownBeforeAnySenderExists) {
    // Numeric names count as well, because value streams name their fields by node key: 1252911488
    // is the key of Our.Account.Token.
    for (const char* name : {"UserToken", "OrderSign", "purchase_token", "-320891520", "1252911488"}) {
        EXPECT_TRUE(farsail::IsSensitiveName(name)) << name;
    }
    // The value is replaced while the key and the JSON around it stay readable.
    EXPECT_EQ(farsail::Redact(R"({"OrderSign":"S1"})"), R"({"OrderSign":"***"})");
}

TEST(HttpRespMapTest, SplitsTheStream) {
    struct Case {
        std::string stream;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // In the first case, junk♂128✟5✟256✟null♂tail is cut to 128✟5✟256✟null, split into two pairs,
    // and loses 256 because its value is the text null.
    const std::vector<Case> cases = {
        // Only the part between the first two marks; null values left out.
        {std::string("junk") + kMale + Stream({"128", "5", "256", "null"}) + kMale + "tail", {{"128", "5"}}},
        // Without a mark the whole text is split.
        {Stream({"1", "\"a\"", "2", "[1]"}), {{"1", "\"a\""}, {"2", "[1]"}}},
        // A last key without a value is left out.
        {Stream({"1", "7", "2"}), {{"1", "7"}}},
        // A repeated key keeps its later value.
        {Stream({"1", "7", "2", "8", "1", "9"}), {{"1", "9"}, {"2", "8"}}},
        // Values have their escapes decoded.
        {Stream({"3", "\"\\u4e2d\""}), {{"3", "\"\xE4\xB8\xAD\""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Http::RespMap map = Http::GetGameRespMap(c.stream);
        // Comparing as a vector also checks the order, so expected lists its pairs in the map's
        // iteration order.
        std::vector<std::pair<std::string, std::string>> got(map.begin(), map.end());
        EXPECT_EQ(got, c.expected) << c.stream;
    }
}

// Small record for the mapper. JsonMembers ties each JSON key to a member and sets the order of
// writing; the member defaults are what an untouched record writes.
struct Pair {
    int32_t a = 0;
    std::string b;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("a", &Pair::a), farsail::json::Field("b", &Pair::b));
    }
};

TEST(HttpTryToObjectTest, SimpleTypesRecordsAndMissingKeys) {
    Http::RespMap map;
    map.insert_or_assign("n", "15");
    map.insert_or_assign("r", "{\"a\":3,\"b\":\"x\"}");
    // The capital T matters: JSON itself knows just lowercase true, yet this spelling has to
    // convert.
    map.insert_or_assign("f", "True");
    map.insert_or_assign("bad", "abc");

    auto n = Http::TryToObject<int32_t>(map, "n");
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 15);
    auto r = Http::TryToObject<Pair>(map, "r");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->a, 3);
    EXPECT_EQ(r->b, "x");
    auto f = Http::TryToObject<bool>(map, "f");
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(*f);
    // A missing key is no error but gives the type's default, so the caller cannot tell it from a
    // stored 0.
    auto missing = Http::TryToObject<int32_t>(map, "none");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, 0);
    // Neither a number nor JSON of one: the mapper's failure.
    EXPECT_FALSE(Http::TryToObject<int32_t>(map, "bad").ok());
    // The same text that fails as a number is returned unchanged as a string, without needing JSON
    // quotes.
    EXPECT_EQ(Http::TryToObject<std::string>(map, "bad").value_or(""), "abc");
}

TEST(HttpEnvelopeTest, EnvelopesReadAndWriteTheirMembers) {
    // Without a type argument, data is kept as JSON text, which lets the envelope be written back
    // exactly as it was read.
    auto any = farsail::json::FromJson<Response<>>("{\"code\":7,\"codeMsg\":\"m\",\"data\":{\"x\":[1,2]}}");
    ASSERT_TRUE(any.ok()) << any.error();
    EXPECT_EQ(any->code, 7u);
    EXPECT_EQ(any->codeMsg, "m");
    EXPECT_EQ(any->data.json, "{\"x\":[1,2]}");
    EXPECT_EQ(farsail::json::ToJson(*any), "{\"code\":7,\"codeMsg\":\"m\",\"data\":{\"x\":[1,2]}}");
    // A reply whose data holds a number past the double range is refused, not cut short.
    auto huge = farsail::json::FromJson<Response<>>(R"({"code":0,"codeMsg":"ok","data":[1,2e308,3]})");
    // 2e308 lies above the largest double, about 1.8e308. The error names the member by its path.
    ASSERT_FALSE(huge.ok()) << huge->data.json;
    EXPECT_NE(huge.error().find("$.data: Number too big"), std::string::npos) << huge.error();

    // This envelope calls its text message instead of codeMsg, and its code can be negative. The
    // data leaves out b, which does not make the read fail.
    auto typed =
        farsail::json::FromJson<ResData<Pair>>("{\"code\":-1,\"message\":\"no\",\"data\":{\"a\":2}}");
    ASSERT_TRUE(typed.ok()) << typed.error();
    EXPECT_EQ(typed->code, -1);
    EXPECT_EQ(typed->data.a, 2);
    EXPECT_EQ(farsail::json::ToJson(Response<Pair>{}),
              "{\"code\":0,\"codeMsg\":\"\",\"data\":{\"a\":0,\"b\":\"\"}}");
}

}  // namespace
