// The actor-resource rows: the fixed numbers of each row's scene file in the animation data file, the base to which
// its scenes' animation item numbers are added, and the byte that the row gives to each member's scene command (1 for
// the rows whose members hold their last frame). Rows 0 to 7 are the match's, 8 to 13 the office's and the menus'
// people. The content compiler writes the office's scene files and animation banks at these items.
#pragma once

#include <array>
#include <cstdint>

namespace office {

struct ActorRowNumbers {
    uint32_t sceneItem;
    uint32_t companionItem;
    uint32_t animationBase;
    uint8_t officeFlag;
};

inline constexpr uint8_t kActorRowCount = 14;
inline constexpr std::array<ActorRowNumbers, kActorRowCount> kActorRows = {{
    {42, 43, 70, 0},   // match preload
    {44, 45, 79, 0},   // match preload
    {46, 47, 88, 0},   // on request
    {48, 49, 97, 0},   // match preload, scene kind 0
    {50, 51, 101, 0},  // match preload, scene kind 1
    {52, 53, 146, 0},  // match presentation scenes
    {54, 55, 152, 0},  // match preload
    {56, 57, 170, 0},  // on request
    {58, 59, 173, 1},  // office and menu 3D people
    {60, 61, 178, 0},  // office
    {62, 63, 185, 0},  // office
    {64, 65, 198, 0},  // office
    {66, 67, 234, 0},  // office
    {68, 69, 243, 1},  // office
}};
/// The office's rows.
inline constexpr uint8_t kFirstOfficeRow = 8;
/// The set of the scenes' own animation banks, apart from the people's set so that the people's clips are always
/// found in the people's bank.
inline constexpr uint16_t kActorSceneBankSet = 2;

}  // namespace office
