/*
 * Builds a small league from the content schema, with just the rows that the quick simulation is
 * given to play a game. The constructor makes the franchise and settings databases; the caller
 * then adds teams, names the game with SetGame and runs it with PlayGame. Most inserts and queries
 * name no database, so they rely on the franchise database staying pushed as the default from the
 * constructor to the destructor.
 */
#include "support/franchise/sim_league.h"

#include "franchise/records/awards/award_tables.h"
#include "franchise/records/stats/stat_queries.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/position_ids.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/season/fran_random.h"
#include "platform/clock.h"
#include "support/franchise/random_streams_scope.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace franchise::test {

namespace {

using enum Position;

// The schema is read on first use and then shared by every league, and it outlives the builders
// that are given it.
const content::Schema& TheSchema()
{
    static const content::Schema schema(::test::SourceTree() / "content" / "schema");
    return schema;
}

// AddTeam gives every player a value in each of these fields, and draws them in this order, so a
// field added or moved changes the ratings that a seed gives.
constexpr std::array kRatingFields{
    "PSTR"_cc, "PAGI"_cc, "PSPD"_cc, "PACC"_cc, "PAWR"_cc, "PCTH"_cc, "PCAR"_cc, "PTHP"_cc, "PKPR"_cc,
    "PKAC"_cc, "PBTK"_cc, "PTAK"_cc, "PPBK"_cc, "PRBK"_cc, "PJMP"_cc, "PKRT"_cc, "PRTA"_cc, "IZIF"_cc,
    "IZIN"_cc, "IZIJ"_cc, "IQZF"_cc, "IZIH"_cc, "IZIM"_cc, "IZIC"_cc, "IZID"_cc, "IZIE"_cc, "IZIA"_cc,
    "IZIB"_cc, "IZIG"_cc, "PIMP"_cc, "PINJ"_cc, "PSTA"_cc, "PTGH"_cc,
};

/// How many of each position a roster carries.
constexpr std::array<std::pair<Position, int32_t>, 21> kRoster{{
    {QB, 2}, {HB, 3}, {FB, 1},   {WR, 6},  {TE, 2},   {LT, 2}, {LG, 1}, {C, 1},  {RG, 1}, {RT, 2}, {LE, 2},
    {RE, 2}, {DT, 3}, {LOLB, 2}, {MLB, 4}, {ROLB, 2}, {CB, 3}, {FS, 2}, {SS, 2}, {K, 1},  {P, 1},
}};

/// The ratings that a position is chosen for; the others sit well below the player's level.
std::vector<FourCc> KeyRatings(Position position)
{
    // A field returned here counts only if kRatingFields has it too, since AddTeam walks that list
    // and looks each field up in this one.
    switch (position) {
    case QB:
        return {"PAWR"_cc, "PTHP"_cc, "IZIC"_cc, "IZID"_cc, "IZIE"_cc};
    case HB:
    case FB:
        return {"PSPD"_cc, "PAGI"_cc, "PACC"_cc, "PBTK"_cc, "PCAR"_cc, "PSTR"_cc, "PAWR"_cc};
    case WR:
    case TE:
        return {"PSPD"_cc, "PAGI"_cc, "PACC"_cc, "PCTH"_cc, "PAWR"_cc, "PCAR"_cc};
    case LT:
    case LG:
    case C:
    case RG:
    case RT:
        return {"PSTR"_cc, "PPBK"_cc, "PRBK"_cc, "PAWR"_cc};
    case K:
    case P:
        return {"PKPR"_cc, "PKAC"_cc};
    // All the defensive positions of the roster come here.
    default:
        return {"PSTR"_cc, "PTAK"_cc, "PSPD"_cc, "PACC"_cc, "PAGI"_cc, "PAWR"_cc};
    }
}

// A failed insert ends only this helper, so the caller goes on to its next row with the test
// marked as failed.
void Insert(FourCc table, const DbValueList& row)
{
    ASSERT_EQ(DbInsertRow(table, row), DbResult::Ok) << ToString(table);
}

}  // namespace

SimLeague::SimLeague()
{
    builder_ = std::make_unique<content::DatabaseBuilder>(TheSchema(), content::Place::Franchise);
    // From here on the franchise database is the default, which the inserts below need.
    EXPECT_EQ(DbUsePush(builder_->Database()), DbResult::Ok);
    settings_ = std::make_unique<content::DatabaseBuilder>(TheSchema(), content::Place::Settings);
    // The settings database takes the name that the game's code asks for; the destructor gives the
    // builder's own name back.
    EXPECT_EQ(DbRename(settings_->Database(), kSettingsDb), DbResult::Ok);
    // This row must stand before the copy below is taken from it.
    EXPECT_EQ(DbInsertRow({kSettingsDb, "GOPT"_cc}, {{"SIMI"_cc, 100}, {"EPPN"_cc, 1}}), DbResult::Ok);
    // A franchise keeps its own copy of the game options, taken from the settings when it is made.
    EXPECT_EQ(SettCopyGopt(builder_->Database()), DbResult::Ok);
    Insert("SEAI"_cc, {{"SEYR"_cc, 1}, {"SEWN"_cc, 3}, {"SEWT"_cc, 25}, {"SEFP"_cc, 17}});
    Insert("GINF"_cc, {{"GQTR"_cc, 15}});
    Insert("MOIN"_cc, {{"MTYP"_cc, static_cast<int32_t>(GameModeType::Franchise)}, {"MISB"_cc, 1}});
    // The row routines that a franchise registers as it opens.
    StatQueryStart();
    AwardModuleStart();
}

SimLeague::~SimLeague()
{
    AwardModuleStop();
    StatQueryShutdown();
    // The builder closes the database under the code that it made.
    EXPECT_EQ(DbRename(kSettingsDb, settings_->Database()), DbResult::Ok);
    // The members are destroyed after this body, so the database leaves the default place while
    // its builder still holds it.
    EXPECT_EQ(DbUsePop(), DbResult::Ok);
}

void SimLeague::SetOption(FourCc field, int32_t value)
{
    // Only the settings' row changes; the copy that the franchise took in the constructor keeps
    // its value.
    EXPECT_EQ(DbUpdateOneValue({kSettingsDb, "GOPT"_cc}, {}, field, value), DbResult::Ok);
}

void SimLeague::AddTeam(const TeamMake& make)
{
    // The generator is local and seeded by the caller, so a team's ratings don't depend on which
    // teams were added before it.
    std::mt19937 random(make.seed);
    std::uniform_int_distribution<int32_t> spread(-8, 8);
    const auto rating = [&](int32_t level) { return std::clamp(level + spread(random), 0, 99); };
    Insert("TEAM"_cc, {{"TGID"_cc, make.id},
                       {"TOID"_cc, make.id + kIdentityOffset},
                       {"TROF"_cc, make.teamRating},
                       {"TRDE"_cc, make.teamRating},
                       {"TRDB"_cc, make.teamRating},
                       {"TRDL"_cc, make.teamRating},
                       {"TRLB"_cc, make.teamRating},
                       {"TRQB"_cc, make.teamRating},
                       {"TRRB"_cc, make.teamRating},
                       {"TWRR"_cc, make.teamRating},
                       {"TROL"_cc, make.teamRating},
                       {"TRST"_cc, make.teamRating}});
    Insert("SKVR"_cc, {{"CCID"_cc, nextSkivor_++},
                       {"TGID"_cc, make.id},
                       {"COPS"_cc, 0},
                       {"CDTY"_cc, make.frontSeven},
                       {"COTR"_cc, 55},
                       {"COTA"_cc, 50},
                       {"CDTR"_cc, 50},
                       {"CDTA"_cc, 50},
                       {"CRBT"_cc, 70}});
    // A player's position number is also the index of his depth slot. Players are added from the
    // best level down, so the first in each slot is the starter.
    std::array<std::vector<PlayerId>, kDepthSlotCount> depth;
    for (const auto& [position, count] : kRoster) {
        const std::vector<FourCc> keys = KeyRatings(position);
        for (int32_t n = 0; n < count; ++n) {
            const PlayerId player = nextPlayer_++;
            DbValueList row{{"PGID"_cc, player},
                            {"TGID"_cc, make.id},
                            {"PPOS"_cc, static_cast<int32_t>(position)},
                            {"PFNA"_cc, "Test"},
                            {"PLNA"_cc, "Player"}};
            // Starters are a little better than their backups.
            const int32_t level = make.strength - 4 * n;
            for (const FourCc field : kRatingFields) {
                const bool key = std::ranges::count(keys, field) > 0;
                // With a strength of 90 the third player of a position (n = 2) has level 82: his
                // key ratings fall in 74 to 90 and the others, from 52, in 44 to 60. The clamp
                // matters for weak teams, where level - 30 can go below 0.
                row.Add(field, rating(key ? level : level - 30));
            }
            // Both tables get the same row, so a player's id and ratings agree in the two.
            Insert("PLGA"_cc, row);
            Insert("PLAY"_cc, row);
            depth[static_cast<size_t>(position)].push_back(player);
        }
    }
    const auto& slot = [&](Position p) -> std::vector<PlayerId>& { return depth[static_cast<size_t>(p)]; };
    // The special slots borrow players already on the roster, so one player can stand in several
    // slots. The indexes rest on kRoster: HB 2 and WR 5 need at least three halfbacks and six
    // receivers there, or the read runs past the end.
    slot(KR) = {slot(HB)[2], slot(WR)[5]};
    slot(PR) = {slot(WR)[4]};
    slot(KOS) = {slot(K)[0]};
    slot(LS) = {slot(TE)[1]};
    slot(ThirdDownBack) = {slot(HB)[1]};
    for (size_t s = 0; s < kDepthSlotCount; ++s) {
        for (size_t d = 0; d < depth[s].size(); ++d) {
            Insert("DCGA"_cc, {{"TGID"_cc, make.id},
                               {"PGID"_cc, depth[s][d]},
                               {"PPOS"_cc, static_cast<int32_t>(s)},
                               {"ddep"_cc, static_cast<int32_t>(d)}});
        }
    }
}

void SimLeague::SetGame(TeamId home, TeamId away, int32_t week, int32_t firstPlayoff, int32_t gameNumber)
{
    // This updates the row that the constructor inserted and puts the score back to 0, but leaves
    // the statistics of an earlier game to ClearGame.
    EXPECT_EQ(DbExec("update GINF set GHTG = ?, GATG = ?, SGNM = ?, GQTR = 15, GHSC = 0, GASC = 0, GFOT = 0"_q, home,
                     away, gameNumber),
              DbResult::Ok);
    // The first playoff week already counts as a playoff: with firstPlayoff 17, week 16 is Regular
    // and week 17 is WildCard, as is every later week.
    const WeekType type = week >= firstPlayoff ? WeekType::WildCard : WeekType::Regular;
    EXPECT_EQ(DbExec("update SEAI set SEWN = ?, SEFP = ?, SEWT = ?"_q, week, firstPlayoff, type), DbResult::Ok);
    // Answers kept from the rows as they were before would otherwise outlive the update.
    ResetGameStateCaches();
}

void SimLeague::ClearGame()
{
    // The deletes carry no condition, so these tables are emptied for every team, while the teams,
    // players and the game's own row stay.
    for (const FourCc table :
         {"PGOF"_cc, "PGOL"_cc, "PGDE"_cc, "PGKI"_cc, "PGKP"_cc, "PGNG"_cc, "TSGA"_cc, "SCOS"_cc, "TWQS"_cc})
        EXPECT_EQ(DbDelete(table, {}), DbResult::Ok);
}

}  // namespace franchise::test

namespace franchise::test {

DbResult SimLeague::PlayGame(uint64_t seed)
{
    // A return's tackler is drawn from the game's second stream; a test that has not made the streams gets them for
    // the game, from the same seed.
    ::test::RandomStreamsScope streams;
    if (!core::RandomStreamsExist())
        streams.Open(static_cast<uint32_t>(seed));
    // Any generator left open is closed first, and the clock is fixed before the new one is
    // opened, so that an open which reads the clock finds the seed there.
    QuickSimRandomClose();
    platform::FixCycles(seed);
    QuickSimRandomOpen();
    // The franchise's generator gets the low 32 bits only, so seeds that differ just above those
    // share its draws.
    FranRandomReseed(static_cast<uint32_t>(seed));
    const DbResult played = QuickSimDriver();
    QuickSimRandomClose();
    // The result is held until the generator is closed and the clock runs again, so a game that
    // fails leaves neither behind for the next test.
    platform::FixCycles(std::nullopt);
    return played;
}

}  // namespace franchise::test
