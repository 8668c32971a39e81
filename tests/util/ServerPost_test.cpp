/*
 * Checks the posts made by BuildServerPost and BuildSidePost, mostly against a loopback HTTPS
 * server, and the decoding of their replies by TextTool::GzipToString. The fixture fixes the
 * clock, the server offset, the service key and the CA file, so that header values can be computed
 * exactly. A test sets the reply function if it needs another answer, sends a post and waits, then
 * compares what the server recorded with what the request reports. Tests about time-outs and
 * disposal hold the server's answer back on a promise, so that only the client can end the
 * transfer. After each fixture test the captured log is searched for the session token.
 */
#include "util/ServerPost.h"

#include "boot/Config.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <functional>
#include <future>
#include <vector>

#include "common/FakeClock.h"
#include "common/LogCapture.h"
#include "common/LoopbackHttpsServer.h"
#include "common/SilentListener.h"
#include "net/CryptionTool.h"
#include "platform/base/Compression.h"
#include "platform/base/DateTime.h"
#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

using namespace std::chrono_literals;
using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::testing::CannedReply;
using farsail::testing::FakeClock;
using farsail::testing::LogCapture;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

namespace {

// Bounds the waits for a request and also the handlers that hold an answer back, so neither side
// can block a run for good.
constexpr auto kCompletion = 20s;
// The odd 250 ms matter: the "time" header keeps them, while "apitime" counts whole seconds and
// drops them.
constexpr int64_t kNowMs = 1700000000250;
// In seconds. It adds 28,800,000 ms to the "time" header, where one millisecond is 10,000 ticks,
// and must not show in "apitime".
constexpr int32_t kOffset = 8 * 3600;
const std::string kToken = "session-7f3a9c";
// Must stay 16 characters long: AES-128 reads 16 bytes for the key and 16 for the vector, and
// OpenToken hands over a bare pointer without a length.
const std::string kServiceKey = "k3y-of-16-bytes!";

// The plain text of a "token" header: Base64, then AES-128-CBC with the key as key and vector.
std::string OpenToken(const std::string& header) {
    // Base64 decodes to at most three quarters of its input, so the header's own size is room
    // enough.
    std::vector<unsigned char> cipher(header.size());
    int length = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(header.data()),
                                 static_cast<int>(header.size()));
    // EVP_DecodeBlock returns -1 for malformed input. A marker text is returned so that the
    // failing comparison shows which step went wrong.
    if (length < 0) {
        return "<not base64>";
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes: 24 characters ending in "==" give 18,
    // of which 16 are real. Without the subtraction the length would not be a multiple of the
    // cipher block and decryption would fail. The min keeps the iterator in range for headers
    // shorter than two characters.
    length -=
        static_cast<int>(std::count(header.end() - std::min<size_t>(2, header.size()), header.end(), '='));
    const auto* key = reinterpret_cast<const unsigned char*>(kServiceKey.data());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // One block more than the input, the room that EVP_DecryptUpdate may need.
    std::vector<unsigned char> plain(static_cast<size_t>(length) + 16);
    int written = 0;
    int last = 0;
    // The chain stops at the first failing step. The final call checks the padding and writes the
    // last bytes behind those already written, hence the offset.
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key) == 1 &&
              EVP_DecryptUpdate(ctx, plain.data(), &written, cipher.data(), length) == 1 &&
              EVP_DecryptFinal_ex(ctx, plain.data() + written, &last) == 1;
    // Freed before the result is looked at, so success and failure both release the context.
    EVP_CIPHER_CTX_free(ctx);
    return ok ? std::string(plain.begin(), plain.begin() + written + last) : "<does not decrypt>";
}

// Shared set-up for the post tests. SetUp changes process-wide settings and TearDown puts them
// back, so a setting added to one needs its counterpart in the other.
class ServerPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Twelve seconds between local and server time, enough to tell the headers that use the
        // offset from the one that does not.
        TimeTool::DiffToSer = 12;
        CryptionTool::ServiceKey = kServiceKey;
        // With a single order to choose from, the parts of the token come out as token, address,
        // time, and the expected plain text can be written down.
        CryptionTool::TokenOrders = {{0, 1, 2}};
        // Lets requests verify the loopback server's certificate. The server is a member, so it
        // already exists when SetUp asks for its file.
        WebRequest::SetDefaultCaFile(server.CaFile());
    }
    void TearDown() override {
        TimeTool::DiffToSer = 0;
        CryptionTool::RestoreSettings();
        WebRequest::SetDefaultCaFile({});
        // Runs after every test of this fixture, so any test that posts with kToken also checks
        // that no log line carries it, whatever the outcome of the post.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find(kToken), std::string::npos)
                << "a token reached the log: " << line.message;
        }
    }
    // Sends and waits for completion (bounded).
    std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& data,
                                     const std::string& token) {
        // A time-out marks the test as failed but still returns the request. ASSERT_TRUE cannot be
        // used here, because it needs a function returning void.
        auto request = farsail::BuildServerPost(url, data, token);
        request->Send();
        EXPECT_TRUE(request->WaitForCompletion(kCompletion));
        return request;
    }
    // Keeps the order of arrival and compares names with their exact case. Headers added by the
    // transport are skipped, and a header sent twice would be listed twice and fail the
    // comparison.
    static std::vector<std::string> OurHeaderNames(const ReceivedRequest& r) {
        std::vector<std::string> names;
        for (const auto& [n, v] : r.headers) {
            if (n == "Content-Type" || n == "Accept-Encoding" || n == "token" || n == "apitime" ||
                n == "time") {
                names.push_back(n);
            }
        }
        return names;
    }

    LogCapture log;
    FakeClock clock{kNowMs, kOffset};
    // The default answer. Tests replace it before sending, and whatever their function captures by
    // reference has to live until the server has called it.
    std::function<CannedReply(const ReceivedRequest&)> reply = [](const ReceivedRequest&) {
        return CannedReply{200, {{"Content-Type", "application/json"}}, R"({"ok":1})"};
    };
    // Calls through the member for each request, so a reply assigned after the server has started
    // still takes effect. Declared after reply, the server is destroyed before the function it
    // calls.
    LoopbackHttpsServer server{[this](const ReceivedRequest& r) { return reply(r); }};
};

TEST_F(ServerPostTest, BothSchemesCarryTransportTimeOutsThatOutlastTheFrameTimeOut) {
    // The senders' 700 frames at the configured frame rate, and at a third of it.
    const auto frames = std::chrono::milliseconds(700 * 1000 * 3 / Config::Frame());
    // Nothing is sent here; only the settings of the built posts are read. At 30 frames a second,
    // for example, the limit would be 700 * 1000 * 3 / 30 = 70000 ms.
    const std::shared_ptr<WebRequest> posts[] = {
        farsail::BuildServerPost(server.Url("/A"), "{}", ""),
        farsail::BuildSidePost(server.Url("/A"), server.Url("/A"), "{}", "", true),
        farsail::BuildSidePost(server.Url("/A"), server.Url("/A"), "{}", "", false),
    };
    for (const auto& post : posts) {
        EXPECT_GT(post->ConnectTimeout(), frames);
        EXPECT_GT(post->IdleTimeout(), frames);
        EXPECT_GT(post->Timeout(), frames);
        // The whole-transfer deadline leaves the no-progress time-out room to decide.
        EXPECT_GT(post->Timeout(), post->IdleTimeout());
    }
}

// Follows one post from end to end: the client's result first, then the request as the server saw
// it.
TEST_F(ServerPostTest, SendsBodyAndHeadersInOrder) {
    const std::string url = server.Url("/Game/Hero_Up");
    auto request = Post(url, R"({"id":"远帆"})", kToken);
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Data(), R"({"ok":1})");

    auto received = server.Requests();
    // Has to stop the test on a mismatch, since the next line indexes the list.
    ASSERT_EQ(received.size(), 1u);
    const ReceivedRequest& r = received[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/Game/Hero_Up");
    EXPECT_EQ(r.body, R"({"id":"远帆"})");
    EXPECT_EQ(OurHeaderNames(r),
              (std::vector<std::string>{"Content-Type", "Accept-Encoding", "token", "apitime", "time"}));
    // kNowMs in whole seconds plus the DiffToSer set in SetUp: 1700000012.
    const int32_t t = 1700000000 + 12;
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
    EXPECT_EQ(r.Header("Accept-Encoding"), "gzip");
    // The token covers the full address with scheme and port, not just the path in r.target, and
    // the same second that "apitime" carries.
    EXPECT_EQ(OpenToken(r.Header("token")), kToken + "|" + url + "|" + std::to_string(t));
    EXPECT_EQ(r.Header("apitime"), std::to_string(t));
    // Local clock, no server offset, in ticks from the year 1.
    EXPECT_EQ(r.Header("time"),
              std::to_string(farsail::kUnixEpochTicks + (kNowMs + kOffset * 1000LL) * 10'000));
}

// An empty token leaves its header out altogether instead of sending an empty one, while the other
// headers keep their order. An empty body is still sent as a POST.
TEST_F(ServerPostTest, EmptyTokenAndEmptyBody) {
    auto request = Post(server.Url("/Common/GetUsers"), "", "");
    ASSERT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    auto r = server.Requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "");
    EXPECT_FALSE(r.HasHeader("token"));
    EXPECT_EQ(OurHeaderNames(r),
              (std::vector<std::string>{"Content-Type", "Accept-Encoding", "apitime", "time"}));
}

// For the login address "apitime" comes from CryptionTool::LoginTimeStr and not from the clock, so
// the fixed time must not appear in either request.
TEST_F(ServerPostTest, LoginSendsTheLoginTimeTextAsApitime) {
    auto first = Post(server.Url("/Account/Login"), "{}", kToken);
    ASSERT_EQ(first->Result(), WebRequestResult::Success) << first->Error();
    CryptionTool::LoginTimeStr = "1699999990";
    auto second = Post(server.Url("/Account/Login"), "{}", kToken);
    ASSERT_EQ(second->Result(), WebRequestResult::Success) << second->Error();
    auto received = server.Requests();
    ASSERT_EQ(received.size(), 2u);
    // Checked apart from the value: a header that is present but empty is not the same as one left
    // out.
    EXPECT_TRUE(received[0].HasHeader("apitime"));
    EXPECT_EQ(received[0].Header("apitime"), "");  // no temporary password built yet
    EXPECT_EQ(received[1].Header("apitime"), "1699999990");
}

TEST_F(ServerPostTest, GzipRepliesDecodeOnlyWhenMarkedAndWithinTheCap) {
    // 4000 one-byte letters and four characters of three bytes each, 4012 bytes in all. The cap
    // tested below is therefore 4011, one byte too few.
    const std::string text = std::string(4000, 'a') + "远帆纪事";
    // Upper case on purpose: the encoding name has to be recognised whatever its case. The reply
    // captures both variables by reference, so assigning to them changes the next answer.
    std::string encoding = "GZIP";
    std::string body = farsail::GzipCompress(text);
    reply = [&](const ReceivedRequest&) { return CannedReply{200, {{"Content-Encoding", encoding}}, body}; };

    auto gz = Post(server.Url("/x"), "{}", "");
    ASSERT_EQ(gz->Result(), WebRequestResult::Success) << gz->Error();
    EXPECT_EQ(gz->Data(), body);  // kept compressed by the web layer
    auto decoded = TextTool::GzipToString(*gz);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(*decoded, text);
    EXPECT_FALSE(TextTool::GzipToString(*gz, text.size() - 1).ok());  // larger than the inflate cap

    // Without a gzip mark the body passes through unchanged.
    encoding = "identity";
    body = "plain";
    auto plain = Post(server.Url("/x"), "{}", "");
    EXPECT_EQ(TextTool::GzipToString(*plain).value_or("?"), "plain");

    // Marked as gzip but not decodable: the result is an error, not the raw body.
    encoding = "gzip";
    body = "not gzip at all";
    auto broken = Post(server.Url("/x"), "{}", "");
    EXPECT_FALSE(TextTool::GzipToString(*broken).ok());
}

TEST_F(ServerPostTest, RepliesAreMendedToUtf8GzippedOrNot) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // One U+FFFD stands for each broken sequence, not for each byte: the three bytes of the
    // surrogate and the two of the cut character each become a single one. A U+FFFD already in the
    // text stays.
    const Case cases[] = {
        {"clean 远帆 \xEF\xBF\xBD kept", "clean 远帆 \xEF\xBF\xBD kept"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"encoded surrogate \xED\xA0\x80.", "encoded surrogate \xEF\xBF\xBD."},
        {"cut \xE8\xBF", "cut \xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Mending has to happen after inflating, so both forms of a text must give the same
        // result.
        for (bool gzip : {false, true}) {
            SCOPED_TRACE(c.text + (gzip ? " gzip" : ""));
            reply = [&](const ReceivedRequest&) {
                return gzip ? CannedReply{200, {{"Content-Encoding", "gzip"}}, farsail::GzipCompress(c.text)}
                            : CannedReply{200, {}, c.text};
            };
            auto request = Post(server.Url("/x"), "{}", "");
            EXPECT_EQ(TextTool::GzipToString(*request).value_or("?"), c.expected);
        }
    }
}

// The platform is looked at when the body is decoded, not when the post is sent: one finished
// request gives the compressed bytes under IPhone and the text under Android.
TEST_F(ServerPostTest, OnIosTheBodyIsTakenAsItArrived) {
    const std::string body = farsail::GzipCompress("text");
    reply = [&](const ReceivedRequest&) { return CannedReply{200, {{"Content-Encoding", "gzip"}}, body}; };
    auto gz = Post(server.Url("/x"), "{}", "");
    farsail::engine::Engine engine;
    engine.App().platform = farsail::engine::Platform::IPhone;
    auto onIos = TextTool::GzipToString(*gz);
    ASSERT_TRUE(onIos.ok());
    EXPECT_NE(*onIos, "text");
    engine.App().platform = farsail::engine::Platform::Android;
    EXPECT_EQ(TextTool::GzipToString(*gz).value_or("?"), "text");
}

TEST_F(ServerPostTest, TheWorldSceneIosFlagAlsoKeepsTheBodyAsItArrived) {
    const std::string body = farsail::GzipCompress("text");
    reply = [&](const ReceivedRequest&) { return CannedReply{200, {{"Content-Encoding", "gzip"}}, body}; };
    auto gz = Post(server.Url("/x"), "{}", "");
    SceneMainData::isIos = true;
    auto onIos = TextTool::GzipToString(*gz);
    // Reset before the assertions, because a failing ASSERT_TRUE leaves the test at once and the
    // static flag would stay set for later tests.
    SceneMainData::isIos = false;
    ASSERT_TRUE(onIos.ok());
    EXPECT_NE(*onIos, "text") << "not inflated";
    EXPECT_EQ(TextTool::GzipToString(*gz).value_or("?"), "text");
}

// Status and body stay readable although the result is not a success, so callers can still examine
// the server's answer.
TEST_F(ServerPostTest, ErrorStatusReachesTheCallerAsProtocolError) {
    reply = [](const ReceivedRequest&) { return CannedReply{503, {}, "busy"}; };
    auto request = Post(server.Url("/x"), "{}", "");
    EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 503);
    EXPECT_EQ(request->Data(), "busy");
}

// The cases sit on the edges of the range: 200 and 299 succeed, 301 does not. 304 counts as an
// error as well.
TEST_F(ServerPostTest, OnlyA2xxReplyIsASuccess) {
    struct Case {
        int status;
        WebRequestResult result;
    };
    const Case cases[] = {
        {200, WebRequestResult::Success},       {204, WebRequestResult::Success},
        {299, WebRequestResult::Success},       {301, WebRequestResult::ProtocolError},
        {302, WebRequestResult::ProtocolError}, {304, WebRequestResult::ProtocolError},
        {404, WebRequestResult::ProtocolError},
    };
    for (const Case& c : cases) {
        reply = [&](const ReceivedRequest&) {
            // Every reply carries a Location, and names under .invalid never resolve, so a
            // followed redirect could not end with c.status. HTTP allows no body with 204 and 304.
            return CannedReply{c.status,
                               {{"Location", "https://elsewhere.invalid/"}},
                               c.status == 204 || c.status == 304 ? "" : "body"};
        };
        // The server keeps the requests of earlier rounds, so the count is compared with the one
        // before this post.
        const size_t before = server.Requests().size();
        auto request = Post(server.Url("/x"), "{}", "");
        EXPECT_EQ(request->Result(), c.result) << c.status;
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(server.Requests().size(), before + 1) << "a redirect is not followed";
    }
}

TEST_F(ServerPostTest, UntrustedCertificateIsRefused) {
    // Built by hand because Post would send at once, and the CA file has to be set before that. It
    // takes the place of the fixture's default for this request only.
    auto request = farsail::BuildServerPost(server.Url("/x"), "{}", kToken);
    request->SetCaFile(server.OtherCaFile());
    request->Send();
    ASSERT_TRUE(request->WaitForCompletion(kCompletion));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    // ConnectionError also covers time-outs, so the text must show that the certificate was the
    // cause.
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_TRUE(server.Requests().empty());  // nothing was sent past the handshake
}

// Secret names are recognised in any case and as part of a longer name, such as "sdk_token" or
// "userPassword".
TEST_F(ServerPostTest, RefusedAddressesLogNoSecretQueryValue) {
    const std::string names[] = {"sdk_token", "Token",     "pwd",    "userPassword",
                                 "sign",      "SIGNATURE", "appKey", "api_key"};
    for (const std::string& name : names) {
        const std::string secret = "s3cr3t-" + name;
        // Plain http makes the post be refused, which writes the warning under test. The harmless
        // uid and v around the secret show that only its value is masked.
        const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/x/Login?uid=7&" +
                                name + "=" + secret + "&v=2";
        auto request = Post(url, "{}", "");
        EXPECT_EQ(request->Result(), WebRequestResult::Refused);
        ASSERT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "/x/Login?uid=7&")) << name;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
        }
        // The log also holds the lines of earlier names, so this ties the check to the current
        // one. For "pwd" the line must contain "pwd=***&v=2": masking stops at the next ampersand.
        EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, name + "=***&v=2")) << name;
    }
}

TEST_F(ServerPostTest, PlainHttpIsRefusedWithoutSending) {
    // The token is in the query as well as in the argument, so the search in TearDown also covers
    // the address written with the refusal.
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/Game/X?token=" + kToken;
    auto request = Post(url, "{}", kToken);
    EXPECT_EQ(request->Result(), WebRequestResult::Refused);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "not https"));
}

TEST_F(ServerPostTest, DisposeAbortsOnlyThatRequest) {
    // If an assertion leaves the test early, destroying the promise also makes the future ready,
    // so a waiting handler is let go.
    std::promise<void> release;
    // Shared, because the handler is stored in a std::function and must be copyable, which a plain
    // future is not.
    std::shared_future<void> released = release.get_future().share();
    reply = [released](const ReceivedRequest& r) {  // by value: the handler may outlive this body
        if (r.target == "/slow") {
            released.wait_for(kCompletion);
        }
        return CannedReply{200, {}, r.target};
    };
    auto slow = farsail::BuildServerPost(server.Url("/slow"), "{}", "");
    slow->Send();
    auto fast = Post(server.Url("/fast"), "{}", "");
    EXPECT_EQ(fast->Data(), "/fast");
    // The slow post is still held by its handler here, so it is Dispose that ends it, and the fast
    // one did not have to wait for it.
    EXPECT_FALSE(slow->IsDone());

    slow->Dispose();
    ASSERT_TRUE(slow->WaitForCompletion(kCompletion));
    // Only after the wait: released earlier, the slow post could end with an answer instead of
    // being aborted.
    release.set_value();
    EXPECT_EQ(slow->Result(), WebRequestResult::Aborted);
    EXPECT_EQ(fast->Result(), WebRequestResult::Success);
}

}  // namespace

namespace {

using farsail::testing::SilentListener;

// Short transport time-outs for one test; the defaults come back after it.
struct ShortPostTimeOuts {
    explicit ShortPostTimeOuts(farsail::PostTimeOuts shorter) { farsail::ServerPostTimeOuts = shorter; }
    // Writes default values, not those found on entry, so an inner instance would also end the
    // setting of an outer one.
    ~ShortPostTimeOuts() { farsail::ServerPostTimeOuts = farsail::PostTimeOuts{}; }
};

// Three ways of never finishing, each tried with both builders. Every post has to end through its
// own limits, well before kCompletion.
TEST_F(ServerPostTest, EveryPostEndsOnAStalledATricklingOrASilentServer) {
    ShortPostTimeOuts shorter{{500ms, 1000ms, 2500ms}};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    reply = [released](const ReceivedRequest& r) {
        CannedReply canned{200, {}, std::string(1000, 'x')};
        if (r.target == "/stalled") {
            released.wait_for(kCompletion);  // accepted and read, never answered
        } else {
            // A byte every 500 ms stays below the 1000 ms no-progress limit, and 1000 bytes would
            // take about 500 seconds, so only the 2500 ms limit can end this one.
            canned.trickleBytes = 1;  // two bytes a second: never idle, never done
            canned.tricklePause = 500ms;
        }
        return canned;
    };
    SilentListener silent;
    struct Case {
        const char* name;
        std::string url;
        std::string error;  // a part of the error text: the time-out that decided
    };
    // All three cases end as ConnectionError; the text is what tells which limit decided.
    const Case cases[] = {
        {"stalled after the request", server.Url("/stalled"), "no progress for 1000 ms"},
        {"trickling", server.Url("/trickle"), "bytes received"},
        {"no TLS handshake", silent.Url("/silent"), "timeout"},
    };
    using Build = std::function<std::shared_ptr<WebRequest>(const std::string&)>;
    // std::function gives the two lambdas one type, so both can stand in the same array. Posting
    // with kToken brings the time-out messages under the log search in TearDown.
    const std::pair<const char*, Build> builders[] = {
        {"main scheme", [](const std::string& url) { return farsail::BuildServerPost(url, "{}", kToken); }},
        {"side scheme",
         [](const std::string& url) { return farsail::BuildSidePost(url, url, "{}", kToken, true); }},
    };
    for (const auto& [scheme, build] : builders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scheme) + ", " + c.name);
            auto post = build(c.url);
            post->Send();
            ASSERT_TRUE(post->WaitForCompletion(kCompletion)) << "the post ends by itself";
            EXPECT_EQ(post->Result(), WebRequestResult::ConnectionError) << post->Error();
            EXPECT_NE(post->Error().find(c.error), std::string::npos) << post->Error();
        }
    }
    // Stalled posts of both schemes wait on this one promise, so it is kept until the loops are
    // done.
    release.set_value();
}

TEST_F(ServerPostTest, AStalledTransferEndsAtItsOwnTimeOut) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    reply = [released](const ReceivedRequest& r) {
        released.wait_for(kCompletion);
        return CannedReply{200, {}, r.target};
    };
    // A bare WebRequest without a builder: the 200 ms set here apply instead of the post
    // time-outs.
    auto stalled = std::make_shared<WebRequest>(server.Url("/stalled"), "GET");
    stalled->SetTimeout(std::chrono::milliseconds(200));
    stalled->Send();
    // Ends long before the server would answer.
    ASSERT_TRUE(stalled->WaitForCompletion(kCompletion));
    release.set_value();
    EXPECT_EQ(stalled->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(stalled->Error().empty());
}

}  // namespace
