// Where the data root lies when no folder is given: the user's data folder, the same on every
// run, whatever of HOME and XDG_DATA_HOME the environment holds.
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace farsail::engine {
namespace {

// Sets (or, for nothing, unsets) environment variables; puts back what they held.
class EnvironmentScope {
public:
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the change below, which may invalidate the pointer from
        // getenv. Nothing stands for a variable that was not set, which differs from one set to an
        // empty string.
        m_saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ~EnvironmentScope() {
        // Undone newest first, so a name set twice ends with its oldest value: for HOME going from
        // a to b to c, the saved values a, b are restored as b, then a.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The home the password database gives this user.
std::string PasswordHome() {
    const passwd* entry = ::getpwuid(::getuid());
    // A user without an entry gives an empty string, which the test rejects before building paths
    // from it.
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

TEST(AppFactsDataRoot, OutsideTestsTheRootIsTheUsersDataFolderWhateverTheEnvironmentHolds) {
    const std::string passwordHome = PasswordHome();
    ASSERT_FALSE(passwordHome.empty());
    using Value = std::optional<std::string>;
    struct Case {
        const char* what;
        Value dataRoot;  // FARSAIL_DATA_ROOT
        Value home;
        Value dataHome;  // XDG_DATA_HOME
        std::string root;
    };
    // The rows fix the precedence: a root asked for, then an absolute XDG_DATA_HOME, then HOME,
    // then the password database. Empty values count as unset, and so does a relative data home.
    const Case cases[] = {
        {"the home", {}, "/home/ann", {}, "/home/ann/.local/share/farsail"},
        {"the data home", {}, "/home/ann", "/data/ann", "/data/ann/farsail"},
        {"a relative data home", {}, "/home/ann", "data/ann", "/home/ann/.local/share/farsail"},
        {"an empty data home", {}, "/home/ann", "", "/home/ann/.local/share/farsail"},
        {"no home", {}, {}, {}, passwordHome + "/.local/share/farsail"},
        {"an empty home", {}, "", {}, passwordHome + "/.local/share/farsail"},
        {"no home, a data home", {}, {}, "/data/ann", "/data/ann/farsail"},
        {"the root asked for", "/roots/one", {}, "/data/ann", "/roots/one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvironmentScope environment;
        // The test run may have this set itself, which would select the folder meant for tests.
        environment.Set("FARSAIL_TEST", std::nullopt);
        environment.Set("FARSAIL_DATA_ROOT", c.dataRoot);
        environment.Set("HOME", c.home);
        environment.Set("XDG_DATA_HOME", c.dataHome);
        // Built after the variables are in place, since its paths follow from them.
        const AppFacts app;
        EXPECT_EQ(app.dataRoot, c.root);
        EXPECT_EQ(app.persistentDataPath, c.root + "/persistent");
    }
}

TEST(AppFactsDataRoot, TestsGetAFolderOfTheirOwnAndNeverOneOfTheUsers) {
    EnvironmentScope environment;
    environment.Set("FARSAIL_TEST", "1");
    environment.Set("FARSAIL_DATA_ROOT", std::nullopt);
    // A user's data folder is on offer here, so picking it up would show in the root.
    environment.Set("XDG_DATA_HOME", "/data/ann");
    const AppFacts app;
    EXPECT_EQ(app.dataRoot.find("/data/ann"), std::string::npos) << app.dataRoot;
    // The process id in the name keeps test processes running at the same time apart.
    EXPECT_NE(app.dataRoot.find("farsail-" + std::to_string(::getpid())), std::string::npos) << app.dataRoot;
}

}  // namespace
}  // namespace farsail::engine
