/*
 * Builds a throwaway git repository, points the shared command tool at it and checks which branch
 * name GameTools reads back. The tool's working directory is static state, so the test saves it
 * first and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/TempDir.h"
#include "platform/engine/Engine.h"
#include "tools/debug/CMDToolMain.h"
#include "util/GameTools.h"

namespace {

using farsail::testing::TempDir;

// Runs a git command in the folder (set-up only).
void Git(const TempDir& dir, const std::string& args) {
    CMDToolMain(dir.path().string()).Run("git", args);
}

TEST(GameToolsDeveloperTest, TheCurrentBranchOfTheCheckout) {
    farsail::engine::Engine engine;
    TempDir repo;
    Git(repo, "init -q");
    Git(repo, "-c user.name=t -c user.email=t@t commit -q --allow-empty -m first");
    Git(repo, "checkout -q -b PlannerTest");
    // A second branch gives the listing an unmarked line, so the reader must pick the marked one.
    // It needs the commit made above, since git can't branch from nothing.
    Git(repo, "branch other");
    const std::string kept = GameTools::cmdTool().WorkingDirectory;
    struct Case {
        std::string branch;
        bool planTest;
    };
    for (const Case& c : {Case{"PlannerTest", true}, Case{"feature/x", false}}) {
        // -B creates the branch or resets it, so the same command serves PlannerTest, which
        // exists, and feature/x, which doesn't.
        Git(repo, "checkout -q -B " + c.branch);
        GameTools::cmdTool().WorkingDirectory = repo.path().string();
        EXPECT_EQ(GameTools::GetOnBanch(), c.branch);
        EXPECT_EQ(GameTools::IsPlanTestBanch(), c.planTest);
    }
    TempDir outside;
    GameTools::cmdTool().WorkingDirectory = outside.path().string();
    EXPECT_EQ(GameTools::GetOnBanch(), "") << "no repository, no marked line";
    EXPECT_FALSE(GameTools::IsPlanTestBanch());
    GameTools::cmdTool().WorkingDirectory = kept;
}

}  // namespace
