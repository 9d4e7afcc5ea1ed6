// The data folder of a program test: a fresh folder of its own under the temporary directory, named after the test's
// suite and process, in which the program runs offscreen and quiet and writes its settings, saves and reports.
#pragma once

#include "platform/paths.h"
#include "platform/window/keyboard_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class ProgramHome : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("STRANDEL_QUIET", "1", 1);
        const std::string suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        home_ = std::filesystem::temp_directory_path() / (suite + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        platform::SetHostFolders(std::nullopt, home_ / "strandel");
    }
    void TearDown() override
    {
        platform::ClearInjectedKeys();
        std::filesystem::remove_all(home_);
    }

    std::filesystem::path home_;
};
