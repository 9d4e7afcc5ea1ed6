// The office people's actor scenes from a readable description: for each of the office's actor rows, its scenes in
// order, each a person who plays one of the people's clips. Every scene has an animation item of its own, a bank that
// holds the people's clips, so that the game can tell which scenes play now and never gives one to two people.
#pragma once

#include "content/anim/bank_writer.h"
#include "content/pack/pack.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace content {

/// The description into the rows' scene files and the scenes' banks, placed at their items of "animdata.dat"
/// (`items` grows to hold them); faults name the file and line.
void CompileOfficeScenes(std::string_view text, const std::filesystem::path& file, const BankDesc& people,
                         std::vector<PackItem>& items);

/// A row's scene file in which scene n plays animation item n of the row: one person, the lead, who plays the clip
/// where he stands.
[[nodiscard]] std::vector<std::byte> ActorSceneFile(std::span<const uint16_t> clips);
/// The row's scene file and one bank for each of its scenes (the people's clips), at the row's items.
void PlaceActorRow(uint8_t row, std::span<const uint16_t> clips, const BankDesc& people, std::vector<PackItem>& items);
/// The id of a people's clip by its name; none for a name that no clip has.
[[nodiscard]] std::optional<uint16_t> PeopleClipId(std::string_view name);

}  // namespace content
