#include "platform/base/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/LoopbackHttpsServer.h"
#include "platform/base/Digest.h"

using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

namespace {

std::string Body(size_t n) {
    std::string body(n, '\0');
    for (size_t i = 0; i < n; ++i) body[i] = static_cast<char>((i * 131) ^ (i >> 7));
    return body;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override { WebRequest::SetDefaultCaFile({}); }

    LoopbackHttpsServer server{[](const ReceivedRequest& r) -> CannedReply {
        if (r.target == "/big") return {200, {}, Body(300000)};
        if (r.target == "/small") return {200, {}, "tiny"};
        if (r.target == "/empty") return {200, {}, ""};
        return {404, {}, "not here"};
    }};
};

TEST_F(WebRequestTest, BodyDigestIsTakenOnlyWhenAskedAndOnlyOfACompleteBody) {
    struct Case {
        const char* target;
        bool ask;
        size_t cap;  // 0: the default limit
        WebRequestResult result;
        std::string digest;
    };
    const Case cases[] = {
        {"/big", true, 0, WebRequestResult::Success, farsail::Md5Hex(Body(300000))},
        {"/small", true, 0, WebRequestResult::Success, farsail::Md5Hex("tiny")},
        {"/empty", true, 0, WebRequestResult::Success, farsail::Md5Hex("")},
        {"/missing", true, 0, WebRequestResult::ProtocolError, farsail::Md5Hex("not here")},
        {"/big", false, 0, WebRequestResult::Success, ""},
        // Cut off at the cap: no digest of a part of the body.
        {"/big", true, 1000, WebRequestResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        WebRequest request(server.Url(c.target), "GET");
        if (c.ask) request.ComputeBodyMd5();
        if (c.cap > 0) request.SetMaxBodyBytes(c.cap);
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20))) << c.target;
        EXPECT_EQ(request.Result(), c.result) << c.target << " " << request.Error();
        EXPECT_EQ(request.BodyMd5(), c.digest) << c.target << " asked " << c.ask;
    }
}

TEST_F(WebRequestTest, TakeDataMovesTheBodyOut) {
    WebRequest request(server.Url("/big"), "GET");
    request.Send();
    ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    const std::string body = request.TakeData();
    EXPECT_EQ(body, Body(300000));
    EXPECT_TRUE(request.Data().empty());
}

}  // namespace
