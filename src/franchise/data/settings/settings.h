// The user's settings by number. During an online match some of them come from the persona's own profile instead.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Any number below kSettingCount is one; content/schema/settings.schema lists them all.
enum class Setting : int32_t {
    QuarterLength = 0,
    SkillLevel = 1,
    Injuries = 2,
    Fatigue = 3,
    TradeDeadline = 53,
    SalaryCap = 54,
    Commentary = 57,
    SoundMode = 58,
    MasterVolume = 59,
    WideScreen = 84,
    CapPenalties = 122,
    PlayedInjuryPercent = 127,
    SimulatedInjuryPercent = 128,
    OwnerMode = 130,
    OnlineOnly = 133,  ///< has no column, and a value only during an online match
};

inline constexpr int32_t kSettingCount = 189;

/// 0 for a setting without a column, or when it can't be read.
[[nodiscard]] int32_t GetGameSetting(Setting setting);
/// BadArgument for a setting without a column.
DbResult SetGameSetting(Setting setting, int32_t value);
/// The setting's value kept within [low, high], as the screens' conditions read it.
[[nodiscard]] int32_t GetGameSettingWithin(Setting setting, int32_t low, int32_t high);
[[nodiscard]] int32_t GetSettingDefault(Setting setting);

/// Sets every default, and notes today as the day of the reset.
DbResult ResetAllSettings();
DbResult LoadSettingsResetDate();
/// Leap days are not counted.
[[nodiscard]] int32_t DaysSinceSettingsReset();

/// Any column of the settings store. A number that can't be read is 0.
[[nodiscard]] int32_t SettingsReadInt(FourCc table, FourCc column);
DbResult SettingsWriteInt(FourCc table, FourCc column, int32_t value);
DbResult SettingsReadText(FourCc table, FourCc column, std::string& text);
DbResult SettingsWriteText(FourCc table, FourCc column, std::string_view text);

/// Who is logged in to the online service; empty for nobody.
void SetOnlinePersona(std::string_view name);
[[nodiscard]] bool IsProfileSetting(FourCc column);
DbResult GetProfileSetting(FourCc column, int32_t& value);
/// Puts the local settings aside, takes up the persona's, and resets those that decide the rules.
DbResult BeginOnlineProfileSettings();
/// Brings the local settings back.
DbResult EndOnlineProfileSettings();
/// Takes the persona's choices for a match.
DbResult LoadMatchProfileSettings();

}  // namespace franchise
