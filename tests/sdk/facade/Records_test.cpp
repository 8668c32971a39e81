// The SDK's service records as the string-call layer writes and reads them: keys,
// defaults, the constants that are never written, and what reading ignores.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/Records.gen.h"
#include "sdk/adapter/Boxes.h"

namespace {

namespace S = OmTechnology::TempraSDK::Services;
using farsail::json::FromJson;
using farsail::json::ToJson;

// Writes a value-initialised record, so the result shows the defaults of its fields. As a plain
// function it goes into the table by name, without a lambda.
template <class R>
std::string Empty() {
    return ToJson(R{});
}

// The expected text is compared as a whole, so the order of keys, the spacing and the nulls are
// all part of what a row fixes.
struct WriteCase {
    const char* name;
    std::function<std::string()> write;
    const char* json;
};

// Pins the JSON names and defaults of the records. An unset text is usually null, but some records
// start certain texts empty, and a key can differ from its member's name, so neither can be
// guessed from the C++ side.
TEST(SdkRecords, WrittenForms) {
    const WriteCase cases[] = {
        {"AccessToken empty", Empty<S::AccessToken>,
         R"({"isTourist":false,"serviceProvider":null,"token":null,"uid":null})"},
        {"UserInfo full",
         [] {
             S::UserInfo u;
             u.IsTourist = true;
             u.ServiceProvider = "google";
             u.Token = "t1";
             u.UID = "u1";
             return ToJson(u);
         },
         R"({"isTourist":true,"serviceProvider":"google","token":"t1","uid":"u1"})"},
        {"Role empty keeps its three empty texts", Empty<S::Role>,
         R"({"roleId":null,"roleLevel":"","roleName":null,"roleVipLevel":"","serverId":null,"serverName":null,"showId":""})"},
        {"HttpRequestInfo empty", Empty<S::HttpRequestInfo>,
         R"({"body":"","header":{},"method":"POST","url":null})"},
        {"CustomerInfo empty: every text empty", Empty<S::CustomerInfo>,
         R"({"entranceId":"","language":"","recharge":"","roleId":"","roleName":"","serverId":"","serverName":"","showId":"","staffFlag":"","title":"","uid":"","vip":""})"},
        {"PurchaseStatus writes no status constant", Empty<S::PurchaseStatus>,
         R"({"autoRenewing":false,"expirationDate":0,"purchaseTime":0,"status":0})"},
        {"DiscountInfo in snake case",
         [] {
             S::DiscountInfo d;
             d.OrderId = "o";
             // Larger than 32 bits can hold, so a field or a writer narrowed to an int would
             // change the digits.
             d.PurchaseTime = 1700000000123;
             d.PurchaseToken = "pt";
             return ToJson(d);
         },
         R"({"order_id":"o","pay_id":null,"product_amount":null,"product_name":null,"provider":null,"purchase_time":1700000000123,"purchase_token":"pt"})"},
        {"AuthenticateInfo", Empty<S::AuthenticateInfo>,
         R"({"is_adult":0,"is_extra_bonus":0,"isRequestSuccess":false})"},
        {"DownloadInfo FilePath is savePath",
         [] {
             S::DownloadInfo d;
             d.FilePath = "/a/b";
             return ToJson(d);
         },
         R"({"downloadPath":null,"fileName":null,"savePath":"/a/b"})"},
        {"DownloadError reason as its number",
         [] { return ToJson(S::DownloadError(S::DownloadError::Reason::FAILED, std::string("disk"))); },
         R"({"reason":1,"info":"disk"})"},
        {"DownloadProgress built with both values", [] { return ToJson(S::DownloadProgress(3, 9)); },
         R"({"current":3,"total":9})"},
        {"TempraPackState Name as it stands", Empty<S::TempraPackState>,
         R"({"bytesDownloaded":0,"errorCode":0,"Name":null,"status":0,"totalBytesToDownload":0,"transferProgressPercentage":0})"},
        {"GatewayRequestInfo OneWay is isOneWay", Empty<S::GatewayRequestInfo>,
         R"({"body":null,"header":{},"httpPath":null,"isOneWay":false,"servicePath":null})"},
        {"LocalNotification Id is identifier", Empty<S::LocalNotification>,
         R"({"content":null,"extra":null,"identifier":0,"showTime":0,"title":null})"},
        {"Try with val and err",
         [] {
             using T =
                 S::Try<std::shared_ptr<Tempra::Base::Boxed::CrossBool>, std::shared_ptr<S::DownloadError>>;
             // The empty side of a Try is written as null and not left out, and CANCEL goes out as
             // the number 0.
             return ToJson(T(nullptr, std::make_shared<S::DownloadError>(S::DownloadError::Reason::CANCEL,
                                                                         std::string("stop"))));
         },
         R"({"val":null,"err":{"reason":0,"info":"stop"}})"},
        {"ClientProduct's text form is its JSON",
         [] {
             S::ClientProduct p;
             p.ProductId = "gem_6";
             return p.ToString();
         },
         R"({"productId":"gem_6","productName":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), c.json);
    }
}

// The status constants belong to the type and not to a record, which is why the empty
// PurchaseStatus above does not write them. For the ad texts the letter case counts:
// "INTERSTITIAL" is all capitals, "Group5" is not.
TEST(SdkRecords, ConstantsAndValueSets) {
    EXPECT_EQ(S::PurchaseStatus::StatusNone, -1);
    EXPECT_EQ(S::PurchaseStatus::StatusValid, 0);
    EXPECT_EQ(S::PurchaseStatus::StatusCanceled, 1);
    EXPECT_EQ(S::PurchaseStatus::StatusExpired, 2);
    EXPECT_EQ(S::AdEvent::ProceedToWatch, "PROCEED_TO_WATCH");
    EXPECT_EQ(S::AdType::Interstitial, "INTERSTITIAL");
    EXPECT_EQ(S::AdGroup::Group5, "Group5");
    EXPECT_EQ(S::AdGroup::SharedGroup, "SharedGroup");
}

struct ReadCase {
    const char* name;
    const char* json;
    // Each row reads into its own type, so the parsing is left to this function. A failed ASSERT
    // returns only from it, so the rows after it still run.
    std::function<void(const std::string&)> check;
};

// Covers what reading tolerates, such as unknown keys, nulls and missing keys, and what it
// refuses, which is a value of the wrong type.
TEST(SdkRecords, ReadForms) {
    const ReadCase cases[] = {
        {"unknown keys and nulls ignored", R"({"uid":"u9","extra":[1,2],"token":null,"isTourist":true})",
         [](const std::string& json) {
             auto r = FromJson<S::AccessToken>(json);
             // The result converts to false on failure; the error text is fetched only then, since
             // the message is evaluated only when the assertion fails.
             ASSERT_TRUE(r) << r.error();
             EXPECT_EQ(r.value().Uid, "u9");
             // A null leaves the optional text without a value, which is distinct from an empty
             // text.
             EXPECT_FALSE(r.value().Token.has_value());
             EXPECT_TRUE(r.value().IsTourist);
         }},
        {"UserInfo's UID reads uid", R"({"uid":"abc"})",
         [](const std::string& json) {
             auto r = FromJson<S::UserInfo>(json);
             ASSERT_TRUE(r);
             EXPECT_EQ(r.value().UID, "abc");
         }},
        {"DiscountInfo: purchase_time into a long, orderId leaves OrderId unset",
         R"({"orderId":"wrong","purchase_time":9007199254740993,"pay_id":"p"})",
         [](const std::string& json) {
             auto r = FromJson<S::DiscountInfo>(json);
             ASSERT_TRUE(r);
             // The key of this record is "order_id", so "orderId" counts as unknown and its value
             // must not end up here.
             EXPECT_FALSE(r.value().OrderId.has_value());
             // This is 2^53 + 1, which a double cannot hold: read by way of one it would come out
             // as 9007199254740992. The number has to be taken as an integer throughout.
             EXPECT_EQ(r.value().PurchaseTime, 9007199254740993LL);
             EXPECT_EQ(r.value().PayId, "p");
         }},
        {"a null text reads as no value, a null number keeps its default, as they were written",
         R"({"method":null,"url":"https://x","body":"b"})",
         [](const std::string& json) {
             auto r = FromJson<S::HttpRequestInfo>(json);
             ASSERT_TRUE(r);
             // The record starts with the method "POST", so the null in the JSON has to clear that
             // default and not merely be skipped.
             EXPECT_FALSE(r.value().Method.has_value());
             EXPECT_EQ(r.value().Url, "https://x");
             // The key is missing from the text, so the header keeps its default, an empty map.
             EXPECT_EQ(r.value().Header, (std::map<std::string, std::string>{}));
             // Writing the record again gives null for the method, so a cleared text survives a
             // round trip and does not turn back into "POST".
             EXPECT_EQ(ToJson(r.value()), R"({"body":"b","header":{},"method":null,"url":"https://x"})");
             // A number has no empty state, so here the null is passed over: Top stays at its
             // default 0, while Left is still read as 3.
             auto s = FromJson<S::SafeRectArea>(R"({"top":null,"left":3})");
             ASSERT_TRUE(s);
             EXPECT_EQ(s.value().Top, 0);
             EXPECT_EQ(s.value().Left, 3);
         }},
        {"a text where a number is declared fails", R"({"status":"1"})",
         [](const std::string& json) { EXPECT_FALSE(FromJson<S::PurchaseStatus>(json)); }},
        {"a map of records", R"({"packStates":{"a":{"Name":"a","status":4}},"totalSize":12})",
         [](const std::string& json) {
             auto r = FromJson<S::TempraPackStates>(json);
             ASSERT_TRUE(r);
             ASSERT_TRUE(r.value().PackStates.has_value());
             // Has to hold before the entry is used, because at() throws for a missing key and
             // would end the test there.
             ASSERT_EQ(r.value().PackStates->count("a"), 1u);
             EXPECT_EQ(r.value().PackStates->at("a")->Name, "a");
             EXPECT_EQ(r.value().PackStates->at("a")->Status, 4);
             EXPECT_EQ(r.value().TotalSize, 12);
         }},
        {"PayOrderInfo keeps IsUnconsumed a text", R"({"isUnconsumed":"1","payAmount":6.5})",
         [](const std::string& json) {
             auto r = FromJson<S::PayOrderInfo>(json);
             ASSERT_TRUE(r);
             // The value looks like a number but is declared a text, so it stays "1" and must not
             // be converted.
             EXPECT_EQ(r.value().IsUnconsumed, "1");
             EXPECT_FLOAT_EQ(r.value().PayAmount, 6.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(c.json);
    }
}

}  // namespace
