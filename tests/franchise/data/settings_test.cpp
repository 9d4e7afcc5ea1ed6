// Settings by number, the online personas' own, and skivor.ini written, edited by hand and read back.
#include "franchise/data/databases/databases.h"
#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "support/franchise/franchise_fixture.h"

#include <fstream>
#include <sstream>

namespace {

using namespace franchise;
using test::GameDatabasesTest;

// Checks settings by three routes that must agree: by number, by the tag of a database column, and
// as lines of a text file. Most tests write through one route and read through another, so a value
// that lands in the wrong place shows up. The ini test makes a full circle: database to file, file
// to string, altered string to file, and file back to the database. Steps within a test build on
// each other, since later expectations use values that earlier steps stored.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened gives an empty string here, so the failure shows only in the
    // caller's first check of the text.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, std::string_view text)
{
    // Binary mode keeps the \r\n already in the text as it is; text mode on Windows would turn it
    // into \r\r\n.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

int32_t Personas()
{
    int32_t count = 0;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and doesn't compile in a
    // function that returns a number.
    EXPECT_EQ(DbCountRows({kSettingsDb, "OLOP"_cc}, {}, count), DbResult::Ok);
    return count;
}

void Replace(std::string& text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    // Without this stop, replace would throw on npos. ASSERT leaves only this helper: the failure
    // is recorded, but the calling test carries on with its text unchanged.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(SettingCodes, TheTableHasEveryNumberWithAColumnOnceAndInOrder)
{
    // Starts below zero so that number 0 can pass the strict comparison.
    int32_t previous = -1;
    size_t withColumns = 0;
    for (const SettingCode& code : kSettingsCodeTable) {
        // One strict comparison rules out both duplicates and disorder: after 5, another 5 fails
        // and so does 4. Gaps are allowed.
        EXPECT_GT(code.number, previous);
        EXPECT_LT(code.number, kSettingCount);
        previous = code.number;
        ++withColumns;
    }
    // Adding or removing a table entry means changing this count too.
    EXPECT_EQ(withColumns, 152u);
}

TEST_F(GameDatabasesTest, SettingsStartAtTheirDefaultsAndAreReadByNumber)
{
    for (const SettingCode& code : kSettingsCodeTable) {
        const auto setting = static_cast<Setting>(code.number);
        EXPECT_EQ(GetGameSetting(setting), code.initial) << code.number;
        EXPECT_EQ(GetSettingDefault(setting), code.initial) << code.number;
    }
    // A number without a column refuses a write, but reading it gives a plain 0, which a caller
    // can't tell from a stored 0.
    EXPECT_EQ(SetGameSetting(static_cast<Setting>(93), 5), DbResult::BadArgument);
    EXPECT_EQ(GetGameSetting(static_cast<Setting>(93)), 0);
    ASSERT_EQ(SetGameSetting(static_cast<Setting>(86), 1), DbResult::Ok);
    EXPECT_EQ(GetGameSetting(static_cast<Setting>(92)), 1);  // the same column
    ASSERT_EQ(SetGameSetting(Setting::QuarterLength, 9), DbResult::Ok);
    // Reading by column tag goes round the number, which proves that the write reached OQLN in the
    // game options.
    EXPECT_EQ(SettingsReadInt(kGameOptions, "OQLN"_cc), 9);
    EXPECT_EQ(DaysSinceSettingsReset(), 0);
}

TEST_F(GameDatabasesTest, OnlinePlayKeepsEachPersonasChoicesAndRestoresTheLocalOnes)
{
    ASSERT_EQ(SetGameSetting(Setting::QuarterLength, 7), DbResult::Ok);    // a profile setting
    ASSERT_EQ(SetGameSetting(Setting::TradeDeadline, 0), DbResult::Ok);    // neither profile nor rule
    ASSERT_EQ(SetGameSetting(static_cast<Setting>(6), 80), DbResult::Ok);  // a rule
    // The persona is named before the online settings begin, because Begin picks the row to use by
    // that name.
    SetOnlinePersona("Aldergrove");
    ASSERT_EQ(BeginOnlineProfileSettings(), DbResult::Ok);
    EXPECT_EQ(Personas(), 1);
    int32_t kept = 0;
    // A persona seen for the first time starts with a copy of the local profile settings, hence
    // the 7 stored above.
    EXPECT_EQ(GetProfileSetting("OQLN"_cc, kept), DbResult::Ok);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(GetGameSetting(static_cast<Setting>(6)), 50);  // rules are the defaults online
    EXPECT_TRUE(IsProfileSetting("OQLN"_cc));
    EXPECT_FALSE(IsProfileSetting("OFTD"_cc));

    // Ending online play brings back the local values: the rule goes from 50 to 80 again.
    ASSERT_EQ(EndOnlineProfileSettings(), DbResult::Ok);
    EXPECT_EQ(GetGameSetting(static_cast<Setting>(6)), 80);
    EXPECT_EQ(GetGameSetting(Setting::QuarterLength), 7);

    // A returning persona gets his own back.
    ASSERT_EQ(SetGameSetting(Setting::QuarterLength, 3), DbResult::Ok);
    // The local value is now 3 while the persona's row still holds 7, so 7 must show until End and
    // 3 after it.
    ASSERT_EQ(BeginOnlineProfileSettings(), DbResult::Ok);
    EXPECT_EQ(GetGameSetting(Setting::QuarterLength), 7);
    ASSERT_EQ(EndOnlineProfileSettings(), DbResult::Ok);
    EXPECT_EQ(GetGameSetting(Setting::QuarterLength), 3);

    // At most eight personas keep a row; the oldest gives way.
    for (int i = 0; i < 9; ++i) {
        // With Aldergrove already stored, Guest0 to Guest6 fill the eight rows; Guest7 and Guest8
        // must each push one out.
        SetOnlinePersona("Guest" + std::to_string(i));
        ASSERT_EQ(BeginOnlineProfileSettings(), DbResult::Ok);
        ASSERT_EQ(EndOnlineProfileSettings(), DbResult::Ok);
    }
    EXPECT_EQ(Personas(), 8);
}

TEST_F(GameDatabasesTest, TheIniFileIsWrittenEditedByHandAndReadBack)
{
    const std::filesystem::path file = IniDefaultPath();
    ASSERT_EQ(SettingsWriteInt(kSystemOptions, "OVMA"_cc, 64), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kSystemOptions, "ODsn"_cc, 5), DbResult::Ok);
    ASSERT_EQ(SettingsWriteText(kSystemOptions, "OPNM"_cc, "Harbourside"), DbResult::Ok);
    ASSERT_EQ(IniWriteSettings(file), DbResult::Ok);
    std::string text = ReadFile(file);
    EXPECT_TRUE(text.starts_with("// *********** Velmorant INI configuration file ***********\r\n"));
    EXPECT_NE(text.find("\r\n// Option Group: System Settings\r\n"), std::string::npos);
    EXPECT_NE(text.find("Master Volume [0-99] = 64\r\n"), std::string::npos);
    EXPECT_NE(text.find("Shadow Detail [Low/Medium/High] = High\r\n"), std::string::npos);  // 5 is shown as High
    EXPECT_NE(text.find("Player Name [16] = \"Harbourside\"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Wait For Vertical Sync"), std::string::npos);  // never written
    EXPECT_EQ(text.find("Quarter Length"), std::string::npos);          // not a written group

    // The user edits it: some values are good, some are not, and one label also stands in a comment.
    Replace(text, "Master Volume [0-99] = 64", "Master Volume [0-99] = 99");
    // 100 is one past the top of the range, so the 84 already in the database must survive the
    // read.
    Replace(text, "Crowd Volume [0-99] = 84", "Crowd Volume [0-99] = 100");
    // Written in lower case on purpose: choice names match whatever their case, and this one is
    // stored as 0.
    Replace(text, "Commentary [Off/On] = On", "Commentary [Off/On] = off");
    Replace(text, "Player Name [16] = \"Harbourside\"", "Player Name [16] = \"Quarry Hill");
    Replace(text, "Wide Screen [No/Yes] = No", "Wide Screen [No/Yes] = Yes");
    // A reader that took the first match for the label, comment or not, would store 3 instead of
    // 99.
    text = "// Master Volume [0-99] = 3\r\n" + text + "Quarter Length [1-15] = 12";  // no line end at the end
    WriteFile(file, text);

    // The result is Ok even though two values are unusable: a bad line is passed over and the
    // lines after it still count.
    ASSERT_EQ(IniReadSettings(file), DbResult::Ok);
    EXPECT_EQ(SettingsReadInt(kSystemOptions, "OVMA"_cc), 99);
    EXPECT_EQ(SettingsReadInt(kSystemOptions, "OVCR"_cc), 84);  // one above the range is ignored
    EXPECT_EQ(SettingsReadInt(kSystemOptions, "OFCO"_cc), 0);
    EXPECT_EQ(SettingsReadInt(kSystemOptions, "SFMT"_cc), 1);
    EXPECT_EQ(SettingsReadInt(kGameOptions, "OQLN"_cc), 12);  // read from the last line, and not a written group
    std::string name;
    EXPECT_EQ(SettingsReadText(kSystemOptions, "OPNM"_cc, name), DbResult::Ok);
    EXPECT_EQ(name, "Harbourside");  // the closing quote is missing

    // A file that doesn't exist is no error either.
    EXPECT_EQ(IniReadSettings(file.parent_path() / "missing.ini"), DbResult::Ok);
}

TEST_F(GameDatabasesTest, OptionDescriptorsTurnChoicesIntoValues)
{
    OptionDescriptor option;
    ASSERT_EQ(OptionDescriptorRead("OVMA"_cc, option), DbResult::Ok);
    EXPECT_EQ(option.kind, OptionKind::Range);
    // The range includes both ends, so 0 to 99 makes 100 choices and choice 100 is the first one
    // outside.
    EXPECT_EQ(option.choiceCount, 100);
    // The descriptor keeps its label in capitals, while the written file shows the same label as
    // "Master Volume [0-99]".
    EXPECT_EQ(option.label, "MASTER VOLUME [0-99]");
    EXPECT_EQ(OptionValueFromChoice(option, 99), std::optional<int32_t>(99));
    EXPECT_EQ(OptionValueFromChoice(option, 100), std::nullopt);
    EXPECT_EQ(OptionChoiceFromValue(option, 40), std::optional<int32_t>(40));

    ASSERT_EQ(OptionDescriptorRead("ODco"_cc, option), DbResult::Ok);
    EXPECT_EQ(option.kind, OptionKind::Level);
    EXPECT_EQ(option.choiceCount, 6);
    // A choice is a position counted from zero, and a value is what gets stored. Here position 1
    // stands for 2 and position 4 for 5, so the two must not be mixed up.
    EXPECT_EQ(OptionValueFromChoice(option, 1), std::optional<int32_t>(2));  // "Lowest" is level 2
    EXPECT_EQ(OptionChoiceFromValue(option, 5), std::optional<int32_t>(4));  // "High"
    EXPECT_EQ(OptionChoiceFromValue(option, 7), std::nullopt);               // "On" is not listed

    ASSERT_EQ(OptionDescriptorRead("ODuv"_cc, option), DbResult::Ok);
    // Position and value lie far apart here: choice 1 stores 69, and 69 must lead back to choice
    // 1.
    EXPECT_EQ(OptionValueFromChoice(option, 1), std::optional<int32_t>(69));
    EXPECT_EQ(OptionChoiceFromValue(option, 69), std::optional<int32_t>(1));
    EXPECT_EQ(OptionValueText(option, 2), "99");
    EXPECT_EQ(OptionGroupName(7), "IN-GAME MOUSE SETTINGS");
    EXPECT_EQ(OptionGroupName(13), "");
}

}  // namespace
