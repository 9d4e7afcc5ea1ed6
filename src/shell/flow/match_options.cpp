/*
 * Maps a fixed option index to a settings table and column, and answers a value either straight
 * from the settings or from an array filled in one pass. That array, its loaded flag, the text
 * entry count and the input block live in one file-level object. The pad event filter reads the
 * last two, so raising the count or setting the block changes which later events may pass.
 */
#include "shell/flow/match_options.h"

#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"

#include <array>

namespace shell {
namespace {

using namespace core::literals;
using franchise::FourCc;
using franchise::kDetailOptions;
using franchise::kGameOptions;
using franchise::kMouseOptions;
using franchise::kSystemOptions;

struct MatchOption {
    FourCc table;
    FourCc column;  ///< None for the two indexes that have no column
};

constexpr MatchOption None()
{
    return {FourCc::None, FourCc::None};
}

// The column behind each index of the cache.
constexpr std::array<MatchOption, kMatchOptionCount> kOptions = {{
    {kGameOptions, "OPLM"_cc},   {kSystemOptions, "OFRL"_cc}, {kSystemOptions, "ORSH"_cc},
    {kSystemOptions, "ORSV"_cc}, {kSystemOptions, "OVBD"_cc}, {kSystemOptions, "OVTF"_cc},
    {kSystemOptions, "OVTR"_cc}, {kSystemOptions, "OVTD"_cc}, {kSystemOptions, "OVRF"_cc},
    {kSystemOptions, "OVVS"_cc}, {kSystemOptions, "OVTC"_cc}, {kSystemOptions, "OHLM"_cc},
    {kSystemOptions, "OIGE"_cc}, {kSystemOptions, "OMFD"_cc}, {kSystemOptions, "OMPL"_cc},
    {kSystemOptions, "OMST"_cc}, {kSystemOptions, "OWET"_cc}, None(),
    {kDetailOptions, "ODET"_cc}, {kDetailOptions, "OSHA"_cc}, {kDetailOptions, "OPLR"_cc},
    {kDetailOptions, "ORFD"_cc}, {kDetailOptions, "ORFS"_cc}, {kDetailOptions, "OBBD"_cc},
    {kDetailOptions, "OBBS"_cc}, {kDetailOptions, "OCGD"_cc}, {kDetailOptions, "OCGS"_cc},
    {kDetailOptions, "OCOD"_cc}, {kDetailOptions, "OCOS"_cc}, {kDetailOptions, "OCHD"_cc},
    {kDetailOptions, "OCHS"_cc}, {kDetailOptions, "OSPD"_cc}, {kDetailOptions, "OSPL"_cc},
    {kDetailOptions, "OSTD"_cc}, {kDetailOptions, "OFDE"_cc}, {kDetailOptions, "OSDE"_cc},
    {kMouseOptions, "OMSR"_cc},  {kMouseOptions, "OMSZ"_cc},  {kMouseOptions, "OMCP"_cc},
    {kMouseOptions, "OMCY"_cc},  {kMouseOptions, "OMPP"_cc},  {kMouseOptions, "OMPY"_cc},
    {kMouseOptions, "OMSI"_cc},  {kMouseOptions, "CDIS"_cc},  None(),
}};

struct Options {
    std::array<uint16_t, kMatchOptionCount> cache{};
    bool loaded = false;
    int32_t textEntries = 0;
    bool inputBlocked = false;
};
Options options;

/// Event types that typing holds back: the buttons and the held buttons.
bool IsGameKey(uint32_t type)
{
    constexpr uint32_t kButtonsFirst = 1;
    constexpr uint32_t kButtonsLast = 19;
    constexpr uint32_t kHeldFirst = 47;
    constexpr uint32_t kHeldLast = 60;
    return (type >= kButtonsFirst && type <= kButtonsLast) || (type >= kHeldFirst && type <= kHeldLast);
}

}  // namespace

uint16_t UserOptRead(int32_t index)
{
    if (index < 0 || index >= kMatchOptionCount)
        return 0;
    const MatchOption& option = kOptions[static_cast<size_t>(index)];
    // Indexes 17 and 44 hold a place in the table without a column, so they read 0 and the indexes
    // after 17 stay aligned.
    if (option.column == FourCc::None)
        return 0;
    // Only the low 16 bits are kept: a stored -1 comes back as 65535, and 65536 as 0.
    return static_cast<uint16_t>(franchise::SettingsReadInt(option.table, option.column));
}

void UserOptLoadAll()
{
    for (int32_t index = 0; index < kMatchOptionCount; ++index)
        options.cache[static_cast<size_t>(index)] = UserOptRead(index);
    options.loaded = true;
}

uint16_t UserOptGet(int32_t index)
{
    // The loaded flag is not consulted: before the first load each index reads 0, and a setting
    // changed later shows its old value until UserOptLoadAll runs again.
    return index < 0 || index >= kMatchOptionCount ? 0 : options.cache[static_cast<size_t>(index)];
}

void UserOptClearLoaded()
{
    options.loaded = false;
}

bool UserOptIsLoaded()
{
    return options.loaded;
}

void TextEntryBegin()
{
    ++options.textEntries;
}

void TextEntryEnd()
{
    // Entries nest, so two begins need two ends. An end without a begin is ignored, because a
    // count of -1 would read as active typing.
    if (options.textEntries > 0)
        --options.textEntries;
}

bool IsTextEntryActive()
{
    return options.textEntries != 0;
}

void SetInputBlocked(bool blocked)
{
    options.inputBlocked = blocked;
}

bool InputBlocked()
{
    return options.inputBlocked;
}

bool PadEventFilter(uint32_t type)
{
    // During typing, types 19 and 47 are held back while 20 to 46 still pass; the input block
    // stops every type.
    if (IsTextEntryActive() && IsGameKey(type))
        return false;
    return !options.inputBlocked;
}

}  // namespace shell
