// farsail-skilltool as a program: a data folder that cannot be made ends the check with its cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace farsail::testing
