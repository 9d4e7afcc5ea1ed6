// Gives every test of the program its own user data folder, and the program one for what runs outside any test, so
// that no run reads or writes the files (settings, saves) of the machine's own user. A test that sets up a folder of
// its own still may; each is removed when its test ends.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class OwnDataFolder : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override
    {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"))
            previous_ = xdg;
        program_ = Enter(std::string("program"));
    }
    void OnTestProgramEnd(const testing::UnitTest&) override
    {
        platform::SetHostFolders(std::nullopt, std::nullopt);
        if (previous_)
            ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        Remove(program_);
    }
    void OnTestStart(const testing::TestInfo& test) override
    {
        // A parameterised test's names hold slashes; its folder is still one level deep.
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::ranges::replace(name, '/', '_');
        test_ = Enter(name);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        Remove(test_);
        EnterFolder(program_);
    }

private:
    /// Makes the folder and points the host layer and XDG_DATA_HOME at it; returns it.
    static fs::path Enter(const std::string& name)
    {
        return EnterFolder(fs::path(testing::TempDir()) / ("strandel-home-" + std::to_string(::getpid())) / name);
    }
    static fs::path EnterFolder(const fs::path& home)
    {
        std::error_code error;
        fs::create_directories(home, error);
        if (error)
            ADD_FAILURE() << "can't make the test's data folder " << home << ": " << error.message();
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        platform::SetHostFolders(std::nullopt, home / "strandel");
        return home;
    }
    static void Remove(const fs::path& home)
    {
        std::error_code ignored;
        fs::remove_all(home, ignored);
        if (home.has_parent_path() && fs::is_empty(home.parent_path(), ignored))
            fs::remove(home.parent_path(), ignored);
    }

    std::optional<std::string> previous_;
    fs::path program_;
    fs::path test_;
};

/// Registered before the test program starts, so that its first event already reaches it.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new OwnDataFolder);
    return true;
}();

}  // namespace
