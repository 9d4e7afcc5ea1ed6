// The match's actor scenes and the scene event table from which the match chooses them, from a readable description:
// the scenes of the match's rows (each a lead who plays one of the people's clips) and the table's rows, each naming a
// scene, its situation codes, its partner role and its conditions on the moment of the play.
#pragma once

#include "content/anim/bank_writer.h"
#include "content/pack/pack.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

/// The description into the rows' scene files, their banks and the event table, placed at their items of
/// "animdata.dat" (`items` grows to hold them); faults name the file and line.
void CompileMatchScenes(std::string_view text, const std::filesystem::path& file, const BankDesc& people,
                        std::vector<PackItem>& items);

}  // namespace content
