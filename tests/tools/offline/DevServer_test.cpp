// The development server's answers over a small server set on disk.
#include <gtest/gtest.h>

#include <fstream>

#include "common/TempDir.h"
#include "tools/offline/DevServer.h"

namespace {

using farsail::tools::DevServer;
using farsail::tools::LocalVersionIdOf;
using farsail::tools::ReceivedRequest;

// Every test gets a server of its own over a fresh folder whose version line says 2; a second
// folder beside it holds a file the server must not hand out.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir / "version.txt") << "version,2\nversionTime,0\nres/table/hero,abc,3\n";
        std::ofstream(dir / "hero.bin", std::ios::binary) << "HRO";
        std::ofstream(outside / "secret.txt") << "outside";
        auto started = DevServer::Start(dir.path().string());
        // A fatal failure in SetUp keeps the test's body from running, so the tests use the server
        // without a null check.
        ASSERT_TRUE(started) << started.error();
        server = std::move(*started);
    }

    static ReceivedRequest Request(std::string method, std::string target, std::string body = {}) {
        ReceivedRequest r;
        r.method = std::move(method);
        r.target = std::move(target);
        r.body = std::move(body);
        return r;
    }

    farsail::testing::TempDir dir;
    farsail::testing::TempDir outside;
    // Declared after the folders, so it is destroyed before them: the set is still on disk while
    // the server goes.
    std::unique_ptr<DevServer> server;
};

TEST_F(DevServerTest, VersionReplyAsksForTheUpdateOnlyBelowTheServerSet) {
    struct Case {
        const char* body;
        bool needLoad;
    };
    // The server's set is 2: a client at 1 must load, one at 2 or 3 must not. A body without the
    // number must not pass for an old client. The fourth body is the first kind again,
    // percent-encoded in a form field.
    const Case cases[] = {
        {R"({"channel":0,"localVersionId":1,"AppVersion":"1.0.0"})", true},
        {R"({"channel":0,"localVersionId":2})", false},
        {R"({"localVersionId":3})", false},
        {"data=%7B%22localVersionId%22%3A1%7D", true},
        {R"({"channel":0})", false},
    };
    EXPECT_EQ(server->VersionId(), 2);
    for (const Case& c : cases) {
        auto reply = server->Answer(Request("POST", "/Game/CheckVersion", c.body));
        EXPECT_EQ(reply.status, 200) << c.body;
        EXPECT_NE(reply.body.find(std::string("\"isNeedLoad\":") + (c.needLoad ? "true" : "false")),
                  std::string::npos)
            << c.body << " -> " << reply.body;
        EXPECT_NE(reply.body.find("\"hotResUrl\":\"" + server->ResUrl() + "\""), std::string::npos)
            << reply.body;
    }
}

TEST_F(DevServerTest, ServesTheSetAndNothingOutsideIt) {
    auto hero = server->Answer(Request("GET", "/res/hero.bin"));
    EXPECT_EQ(hero.status, 200);
    EXPECT_EQ(hero.body, "HRO");
    // Two ways out of the set: a climb through "..", and an absolute path after "/res/", which a
    // plain path join would take in place of the set's folder.
    const std::string rel = "/res/../" + outside.path().filename().string() + "/secret.txt";
    for (const std::string& target :
         {std::string("/res/missing"), rel, std::string("/res/") + (outside / "secret.txt").string()}) {
        EXPECT_EQ(server->Answer(Request("GET", target)).status, 404) << target;
    }
    EXPECT_EQ(server->Answer(Request("POST", "/Game/Other", "{}")).body, R"({"Code":0,"Data":{}})");
}

TEST(DevServerStart, RefusesASetWithoutVersionLine) {
    farsail::testing::TempDir empty;
    EXPECT_FALSE(DevServer::Start(empty.path().string()));
    // The line begins with "version" too, so a match on the bare prefix would wrongly accept this
    // set.
    std::ofstream(empty / "version.txt") << "versionTime,0\n";
    EXPECT_FALSE(DevServer::Start(empty.path().string()));
}

TEST(LocalVersionId, ReadsTheNumberOrMinusOne) {
    EXPECT_EQ(LocalVersionIdOf(R"({"localVersionId" : 17})"), 17);
    EXPECT_EQ(LocalVersionIdOf(R"({"localVersionId":"x"})"), -1);
    EXPECT_EQ(LocalVersionIdOf(""), -1);
}

}  // namespace
