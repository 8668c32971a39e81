/*
 * Checks helpers that read a whole file, replace a file atomically and join a relative path onto a
 * base folder. The write tests work in a temporary folder and count its entries, so a leftover
 * file shows up. Failures come back as results with an error text rather than as exceptions.
 */
#include "util/FileUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/TempDir.h"

using farsail::ReadFileBytes;
using farsail::SafeJoin;
using farsail::WriteFileAtomic;

TEST(FileUtil, AtomicReplaceWritesAndCreatesFolders) {
    farsail::testing::TempDir dir;
    auto path = dir / "DataCenter/CenterJson.txt";
    // The test does not create the DataCenter folder itself, so this write has to; the next one
    // replaces an existing file.
    ASSERT_TRUE(WriteFileAtomic(path, "{\"a\":1}").ok());
    ASSERT_TRUE(WriteFileAtomic(path, "{\"a\":2}").ok());
    EXPECT_EQ(*ReadFileBytes(path), "{\"a\":2}");
    // No temporary files stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST(FileUtil, FailedWriteLeavesOldFileIntact) {
    farsail::testing::TempDir dir;
    auto path = dir / "store.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "old").ok());

    auto refused = WriteFileAtomic(path, [](std::ostream& out) {
        out << "half of the new";
        return false;
    });
    EXPECT_FALSE(refused.ok());
    // An exception from the writer is turned into a failed result that carries its message.
    auto thrown = WriteFileAtomic(path, [](std::ostream& out) -> bool {
        out << "partial";
        throw std::runtime_error("disk full");
    });
    ASSERT_FALSE(thrown.ok());
    EXPECT_NE(thrown.error().find("disk full"), std::string::npos);

    EXPECT_EQ(*ReadFileBytes(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileUtil, ReadOfMissingFileNamesIt) {
    auto missing = ReadFileBytes("/nonexistent/farsail/file.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/farsail/file.txt"), std::string::npos);
}

TEST(FileUtil, SafeJoinAcceptsPlainRelativePaths) {
    auto joined = SafeJoin("/data/res", "res/image/./icon_1.png");
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined->string(), "/data/res/res/image/icon_1.png");
    // A backslash counts as a separator on every platform, also where it could be part of a file
    // name.
    EXPECT_EQ(SafeJoin("/data", "a\\b")->string(), "/data/a/b");
}

TEST(FileUtil, SafeJoinRefusesTraversal) {
    // In "a/../../b" the first ".." cancels a and the second would leave the base. The explicit
    // length 3 keeps the embedded null character; without it the string would end after "a" and be
    // a plain path. The empty path and "./" are refused because they name nothing below the base.
    const std::string refused[] = {"../etc/passwd", "a/../../b", "/etc/passwd", "\\\\host\\x", "C:\\x",
                                   std::string("a\0b", 3), "", "./", "a\\..\\..\\b"};
    for (const std::string& path : refused) {
        auto joined = SafeJoin("/data", path);
        EXPECT_FALSE(joined.ok()) << path;
        if (!joined.ok()) {
            EXPECT_NE(joined.error().find("refused"), std::string::npos);
        }
    }
}
