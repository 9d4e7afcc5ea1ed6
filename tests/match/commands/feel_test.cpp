// The people's moods after a play: the feel table of the animation data file gives each person the mood of the first
// row his situation matches, seen from his side or the other, and whom no row matches keeps his mood. A damaged
// table is refused whole.
#include "anim/people_clips.h"
#include "core/file/file_system.h"
#include "core/resource/resource_file.h"
#include "match/assign/crew/scene_events.h"
#include "match/people/players_block.h"
#include "match/world/events/play_result.h"
#include "match/world/match_services.h"
#include "match/world/people/feel.h"

#include "../world_fixture.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace match {
namespace {

// A condition that holds for whatever value it is given: all three operator bits are set, over an
// operand of 0.
constexpr uint16_t kAny = 0xE000;

/// A condition short: the operator in the top three bits over a 13-bit operand.
constexpr uint16_t Condition(SceneOperator op, int32_t operand)
{
    // The mask keeps the sign bits of a negative operand out of the operator: -3 is 0xFFFD as a
    // short and 0x1FFD after it.
    return static_cast<uint16_t>(static_cast<uint16_t>(op) << 13 | (static_cast<uint16_t>(operand) & 0x1FFF));
}

// Lays out a table as the parser reads it: a header of three 32-bit words, then the rows as
// shorts, each with its conditions first and its value last. Two rows of ten shorts make 12 + 40 =
// 52 bytes. The keys argument changes the header word alone, so a test can make it disagree with
// the rows.
std::vector<std::byte> Table(const std::vector<std::vector<uint16_t>>& rows, uint32_t keys = kFeelKeys)
{
    std::vector<std::byte> bytes(12);
    const uint32_t header[] = {12, static_cast<uint32_t>(rows.size()), keys};
    std::memcpy(bytes.data(), header, sizeof(header));
    for (const std::vector<uint16_t>& row : rows) {
        // The old size is where the new row starts. The address is formed after the resize, which
        // may move the storage.
        const size_t at = bytes.size();
        bytes.resize(at + row.size() * 2);
        std::memcpy(bytes.data() + at, row.data(), row.size() * 2);
    }
    return bytes;
}

// Brings up the players, whose moods are set, then the file layer and the resource layer on top of
// it. TearDown goes the other way, starting with the feel table.
class Feel : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // The compiled starter data lies beside the test.
        core::FsConfig files;
        // The directory comes from the running executable, through Linux's /proc, so the tests
        // don't depend on the working directory.
        files.roots[0] = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
        files.handleCount = 4;
        ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        FeelShutdown();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

TEST_F(Feel, TheFirstMatchingRowGivesTheValueAndNoMatchGivesNone)
{
    FeelSituation situation{};
    situation[static_cast<size_t>(FeelKey::Quarter)] = 4;
    situation[static_cast<size_t>(FeelKey::ScoreDifference)] = -3;
    const uint16_t lateQuarter = Condition(SceneOperator::GreaterOrEqual, 4);
    const uint16_t behind = Condition(SceneOperator::Less, 0);
    const uint16_t ahead = Condition(SceneOperator::Greater, 0);
    std::string error;
    // With quarter 4 and a score difference of -3, the first row fails on "ahead". The second and
    // third both hold, so the answer 2 shows that order decides, and a general row has to come
    // after the special ones.
    ASSERT_TRUE(FeelTableParse(Table({{lateQuarter, kAny, kAny, ahead, kAny, kAny, kAny, kAny, kAny, 1},
                                      {lateQuarter, kAny, kAny, behind, kAny, kAny, kAny, kAny, kAny, 2},
                                      {kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, 3}}),
                               error))
        << error;
    EXPECT_EQ(DecisionTableLookup(situation), 2) << "the second row is the first that holds";
    // In quarter 1 both late-quarter rows fail, which leaves the last row, whose conditions are
    // all kAny.
    situation[static_cast<size_t>(FeelKey::Quarter)] = 1;
    EXPECT_EQ(DecisionTableLookup(situation), 3);

    // A new parse replaces the table. Were the old rows still there, the lookup would give 3
    // instead of no value.
    ASSERT_TRUE(FeelTableParse(Table({{lateQuarter, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, 1}}), error));
    EXPECT_EQ(DecisionTableLookup(situation), std::nullopt);
}

TEST_F(Feel, ADamagedTableIsRefusedWhole)
{
    const std::vector<uint16_t> row(kFeelKeys + 1, kAny);
    // The header still promises two rows, but the last short, the second row's value, is cut off.
    std::vector<std::byte> pastTheEnd = Table({row, row});
    pastTheEnd.resize(pastTheEnd.size() - 2);
    struct Case {
        const char* name;
        std::vector<std::byte> item;
        const char* reason;
    };
    // The case with too few keys is consistent in itself: kFeelKeys shorts are kFeelKeys - 1
    // conditions and a value. So the count of keys is what gets it refused, not its length.
    const Case cases[] = {
        {"shorter than its header", std::vector<std::byte>(8), "shorter than its header"},
        {"too few keys", Table({std::vector<uint16_t>(kFeelKeys, kAny)}, kFeelKeys - 1), "keys"},
        {"rows past the end", pastTheEnd, "reach past its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(FeelTableParse(c.item, error));
        // The reason is compared too, or a table refused by the wrong check would pass unnoticed.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(FeelTableLoaded());
    }
}

TEST_F(Feel, OnTheStarterTableAScoreCheersItsSideAndAQuietPlayLeavesEveryMood)
{
    core::ResFileT* file = core::ResOpen(anim::kAnimDataFile, 0);
    ASSERT_NE(file, nullptr);
    std::string error;
    // The file is closed right after this, and the updates below still work: the table doesn't
    // need it to stay open.
    ASSERT_TRUE(FeelInit(file, error)) << error;
    (void)core::ResClose(file);

    PlayResult touchdown;
    touchdown.resultType = static_cast<int8_t>(PlayResultType::Touchdown);
    touchdown.possessionSide = static_cast<uint8_t>(ScrimSnapOffenseSide());
    FeelUpdate(touchdown);
    // Neither player is named in the result, so what reaches them is the mood of their side.
    FieldPlayer& scorer = *PlayerRecordAt(static_cast<uint8_t>(ScrimSnapOffenseSide()), 4);
    FieldPlayer& beaten = *PlayerRecordAt(static_cast<uint8_t>(ScrimSnapDefenseSide()), 9);
    EXPECT_EQ(FeelOf(scorer), static_cast<int32_t>(Mood::Elated));
    EXPECT_EQ(FeelOf(beaten), static_cast<int32_t>(Mood::Dejected));

    // A five-yard gain on which the offense keeps the ball and nobody is named: no row speaks for a bystander.
    PlayResult gain;
    gain.yardsGained = 5;
    gain.possessionSide = static_cast<uint8_t>(ScrimSnapOffenseSide());
    EXPECT_EQ(FeelSituationOf(gain)[static_cast<size_t>(FeelKey::Situation)],
              static_cast<int32_t>(FeelSituationCode::Routine));
    FeelUpdate(gain);
    // The moods of the touchdown are still there. An update that cleared moods before looking for
    // a row would leave 0 here.
    EXPECT_EQ(FeelOf(scorer), static_cast<int32_t>(Mood::Elated));
    EXPECT_EQ(FeelOf(beaten), static_cast<int32_t>(Mood::Dejected));

    // A copy of the gain with two changes, the ball on the other side and yards lost. These take
    // the situation from one that no row matches to one that gives the scorer a mood.
    PlayResult interception = gain;
    interception.possessionSide = static_cast<uint8_t>(ScrimSnapDefenseSide());
    interception.yardsGained = -4;
    FeelUpdate(interception);
    EXPECT_EQ(FeelOf(scorer), static_cast<int32_t>(Mood::Frustrated)) << "the ball lost for a loss";
    // Clearing leaves 0, the value for no mood.
    FeelClear(scorer);
    EXPECT_EQ(FeelOf(scorer), 0);
}

// The file opens as a resource like any other, so the refusal comes from the search for the table
// and not from the open.
TEST_F(Feel, AFileWithoutTheTableIsRefused)
{
    core::ResFileT* file = core::ResOpen("mcdata.dat", 0);
    ASSERT_NE(file, nullptr);
    std::string error;
    EXPECT_FALSE(FeelInit(file, error));
    EXPECT_NE(error.find("no feel table"), std::string::npos) << error;
    (void)core::ResClose(file);
    // Success here doesn't mean that a table is there: with no file FeelInit returns true, and
    // FeelTableLoaded has to be asked.
    EXPECT_TRUE(FeelInit(nullptr, error)) << "banks given by a test: no table, and no moods change";
    EXPECT_FALSE(FeelTableLoaded());
}

}  // namespace
}  // namespace match
