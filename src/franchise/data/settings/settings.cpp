/*
 * Finds a numbered setting's column through kSettingsCodeTable and reads or writes it in the first
 * row of its option table. In an online match the numbers in kProfileSettings go to the persona's
 * row of the profile table instead, which is found by the name given to SetOnlinePersona, so that
 * call comes first. BeginOnlineProfileSettings copies the local values into the shared state
 * before it overwrites them, and EndOnlineProfileSettings writes them back;
 * LoadMatchProfileSettings belongs between the two. The same state holds the reset date, which has
 * to be loaded before days are counted from it.
 */
#include "franchise/data/settings/settings.h"

#include "core/system.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/setting_codes.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

constexpr FourCc kProfileTable = "OLOP"_cc;
constexpr FourCc kPersonaField = "PSun"_cc;
constexpr FourCc kCreatedField = "LAST"_cc;
constexpr FourCc kResetYear = "OCYR"_cc;
constexpr FourCc kResetMonth = "OCMN"_cc;
constexpr FourCc kResetDay = "OCDY"_cc;
/// At most this many personas keep a row; a new one takes the oldest row.
constexpr int32_t kMostPersonas = 8;
constexpr size_t kPersonaLength = 12;
constexpr int32_t kDaysInYear = 365;
constexpr std::array<int32_t, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// The settings that each persona keeps for himself.
constexpr int32_t kProfileSettings[] = {72, 71, 70, 65, 85, 73, 74, 75, 66, 185, 52, 3, 51, 2, 46, 0, 124, 1};
/// Those that decide the rules, and are the defaults in every online match.
constexpr int32_t kRuleSettings[] = {76, 4,  77, 78, 79, 80, 81, 82, 83, 91, 12, 10, 8,  6,  7,  13, 9,  11,
                                     15, 14, 21, 24, 22, 27, 26, 23, 30, 20, 17, 29, 28, 16, 18, 19, 25, 36,
                                     39, 37, 42, 41, 38, 45, 32, 35, 33, 34, 44, 43, 31, 40, 50, 1};
/// The persona's choices that a match takes up.
constexpr int32_t kMatchSettings[] = {0, 1, 2, 3};

struct ResetDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

struct SettingsState {
    std::string persona;
    int32_t onlineOnlyValue = 0;
    std::optional<std::array<int32_t, kSettingCount>> snapshot;  ///< the local settings, during online play
    ResetDate resetDate;
};

// One instance for the whole program: there is one persona at a time and one snapshot, so online
// sessions can't nest.
SettingsState state;

/// The code of a number that has a column.
const SettingCode* CodeOf(int32_t number)
{
    for (const SettingCode& code : kSettingsCodeTable) {
        if (code.number == number)
            return &code;
    }
    return nullptr;
}

bool IsProfileNumber(int32_t number)
{
    return std::ranges::find(kProfileSettings, number) != std::end(kProfileSettings);
}

// Built from the persona's name at the moment of the call, so a later SetOnlinePersona changes
// which row the profile reads and writes reach.
DbCond PersonaRow()
{
    return DbCol(kPersonaField) == DbCond(std::string_view(state.persona));
}

int32_t ReadHome(const SettingCode& code)
{
    return SettingsReadInt(code.table, code.column);
}

DbResult WriteHome(const SettingCode& code, int32_t value)
{
    return SettingsWriteInt(code.table, code.column, value);
}

int32_t ReadPersona(const SettingCode& code)
{
    // A missing row and a stored 0 look the same here; GetProfileSetting tells them apart by its
    // result.
    return DbSelectOneValue(DbTableList(kSettingsDb, kProfileTable), PersonaRow(), code.column).value_or(0);
}

DbResult WritePersona(const SettingCode& code, int32_t value)
{
    return DbUpdateFirstOneValue(DbTableList(kSettingsDb, kProfileTable), PersonaRow(), code.column,
                                 static_cast<uint32_t>(value));
}

/// Its copy of the persona's settings; a row is made for a new persona, or the oldest is taken over.
DbResult MakePersonaRow()
{
    const auto now = static_cast<uint32_t>(core::SysTimeNow());
    const DbTableList profiles(kSettingsDb, kProfileTable);
    int32_t rows = kMostPersonas + 1;  // a failed count counts as full
    static_cast<void>(DbCountRows({kSettingsDb, kProfileTable}, {}, rows));
    if (rows < kMostPersonas)
        return DbInsertRow({kSettingsDb, kProfileTable}, {{kPersonaField, state.persona}, {kCreatedField, now}});

    std::string oldest;
    {
        // LAST is set when a row is made or taken over, not at each login, so the first row in
        // rising order is the one held longest, not the one unused longest. The inner block ends
        // the scan before the update below touches the same table.
        DbScan byAge(profiles, {}, {{kCreatedField, DbDirection::Ascending}});
        if (!byAge.Next())
            return FirstFailure(byAge.Result(), DbResult::NoRow);
        oldest = byAge.Value(kPersonaField).Text();
    }
    // Only the name and the time change here. The row still holds the former persona's choices
    // until BeginOnlineProfileSettings writes the local values over them.
    return DbUpdateFirst(profiles, DbCol(kPersonaField) == DbCond(std::string_view(oldest)),
                         {{kPersonaField, state.persona}, {kCreatedField, now}});
}

// Counts from 0: 1 January gives 0, and 1 March gives 0 + 31 + 28 = 59. The second bound of the
// loop keeps a month above 12 from reading past the table.
int32_t DayOfYear(int32_t month, int32_t day)
{
    int32_t days = day - 1;
    for (int32_t m = 1; m < month && m <= static_cast<int32_t>(kMonthLengths.size()); ++m)
        days += kMonthLengths[m - 1];
    return days;
}

}  // namespace

int32_t GetGameSetting(Setting setting)
{
    const auto number = static_cast<int32_t>(setting);
    const bool online = IsOnlineMatchMode();
    // Must come before the lookup: the number 133 has no row in the code table and would give 0.
    if (online && setting == Setting::OnlineOnly)
        return state.onlineOnlyValue;
    const SettingCode* code = CodeOf(number);
    if (code == nullptr)
        return 0;
    return online && IsProfileNumber(number) ? ReadPersona(*code) : ReadHome(*code);
}

int32_t GetGameSettingWithin(Setting setting, int32_t low, int32_t high)
{
    // std::clamp is undefined when its upper bound is below the lower one, so the upper bound is
    // raised first: low 5 and high 3 give 5.
    return std::clamp(GetGameSetting(setting), low, std::max(low, high));
}

DbResult SetGameSetting(Setting setting, int32_t value)
{
    const auto number = static_cast<int32_t>(setting);
    const bool online = IsOnlineMatchMode();
    if (online && setting == Setting::OnlineOnly) {
        state.onlineOnlyValue = value;
        return DbResult::Ok;
    }
    const SettingCode* code = CodeOf(number);
    if (code == nullptr)
        return DbResult::BadArgument;
    return online && IsProfileNumber(number) ? WritePersona(*code, value) : WriteHome(*code, value);
}

int32_t GetSettingDefault(Setting setting)
{
    const SettingCode* code = CodeOf(static_cast<int32_t>(setting));
    return code == nullptr ? 0 : code->initial;
}

DbResult ResetAllSettings()
{
    const core::SysTimeT today = core::SysLocalTime();
    DbResult result = SettingsWriteInt(kSystemOptions, kResetYear, today.year);
    result = FirstFailure(result, SettingsWriteInt(kSystemOptions, kResetMonth, today.month));
    result = FirstFailure(result, SettingsWriteInt(kSystemOptions, kResetDay, today.day));
    // Each write is made even after an earlier one failed; the result keeps the first failure.
    for (const SettingCode& code : kSettingsCodeTable)
        result = FirstFailure(result, WriteHome(code, code.initial));
    // Reads the date back so that DaysSinceSettingsReset counts from today without a restart.
    return FirstFailure(result, LoadSettingsResetDate());
}

DbResult LoadSettingsResetDate()
{
    const DbTableList options(kSettingsDb, kSystemOptions);
    DbValueList date{kResetYear, kResetMonth, kResetDay};
    // On a failure the date held so far stays.
    DB_TRY(DbSelectFirst(options, {}, date));
    state.resetDate = {date.Int(kResetYear), date.Int(kResetMonth), date.Int(kResetDay)};
    return DbResult::Ok;
}

int32_t DaysSinceSettingsReset()
{
    const core::SysTimeT today = core::SysLocalTime();
    const ResetDate& reset = state.resetDate;
    // A reset on 30 December and a call on 2 January of the next year give 1 + 365 - 363 = 3.
    return DayOfYear(today.month, today.day) + kDaysInYear * (today.year - reset.year) -
           DayOfYear(reset.month, reset.day);
}

int32_t SettingsReadInt(FourCc table, FourCc column)
{
    return DbSelectOneValue(DbTableList(kSettingsDb, table), {}, column).value_or(0);
}

DbResult SettingsWriteInt(FourCc table, FourCc column, int32_t value)
{
    return DbUpdateFirstOneValue(DbTableList(kSettingsDb, table), {}, column, static_cast<uint32_t>(value));
}

DbResult SettingsReadText(FourCc table, FourCc column, std::string& text)
{
    DbValueList fields{column};
    DB_TRY(DbSelectFirst(DbTableList(kSettingsDb, table), {}, fields));
    text = fields.Text(column);
    return DbResult::Ok;
}

DbResult SettingsWriteText(FourCc table, FourCc column, std::string_view text)
{
    return DbUpdateFirstOneValue(DbTableList(kSettingsDb, table), {}, column, DbValue(text));
}

void SetOnlinePersona(std::string_view name)
{
    // Cut to 12 characters before it is stored, so the row is made and looked up under the same
    // shortened name.
    state.persona = name.substr(0, kPersonaLength);
}

bool IsProfileSetting(FourCc column)
{
    return std::ranges::any_of(kProfileSettings, [column](int32_t number) {
        const SettingCode* code = CodeOf(number);
        return code != nullptr && code->column == column;
    });
}

DbResult GetProfileSetting(FourCc column, int32_t& value)
{
    value = 0;
    DbValueList fields{column};
    DB_TRY(DbSelectFirst(DbTableList(kSettingsDb, kProfileTable), PersonaRow(), fields));
    value = fields.Int(column);
    return DbResult::Ok;
}

DbResult BeginOnlineProfileSettings()
{
    // A second call without an end between keeps the first copy, since by then the tables hold the
    // persona's values and not the local ones. The copy comes before the count below, which can
    // return early.
    if (!state.snapshot) {
        std::array<int32_t, kSettingCount> values{};
        for (const SettingCode& code : kSettingsCodeTable)
            values.at(static_cast<size_t>(code.number)) = ReadHome(code);
        state.snapshot = values;
    }

    int32_t rows = 0;
    DB_TRY(DbCountRows({kSettingsDb, kProfileTable}, PersonaRow(), rows));
    DbResult result = DbResult::Ok;
    if (rows == 0) {
        result = MakePersonaRow();
        // A new persona starts with the local choices. This has to run before the rule settings
        // are reset below, or setting 1, which is in both lists, would reach the persona as the
        // default.
        for (const int32_t number : kProfileSettings) {
            if (const SettingCode* code = CodeOf(number))
                result = FirstFailure(result, WritePersona(*code, ReadHome(*code)));
        }
    } else if (rows == 1) {
        for (const int32_t number : kProfileSettings) {
            if (const SettingCode* code = CodeOf(number))
                result = FirstFailure(result, WriteHome(*code, ReadPersona(*code)));
        }
    }
    // Setting 1 was just taken from the persona's row and goes back to its default here;
    // LoadMatchProfileSettings later brings the persona's choice back.
    for (const int32_t number : kRuleSettings) {
        if (const SettingCode* code = CodeOf(number))
            result = FirstFailure(result, WriteHome(*code, code->initial));
    }
    return result;
}

DbResult EndOnlineProfileSettings()
{
    if (!state.snapshot)
        return DbResult::Ok;
    DbResult result = DbResult::Ok;
    for (const SettingCode& code : kSettingsCodeTable)
        result = FirstFailure(result, WriteHome(code, state.snapshot->at(static_cast<size_t>(code.number))));
    // Dropped so that the next online session copies the local values afresh, and a second call
    // here writes nothing.
    state.snapshot.reset();
    return result;
}

DbResult LoadMatchProfileSettings()
{
    DbResult result = DbResult::Ok;
    // Needs the persona's row to exist: a value that can't be read comes back as 0 and would be
    // written as the setting.
    for (const int32_t number : kMatchSettings) {
        if (const SettingCode* code = CodeOf(number))
            result = FirstFailure(result, WriteHome(*code, ReadPersona(*code)));
    }
    return result;
}

}  // namespace franchise
