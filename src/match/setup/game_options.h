// The game options as the match and the options screens read them: a cache of 138 small numbers, filled from the
// three option tables of the settings store (the game's, the machine's and the user's row) each time the options
// module starts, with the assist rules applied, and 14 settings for each side drawn from the user's options. The
// cache lives for the whole run; a screen that changes an option changes the cache, and writing the tables is the
// screen's own business.
#pragma once

#include <array>
#include <cstdint>

namespace match {

inline constexpr int32_t kGameOptionCount = 138;
inline constexpr int32_t kSideSettingCount = 14;
inline constexpr int32_t kSideCount = 2;

using SideSettings = std::array<uint16_t, kSideSettingCount>;

/// OFAC: between the plays of a game of two computers the clock runs on as it would while the teams huddle.
inline constexpr int32_t kAcceleratedClockOption = 5;
/// OFAI: the instant replay is offered after a play only while it is not 0.
inline constexpr int32_t kInstantReplayOption = 12;
/// The option's value as its table holds it now: 0 for an index that has no column, or when it can't be read.
[[nodiscard]] uint16_t OptgReadFromDb(int32_t index);

/// Fills the cache and both sides' settings afresh, in the order the rules below depend on.
void OptgTableBuild();
/// Marks what was filled from the tables as stale; the values stay.
void OptgReadyClear();
/// Whether the cache was filled since the options module last stopped.
[[nodiscard]] bool OptgReady();

/// 0 for an index outside the cache.
[[nodiscard]] uint16_t OptgGet(int32_t index);
/// Changes the cache only; an index outside it is ignored.
void OptgSet(int32_t index, uint16_t value);

/// 0 for a side or an index outside the table.
[[nodiscard]] uint16_t SideSettingGet(int32_t side, int32_t index);
[[nodiscard]] SideSettings SideSettingsOf(int32_t side);
/// The address of a side's 14 values; null for a side outside the table.
[[nodiscard]] const uint16_t* SideSettingsBlock(int32_t side);
/// What the other machine of a linked match sends of its side.
void SideSettingsStore(int32_t side, const SideSettings& values);

/// The set-up byte that keeps the replay recording through the end of a play and its celebrations: game setting 92,
/// read once a match starts and kept from then on (a byte that is 0 is read again at the next start).
void SetupOption92Fill();
[[nodiscard]] uint8_t GetSetupOption92();

/// Reads a side's thirteen user options from the user row of the match into its set-up record.
void SideSetupLoadUserOptions(int32_t side);
/// The side set-up record's thirteen user options become the side's settings (index 5 is 0).
void SideSettingsFromSetup(int32_t side);
/// The side's settings go back into its set-up record (index 5 is not copied).
void SideSetupFromSettings(int32_t side);

}  // namespace match
