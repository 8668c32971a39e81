// farsail-skilltool as a program: a data folder that cannot be made ends the check with its
// cause; the check's scratch file is below its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ProgramRun.h"
#include "common/TempDir.h"

namespace farsail::testing {
namespace {

TEST(SkillToolProgram, ACheckWhoseDataFolderCannotBeMadeEndsWithOneAndTheCause) {
    TempDir dir;
    const std::filesystem::path file = dir / "a-file";
    std::ofstream(file) << "not a folder\n";
    for (const std::filesystem::path& folder : {file, file / "below"}) {
        SCOPED_TRACE(folder.string());
        const ProgramRun run =
            RunProgramIn(dir.path(), FARSAIL_SKILLTOOL, "check --data \"" + folder.string() + "\"");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("check: the data folder " + folder.string() + " cannot be made: "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
}

TEST(SkillToolProgram, TwoChecksAtOnceOfTwoFoldersEachKeepTheirScratchFileBelowTheirFolder) {
    TempDir dir;
    // A home that cannot hold a folder, and the runs outside the tests' own data root: the
    // check writes nothing but below its --data.
    const std::filesystem::path home = dir / "home-is-a-file";
    std::ofstream(home) << "not a folder\n";
    const std::vector<std::filesystem::path> folders{dir / "one", dir / "two"};
    const std::vector<ProgramRun> runs = RunProgramsAtOnce(
        dir.path(), FARSAIL_SKILLTOOL,
        {"check --data \"" + folders[0].string() + "\"", "check --data \"" + folders[1].string() + "\""},
        "-u FARSAIL_TEST -u FARSAIL_DATA_ROOT HOME=\"" + home.string() + "\"");
    ASSERT_EQ(runs.size(), 2u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(folders[i].string());
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(runs[i].out, "ok\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(folders[i] / "Test/cache.bin"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(home));
}

}  // namespace
}  // namespace farsail::testing
