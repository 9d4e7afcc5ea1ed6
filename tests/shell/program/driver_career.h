// A career of the starter league saved by the career driver into a test's own data folder, for the tests that
// continue it from the main menu. The driver runs it for the starter's default team unless the test names another.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

inline void SaveDriverCareer(const std::filesystem::path& home, std::optional<int> team = std::nullopt)
{
    const std::filesystem::path driver = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "strandel-sim";
    const std::string teamOption = team ? " --team " + std::to_string(*team) : std::string();
    const std::string command = driver.string() + " --seed 4 --years 1" + teamOption + " --out " +
                                (home / "strandel").string() + " > " + (home / "sim.out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the career driver failed";
}
