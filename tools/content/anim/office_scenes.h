// The office people's actor scenes from a readable description: for each of the office's actor rows, its scenes in
// order, each a person who plays one of the people's clips. Every scene has an animation item of its own, a bank that
// holds the people's clips, so that the game can tell which scenes play now and never gives one to two people.
#pragma once

#include "content/anim/bank_writer.h"
#include "content/pack/pack.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

/// The description into the rows' scene files and the scenes' banks, placed at their items of "animdata.dat"
/// (`items` grows to hold them); faults name the file and line.
void CompileOfficeScenes(std::string_view text, const std::filesystem::path& file, const BankDesc& people,
                         std::vector<PackItem>& items);

}  // namespace content
