// The match's generated animation banks against the code that plays them: every clip that the commands, steps and
// callbacks start is there, a bank without one of them fails the load and names it, every variant carries a rule
// record, and every clip that does not loop raises the end event that the commands waiting on it need.
#include "anim/anim_setup.h"
#include "anim/bank_table.h"
#include "anim/figure_skeleton.h"
#include "anim/layers.h"
#include "anim/people_clips.h"
#include "anim/script.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/blend_sets.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/anim/stop_turn.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/presnap/positioning_moves.h"
#include "match/engine/blocking/block_contest.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/figure_pose.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/setup/crowd.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/passing/pass_release.h"
#include "match/steps/receiving/routes.h"
#include "match/world/contact/interaction.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/simple_anim.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace match {
namespace {

class AnimationBanks : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        ownAngles_ = core::AngleMathInit() == core::ErrorCode::Ok;
        ASSERT_TRUE(AnimintfStart()) << AnimBanksFault();
    }
    void TearDown() override
    {
        SetAnimCleanStop(true);
        AnimintfStop();
        if (ownAngles_)
            (void)core::AngleMathShutdown();
        GameDatabasesTest::TearDown();
    }

    bool ownAngles_ = false;
};

TEST_F(AnimationBanks, EveryClipTheMatchStartsIsThereWithItsRuleRecords)
{
    for (const ClipStarted& clip : ClipsStarted()) {
        anim::BlendSourceList sources;
        anim::AnimResolveEntry(clip.set, clip.id, sources);
        ASSERT_GT(sources.count, 0) << "clip " << clip.id << " of set " << clip.set;
        for (uint16_t i = 0; i < sources.count; ++i)
            EXPECT_NE(sources.entries[i].value, 0u) << "clip " << clip.id << " variant " << i << " has no record";
    }
}

TEST_F(AnimationBanks, EveryClipThatPlaysOnceRaisesTheEndEvent)
{
    constexpr uint16_t kEndEvent = anim::kWordEventFirst | 0x004;
    for (uint32_t slot = 0; slot < anim::AnimBankSlotCount(); ++slot) {
        const anim::AnimBank* bank = anim::AnimBankAt(slot);
        if (bank == nullptr || (bank->setKey != kPlayerAnimSet && bank->setKey != kOfficialAnimSet))
            continue;
        for (const anim::BankRow& row : bank->rows)
            for (const anim::BankSource& source : row.sources) {
                const anim::AnimScript* script = anim::AnimBankScript(*bank, source.entry);
                ASSERT_NE(script, nullptr);
                const std::vector<uint16_t>& words = script->words;
                if (words.empty() || words.back() == anim::kWordRestart)
                    continue;
                const bool ends = std::any_of(words.begin(), words.end(),
                                              [](uint16_t w) { return (w & ~anim::kWordHasOperand) == kEndEvent; });
                EXPECT_TRUE(ends) << "clip " << row.id << " of set " << bank->setKey << " never ends its command";
            }
    }
}

TEST_F(AnimationBanks, EachTackleClassFitsACarrierAtAnyBearingRangeAndFacingWithinReach)
{
    // The tackle builders accept a partner within 0.3 yard of a role's spot on each axis and within 60 degrees of its
    // facing, and ask for kinds of tackle by the first category. A carrier anywhere from chest to chest to an arm's
    // length, facing any way and moving ahead, back or across his facing (the approach codes 1, 2 and 3 that an
    // entry's last category must accept: its own code, or 3 to 5 for any), must find an entry in every tackle class
    // that a defender's approach chooses, or the defender who reaches him never brings him down.
    constexpr std::array<uint8_t, 3> kApproachCodes = {1, 2, 3};
    const auto serves = [](const PairAnimEntry& entry, uint8_t approach) {
        const uint8_t code = entry.categories[static_cast<size_t>(PairCategory::Approach)];
        return code == approach || (code >= 3 && code <= 5);
    };
    constexpr std::array<uint16_t, 4> kTackleClasses = {93, 94, 95, 96};
    constexpr float kSpotTolerance = 0.3f;
    constexpr int32_t kFacingTolerance = 0x10000 / 6;
    const auto fits = [](const PairAnimRole& role, float x, float y, int32_t facing) {
        const int32_t turn = (static_cast<int32_t>(role.orientations[0]) - facing) & 0xFFFF;
        return std::fabs(x - role.x) <= kSpotTolerance && std::fabs(y - role.y) <= kSpotTolerance &&
               std::min(turn, 0x10000 - turn) <= kFacingTolerance;
    };
    for (const uint16_t classId : kTackleClasses) {
        const std::span<const PairAnimEntry> entries = PairAnimClassList(1, classId);
        ASSERT_FALSE(entries.empty()) << "class " << classId;
        for (const PairAnimEntry& entry : entries) {
            EXPECT_EQ(entry.categories[static_cast<size_t>(PairCategory::Kind)], 0) << "serves every kind of tackle";
            anim::BlendSourceList sources;
            anim::AnimResolveEntry(kPlayerAnimSet, entry.animationId, sources);
            EXPECT_GT(sources.count, 0) << "the pair animation " << entry.animationId;
            const std::span<const PairAnimRole> roles = PairAnimVariant(entry.variantId, 1);
            ASSERT_EQ(roles.size(), 2u);
            EXPECT_EQ(roles[0].initiator, 1);
        }
        int32_t misses = 0;
        std::string firstMiss;
        for (const uint8_t approach : kApproachCodes)
            for (int32_t bearing = 0; bearing < 360; bearing += 15)
                for (float range = 0.1f; range <= 1.05f; range += 0.1f)
                    for (int32_t facing = 0; facing < 0x10000; facing += 0x10000 / 12) {
                        const float radians = static_cast<float>(bearing) * std::numbers::pi_v<float> / 180;
                        const float x = range * std::cos(radians);
                        const float y = range * std::sin(radians);
                        const bool found = std::any_of(entries.begin(), entries.end(), [&](const PairAnimEntry& entry) {
                            return serves(entry, approach) &&
                                   fits(PairAnimVariant(entry.variantId, 1)[1], x, y, facing);
                        });
                        if (!found && misses++ == 0)
                            firstMiss = "approach " + std::to_string(approach) + " bearing " + std::to_string(bearing) +
                                        " range " + std::to_string(range) + " facing " + std::to_string(facing);
                    }
        EXPECT_EQ(misses, 0) << "class " << classId << ", first at " << firstMiss;
    }
    EXPECT_TRUE(PairAnimClassList(1, 1).empty()) << "a class the catalogue does not have";
    EXPECT_TRUE(PairAnimVariant(0x7FFF, 1).empty());
}

TEST_F(AnimationBanks, TheOpenFieldTackleClassesReachARunningTacklerFacingTheCarrierFromFourYards)
{
    // Out of the pocket a defender tries his tackle on a carrier within 4 yards, so he must be met from there as
    // long as he faces the carrier (the builders ask it within 60 degrees); nearer than an arm's length the test above
    // holds. Beyond that the entry asks a tackler at speed (speed class 4, four fifths of his top speed), so that a
    // lineman standing across from the quarterback at the snap does not bring him down. Without these a defender who
    // closes on a carrier in the open tries his tackle and finds no clip until the two collide.
    constexpr std::array<uint16_t, 2> kOpenFieldClasses = {95, 96};
    constexpr float kSpotTolerance = 0.3f;
    constexpr float kArmsReach = 1.2f;
    constexpr uint8_t kRunning = 4;
    constexpr int32_t kFacingTolerance = 0x10000 / 6;
    constexpr int32_t kFacingWindow = 0x10000 * 55 / 360;  // a little inside the builders' 60 degrees
    for (const uint16_t classId : kOpenFieldClasses) {
        const std::span<const PairAnimEntry> entries = PairAnimClassList(1, classId);
        for (const PairAnimEntry& entry : entries) {
            const PairAnimRole& role = PairAnimVariant(entry.variantId, 1)[1];
            if (std::hypot(role.x, role.y) > kArmsReach + 0.01f) {
                EXPECT_GE(entry.categories[static_cast<size_t>(PairCategory::SpeedClass)], kRunning)
                    << "class " << classId << " at " << role.x << ", " << role.y;
            }
        }
        int32_t misses = 0;
        std::string firstMiss;
        for (int32_t bearing = 0; bearing < 360; bearing += 10)
            for (float range = 1.0f; range <= 4.01f; range += 0.1f)
                for (int32_t off = -kFacingWindow; off <= kFacingWindow; off += kFacingWindow / 5) {
                    const float radians = static_cast<float>(bearing) * std::numbers::pi_v<float> / 180;
                    const float x = range * std::cos(radians);
                    const float y = range * std::sin(radians);
                    const int32_t facing = (bearing + 180) * 0x10000 / 360 + off;
                    const bool found = std::any_of(entries.begin(), entries.end(), [&](const PairAnimEntry& entry) {
                        const PairAnimRole& role = PairAnimVariant(entry.variantId, 1)[1];
                        const int32_t turn = (static_cast<int32_t>(role.orientations[0]) - facing) & 0xFFFF;
                        return std::fabs(x - role.x) <= kSpotTolerance && std::fabs(y - role.y) <= kSpotTolerance &&
                               std::min(turn, 0x10000 - turn) <= kFacingTolerance;
                    });
                    if (!found && misses++ == 0)
                        firstMiss = "bearing " + std::to_string(bearing) + " range " + std::to_string(range) +
                                    " facing off " + std::to_string(off);
                }
        EXPECT_EQ(misses, 0) << "class " << classId << ", first at " << firstMiss;
    }
}

TEST_F(AnimationBanks, EachPassProtectionClassMeetsARusherAcrossTheFrontOfHisBlocker)
{
    // The pass-protection start asks for these kinds, accepting the rusher within 0.4 yard of a role's spot on each
    // axis and within 45 degrees of its facing. A rusher anywhere from chest to chest to an arm's length ahead of
    // his blocker, up to a yard to either side, coming at him square or slanting past, must find an entry in each,
    // or the blocker whose man reaches him cannot take him on.
    constexpr std::array<uint16_t, 8> kProtectionClasses = {146, 147, 148, 149, 150, 151, 273, 274};
    constexpr float kSpotTolerance = 0.4f;
    constexpr int32_t kFacingTolerance = 0x10000 / 8;
    const auto fits = [](const PairAnimRole& role, float x, float y, int32_t facing) {
        const int32_t turn = (static_cast<int32_t>(role.orientations[0]) - facing) & 0xFFFF;
        return std::fabs(x - role.x) <= kSpotTolerance && std::fabs(y - role.y) <= kSpotTolerance &&
               std::min(turn, 0x10000 - turn) <= kFacingTolerance;
    };
    for (const uint16_t classId : kProtectionClasses) {
        const std::span<const PairAnimEntry> entries = PairAnimClassList(1, classId);
        ASSERT_FALSE(entries.empty()) << "class " << classId;
        for (const PairAnimEntry& entry : entries) {
            anim::BlendSourceList sources;
            anim::AnimResolveEntry(kPlayerAnimSet, entry.animationId, sources);
            EXPECT_GT(sources.count, 0) << "the pair animation " << entry.animationId;
            ASSERT_EQ(PairAnimVariant(entry.variantId, 1).size(), 2u);
        }
        int32_t misses = 0;
        std::string firstMiss;
        for (float ahead = 0.55f; ahead <= 1.86f; ahead += 0.1f)
            for (float side = -1.0f; side <= 1.01f; side += 0.1f)
                for (int32_t facing = 0x4000; facing <= 0xC000; facing += 0x10000 / 24) {
                    const bool found = std::any_of(entries.begin(), entries.end(), [&](const PairAnimEntry& entry) {
                        return fits(PairAnimVariant(entry.variantId, 1)[1], ahead, side, facing);
                    });
                    if (!found && misses++ == 0)
                        firstMiss = "ahead " + std::to_string(ahead) + " side " + std::to_string(side) + " facing " +
                                    std::to_string(facing);
                }
        EXPECT_EQ(misses, 0) << "class " << classId << ", first at " << firstMiss;
    }
}

TEST_F(AnimationBanks, EveryEngagementMoveAndReleaseIsALockedPairClassAndNoneOfTheirClipsPutsThePairDown)
{
    // A locked pair acts out the blocking contest's outcome through its engagement moves and parts through its
    // releases, each asked for as a class of the catalogue: a move the catalogue lacks leaves the pair standing still,
    // a release it lacks leaves the man locked however the shed goes. The man locked up chest to chest or a step away,
    // square or turned, must find an entry of each within 0.4 yard and 25 degrees. And neither an engagement move nor
    // a release may be a tackle: one that raises the down event brings a blocker and his man to the ground.
    std::vector<int32_t> moves;
    std::vector<int32_t> releases;
    for (int32_t id = 0; id < 300; ++id) {
        if (IsTurnReleaseAnim(id))
            releases.push_back(id);
        if (!IsEngagementMoveId(id))
            continue;
        moves.push_back(id);
        for (const int32_t release : {PlainReleaseAnim(id), ThirdReleaseAnim(id)})
            if (release != 0)
                releases.push_back(release);
    }
    ASSERT_EQ(moves.size(), 9u);
    constexpr float kSpotTolerance = 0.4f;
    constexpr int32_t kFacingTolerance = 0x10000 * 25 / 360;
    constexpr uint16_t kDownEvent = anim::kWordEventFirst | 0x001;
    const anim::AnimBank* players = nullptr;
    for (uint32_t slot = 0; slot < anim::AnimBankSlotCount(); ++slot)
        if (const anim::AnimBank* bank = anim::AnimBankAt(slot); bank != nullptr && bank->setKey == kPlayerAnimSet)
            players = bank;
    ASSERT_NE(players, nullptr);
    std::vector<int32_t> clips = moves;
    clips.insert(clips.end(), releases.begin(), releases.end());
    for (const int32_t id : clips) {
        int32_t variants = 0;
        for (const anim::BankRow& row : players->rows) {
            if (row.id != id)
                continue;
            for (const anim::BankSource& source : row.sources) {
                ++variants;
                const std::vector<uint16_t>& words = anim::AnimBankScript(*players, source.entry)->words;
                EXPECT_TRUE(std::none_of(words.begin(), words.end(),
                                         [](uint16_t w) { return (w & ~anim::kWordHasOperand) == kDownEvent; }))
                    << "clip " << id << " puts a locked player down";
            }
        }
        EXPECT_GT(variants, 0) << "clip " << id;
    }
    for (const int32_t id : clips) {
        const std::span<const PairAnimEntry> entries = PairAnimClassList(1, static_cast<uint16_t>(id));
        ASSERT_FALSE(entries.empty()) << "class " << id;
        for (const PairAnimEntry& entry : entries)
            EXPECT_EQ(entry.animationId, id) << "class " << id << " plays its own clip";
        int32_t misses = 0;
        for (float range = 0.9f; range <= 1.71f; range += 0.1f)
            for (int32_t bearing = -90; bearing <= 90; bearing += 10)
                for (int32_t facing = 0; facing < 0x10000; facing += 0x10000 / 24) {
                    const float radians = static_cast<float>(bearing) * std::numbers::pi_v<float> / 180;
                    const float x = range * std::cos(radians);
                    const float y = range * std::sin(radians);
                    misses += std::none_of(entries.begin(), entries.end(), [&](const PairAnimEntry& entry) {
                        const PairAnimRole& role = PairAnimVariant(entry.variantId, 1)[1];
                        const int32_t turn = (static_cast<int32_t>(role.orientations[0]) - facing) & 0xFFFF;
                        return std::hypot(x - role.x, y - role.y) <= kSpotTolerance &&
                               std::min(turn, 0x10000 - turn) <= kFacingTolerance;
                    });
                }
        EXPECT_EQ(misses, 0) << "class " << id;
    }
}

TEST_F(AnimationBanks, ABankThatLacksAClipFailsTheCheckAndNamesTheClip)
{
    ASSERT_EQ(anim::AnimBankUnload(static_cast<int32_t>(anim::kMatchPlayerBankItem)), core::ErrorCode::Ok);
    EXPECT_FALSE(AnimBanksCheck());
    const std::string& fault = AnimBanksFault();
    EXPECT_NE(fault.find("clip 21 of set 2"), std::string::npos) << fault;
}

}  // namespace
}  // namespace match

namespace match {
namespace {

/// A player playing the generated clips on the players' handler table, with the match's event handler.
class ClipEvents : public AnimationBanks {
protected:
    void SetUp() override
    {
        AnimationBanks::SetUp();
        FillAnimHandlerTable(table_, kPlayerAnimHandlers);
        PlayerAnimCallbacksInstall(table_);
        anim::AnimHandlersSet(kPlayerAnimSet, &table_);
        player_.kind = EntityKind::Player;
        anim::AnimTrackListSet(player_.trackList, 0, kPlayerAnimSet, kPlayerTracks);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        anim::AnimLayersInit(player_.layers);
        player_.parts.layers = EntityPartOffset(player_, &player_.layers);
        player_.parts.trackList = EntityPartOffset(player_, &player_.trackList);
        player_.parts.tracks = EntityPartOffset(player_, player_.tracks.data());
    }
    void TearDown() override
    {
        anim::AnimHandlersSet(kPlayerAnimSet, nullptr);
        AnimationBanks::TearDown();
    }

    void Play(uint16_t clip, int ticks)
    {
        (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), clip, 1.0f, &player_);
        for (int i = 0; i < ticks; ++i) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
        }
    }

    anim::AnimHandlerSet table_;
    FieldPlayer player_;
};

TEST_F(ClipEvents, APlayerTurningInPlaceTakesTheWholeTurnAndTurnsQuickerAtThePaceHisRequestAsks)
{
    // The turn clip turns its root by its own share of the turn, which the motion carries to the facing, and its
    // handler turns him by the rest: together the whole turn. A returner facing the sideline turns all the way round
    // to a punt coming down the field, quicker for a fair catch's 4.2.
    constexpr uint16_t kTurn = 100;
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr float kToleranceDegrees = 3.0f;
    constexpr float kQuickShortfall = 0.2f;
    constexpr int kTickLimit = 120;
    const float step = MatchTimeStep();
    for (const float degrees : {40.0f, 100.0f, 175.0f, -60.0f, -150.0f}) {
        std::array<int, 2> ticks{};
        for (size_t pace = 0; pace < ticks.size(); ++pace) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees at pace " << (pace == 0 ? 1.0f : 4.2f));
            anim::AnimLayersInit(player_.layers);
            anim::AnimTrackListInit(player_.trackList, player_.tracks);
            player_.flags = 0;
            player_.links = {0xFF, 0xFF, 0xFF, 0xFF};
            player_.heading = core::kQuarterTurn;
            const auto turn = static_cast<int32_t>(degrees * kUnitsPerDegree);
            const auto wanted = static_cast<core::Angle>(player_.heading + turn) & core::kAngleMask;
            player_.request.facing = wanted;
            player_.request.speed = pace == 0 ? 1.0f : 4.2f;
            (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kTurn, 1.0f, &player_);
            while ((player_.flags & kPlayerAnimDone) == 0 && ticks[pace] < kTickLimit) {
                anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
                anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
                PlayerApplyRootMotion(player_);
                player_.trackList.heading = player_.heading;
                ++ticks[pace];
            }
            ASSERT_LT(ticks[pace], kTickLimit) << "the turn ends";
            const int32_t off = ((player_.heading - wanted + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
            // At the quick pace the clip is over in a frame or two, and it may end a frame's share of its root's turn
            // short; the returner's next request takes that up.
            const float tolerance = pace == 0 ? kToleranceDegrees : kQuickShortfall * std::abs(degrees);
            EXPECT_LT(std::abs(static_cast<float>(off)) / kUnitsPerDegree, tolerance);
        }
        EXPECT_LT(ticks[1], ticks[0]) << degrees << " degrees: the quicker pace ends the turn sooner";
    }
}

TEST_F(ClipEvents, AStartToRunKeepsTheDirectionItStartedInAndCountsATurnOfMoreThanSixtyDegreesAsTurnedAway)
{
    constexpr uint16_t kStartRun = 33;
    constexpr float kUnitsPerDegree = 46603.38f;
    struct Case {
        float degrees;
        bool turnedAway;
    };
    for (const Case c : {Case{0, false}, Case{55, false}, Case{-55, false}, Case{65, true}, Case{-120, true}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.links = {0xFF, 0xFF, 0xFF, 0xFF};
        player_.heading = core::kQuarterTurn;
        player_.movementDirection = core::kQuarterTurn;
        player_.request.direction = core::kQuarterTurn;
        player_.speed = 0;
        Play(kStartRun, 1);
        ASSERT_EQ(anim::AnimLayersPendingAnim(player_.layers), kStartRun);
        EXPECT_FALSE(StartRunTurnedAway(player_)) << "not yet turned";
        const auto turn = static_cast<int32_t>(c.degrees * kUnitsPerDegree);
        player_.movementDirection = (core::kQuarterTurn + turn) & core::kAngleMask;
        EXPECT_EQ(StartRunTurnedAway(player_), c.turnedAway);
    }
}

TEST_F(ClipEvents, AFirmJamTurnsTheDefenderOverItsAnimationToTheLineOrUpTheField)
{
    // The jam's turn (command 91, animation 171) after the set-up marked it: toward the line (270 degrees), or up the
    // field when the jam went to the side of straight up that he faces; spread over the animation, not snapped. A
    // loose jam or an unmarked one does not turn him.
    constexpr uint16_t kJamTurn = 171;
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr int kTickLimit = 240;
    table_.handlers[kJamTurn] = PressTurnAnimHandler;
    struct Case {
        const char* name;
        uint8_t type;
        uint8_t side;
        bool marked;
        float facing;
        float wanted;
    };
    const Case cases[] = {
        {"firm, clockwise side, facing the other way", 12, 2, true, 200, 270},
        {"firm, counter-clockwise side, facing that way", 12, 1, true, 200, 90},
        {"firm, clockwise side, facing that way", 12, 2, true, 330, 90},
        {"loose", 16, 2, true, 200, 200},
        {"not marked", 12, 2, false, 200, 200},
    };
    const float step = MatchTimeStep();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = 0;
        player_.script = {};
        player_.script[0] = {{91, c.type, c.side, 9}};
        player_.work.manTurn = ManTurnState{static_cast<uint8_t>(c.marked ? 1 : 0), 0};
        player_.links = {c.type, c.side, 9, 0xFF};
        const auto start = static_cast<core::Angle>(c.facing * kUnitsPerDegree) & core::kAngleMask;
        player_.heading = start;
        (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kJamTurn, 1.0f, &player_);
        int ticks = 0;
        core::Angle afterFirst = start;
        while ((player_.flags & kPlayerAnimDone) == 0 && ticks < kTickLimit) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
            if (ticks == 0)
                afterFirst = player_.heading;
            ++ticks;
        }
        ASSERT_LT(ticks, kTickLimit) << "the jam's animation ends";
        const auto wanted = static_cast<core::Angle>(c.wanted * kUnitsPerDegree) & core::kAngleMask;
        const auto off = [](core::Angle a, core::Angle b) {
            return std::abs(static_cast<float>(((a - b + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn)) /
                   kUnitsPerDegree;
        };
        EXPECT_LT(off(player_.heading, wanted), 1.0f);
        if (c.wanted != c.facing) {
            EXPECT_LT(off(afterFirst, start), off(wanted, start) / 2) << "the turn is spread over the animation";
        }
    }
}

TEST_F(ClipEvents, ARouteCutCarriesItsReceiverToTheEndOfItsMoveAndTurnsHimByItsTurn)
{
    // A cut's clip plays the move of its side and kind, and its root motion alone carries the receiver: he comes out
    // of the break where the route's prediction puts the cut's end, facing the way the cut turns him.
    constexpr uint16_t kCut = 153;
    constexpr std::array<uint8_t, 4> kKinds = {1, 2, 7, 12};
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr float kEndReach = 0.25f;
    constexpr float kTurnDegrees = 3.0f;
    constexpr int kTickLimit = 120;
    const float step = MatchTimeStep();
    for (const uint8_t kind : kKinds) {
        for (const uint8_t side : {uint8_t{1}, uint8_t{2}}) {
            SCOPED_TRACE(testing::Message() << "kind " << int{kind} << ", side " << int{side});
            const RouteCutMove* cut = RouteCutEntry(kind, side);
            ASSERT_NE(cut, nullptr);
            ASSERT_EQ(cut->kind, kind);
            anim::AnimLayersInit(player_.layers);
            anim::AnimTrackListInit(player_.trackList, player_.tracks);
            player_.flags = 0;
            player_.position = {0.0f, 0.0f, 0.0f};
            player_.heading = core::kQuarterTurn;
            player_.trackList.heading = player_.heading;
            const core::Angle start = player_.heading;
            const auto wanted = static_cast<core::Angle>(start + cut->turn) & core::kAngleMask;
            player_.links = {side, kind, 0xFF, 0xFF};
            player_.request.facing = wanted;
            player_.request.speed = 1.0f;
            (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kCut, 1.0f, &player_);
            int ticks = 0;
            for (; (player_.flags & kPlayerAnimDone) == 0 && ticks < kTickLimit; ++ticks) {
                anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
                anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
                PlayerApplyRootMotion(player_);
                player_.trackList.heading = player_.heading;
            }
            ASSERT_LT(ticks, kTickLimit) << "the cut ends";
            const core::SinCos unit = core::AngleSinCos(start);
            const float x = cut->endOffset.x * unit.cos - cut->endOffset.y * unit.sin;
            const float y = cut->endOffset.x * unit.sin + cut->endOffset.y * unit.cos;
            EXPECT_LT(std::hypot(player_.position.x - x, player_.position.y - y), kEndReach)
                << "ends at (" << player_.position.x << ", " << player_.position.y << "), the move at (" << x << ", "
                << y << ")";
            const int32_t off = ((player_.heading - wanted + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
            EXPECT_LT(std::abs(static_cast<float>(off)) / kUnitsPerDegree, kTurnDegrees);
        }
    }
}

TEST_F(ClipEvents, APositioningMoveFitsOnlyAManNearHisSpotAndSetsHimOnItWithItsHeadingWhenItsClipEnds)
{
    // The man stands at the origin facing up the field (+y); his left is -x. Each case is a spot and heading, the
    // search with its flag, and whether a move fits; one that fits must leave him on the spot with the heading when
    // its clip raises the end, and carry him there only while it plays.
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr int kTickLimit = 120;
    const auto degrees = [](float d) { return static_cast<int32_t>(d * kUnitsPerDegree) & core::kAngleMask; };
    struct Case {
        const char* what;
        core::Vec2T spot;
        float heading;
        PositioningSearch search;
        bool flag;
        bool fits;
    };
    const std::array<Case, 10> kCases = {{
        {"a stride short of the spot, moving", {0.1f, 1.0f}, 100.0f, PositioningSearch::ShortFirst, false, true},
        {"a stride short of the spot, standing", {0.0f, 0.8f}, 90.0f, PositioningSearch::Long, false, true},
        {"on the spot, turned a quarter left", {0.2f, 0.1f}, 180.0f, PositioningSearch::Long, false, true},
        {"on the spot, turned a quarter right, deep", {0.0f, 0.3f}, 0.0f, PositioningSearch::ShortDeep, true, true},
        {"on the spot, turned, near the line", {0.0f, 0.3f}, 0.0f, PositioningSearch::ShortDeep, false, false},
        {"set, a yard and a half to his left", {-1.5f, 0.1f}, 90.0f, PositioningSearch::Long, true, true},
        {"set, a stride ahead", {0.0f, 1.0f}, 90.0f, PositioningSearch::Long, true, false},
        {"five yards ahead", {0.0f, 5.0f}, 90.0f, PositioningSearch::Long, false, false},
        {"a stride behind him", {0.0f, -1.0f}, 90.0f, PositioningSearch::Long, false, false},
        {"a stride ahead, turned half round", {0.0f, 1.0f}, 270.0f, PositioningSearch::ShortFirst, false, false},
    }};
    const float step = MatchTimeStep();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = kPlayerAnimDone;
        player_.position = {0.0f, 0.0f, 0.0f};
        player_.heading = core::kQuarterTurn;
        player_.trackList.heading = player_.heading;
        player_.request.mode = 3;
        int32_t move = -1;
        const int32_t heading = degrees(c.heading);
        ASSERT_EQ(PositioningMoveFind(player_, c.search, c.spot, heading, c.flag, move), c.fits);
        if (!c.fits) {
            EXPECT_EQ(move, -1);
            continue;
        }
        ASSERT_TRUE(PositioningMoveStart(player_, move, c.spot, heading, c.flag));
        EXPECT_EQ(player_.request.mode, 0) << "he stands while the move carries him";
        EXPECT_EQ(player_.flags & kPlayerAnimDone, 0u) << "the start clears the signal it is waited on by";
        EXPECT_EQ(player_.links, PositioningMoves()[static_cast<size_t>(move)].links);
        int ticks = 0;
        bool movedBeforeEnd = false;
        for (; (player_.flags & kPlayerAnimDone) == 0 && ticks < kTickLimit; ++ticks) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
            PlayerApplyRootMotion(player_);
            player_.trackList.heading = player_.heading;
            movedBeforeEnd = movedBeforeEnd || std::hypot(player_.position.x, player_.position.y) > 0.01f;
        }
        ASSERT_LT(ticks, kTickLimit) << "the clip ends";
        EXPECT_GT(ticks, 4) << "and takes its time";
        EXPECT_TRUE(movedBeforeEnd || std::hypot(c.spot.x, c.spot.y) < 0.01f);
        EXPECT_LT(std::hypot(player_.position.x - c.spot.x, player_.position.y - c.spot.y), 0.02f)
            << "ends at (" << player_.position.x << ", " << player_.position.y << ")";
        const int32_t off = ((player_.heading - heading + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
        EXPECT_LT(std::abs(static_cast<float>(off)) / kUnitsPerDegree, 1.0f);
    }
}

TEST_F(ClipEvents, OnlyTheShuffleOfSettingTheFeetCarriesADefenderAsideAndTheWayItsSideByteSays)
{
    // One clip serves the stance a defender settles into (keyed by its kind, then the side of the ball and the
    // variant), the step of a shift (the side of the step and 1) and the shuffle in the stance (the side of the step,
    // 3 to his left or 6 to his right, then the side of the ball, 5 or 6). A stance on the near side in its fifth
    // variant shares the shuffle's second and third bytes' values, so only its kind in the first byte keeps it from
    // stepping him aside.
    constexpr uint16_t kSetTheFeet = 28;
    constexpr uint8_t kAny = 0xFF;
    constexpr float kShuffleStep = 0.975f;  // a side step of just under a yard over a quarter second
    struct Case {
        std::array<uint8_t, 4> key;
        float travel;  ///< along +x, facing the line (-y): his left
    };
    const Case cases[] = {
        {{8, 3, 5, kAny}, 0},
        {{1, 3, 5, kAny}, 0},
        {{8, 2, 2, kAny}, 0},
        {{3, 1, kAny, kAny}, 0},
        {{6, 1, kAny, kAny}, 0},
        {{kAny, kAny, kAny, kAny}, 0},
        {{3, 5, kAny, kAny}, kShuffleStep},
        {{3, 6, kAny, kAny}, kShuffleStep},
        {{6, 5, kAny, kAny}, -kShuffleStep},
        {{6, 6, kAny, kAny}, -kShuffleStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.key[0]} << " " << int{c.key[1]} << " " << int{c.key[2]});
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = 0;
        player_.position = {0.0f, 0.0f, 0.0f};
        player_.heading = core::kQuarterTurn * 3;
        player_.trackList.heading = player_.heading;
        player_.links = c.key;
        (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kSetTheFeet, 1.0f, &player_);
        for (int tick = 0; tick < 40 && (player_.flags & kPlayerAnimDone) == 0; ++tick) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
            PlayerApplyRootMotion(player_);
            player_.trackList.heading = player_.heading;
        }
        EXPECT_NE(player_.flags & kPlayerAnimDone, 0u) << "the clip ends";
        EXPECT_NEAR(player_.position.x, c.travel, 0.05f);
        EXPECT_NEAR(player_.position.y, 0.0f, 0.01f) << "still on his line";
        EXPECT_EQ(player_.heading, core::kQuarterTurn * 3) << "still facing it";
    }
    // A defender on the near side of the ball settling into his stance, until his stance has drawn its fifth variant:
    // none of his settles moves him.
    int fifthVariants = 0;
    for (int settle = 0; settle < 40 && fifthVariants < 2; ++settle) {
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = 0;
        player_.position = {-1.0f, 0.0f, 0.0f};
        player_.trackList.heading = player_.heading;
        EnterStance(player_, 8);
        fifthVariants += player_.links[2] == 5 ? 1 : 0;
        for (int tick = 0; tick < 40 && (player_.flags & kPlayerAnimDone) == 0; ++tick) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
            PlayerApplyRootMotion(player_);
        }
        EXPECT_EQ(player_.position.x, -1.0f) << "settle " << settle;
    }
    EXPECT_EQ(fifthVariants, 2);
}

TEST_F(ClipEvents, AShuffleStepsAlongTheLineTheWayAskedAtTheRateItsStrengthGives)
{
    // A defender turned away from the line (and his tracks with him, as of the last frame) shuffles: he faces the
    // line at once and steps along it toward the direction asked, the clip's quarter-second step played at
    // min(strength x 1.025641, 1.4) times its pace. The shuffle ends a pending shift and leaves its point alone.
    constexpr float kShuffleStep = 0.975f;
    constexpr float kAuthoredTicks = 15.0f;
    struct Case {
        int32_t direction;
        float strength;
        float rate;
        float travel;  ///< along +x: his left, facing the line
    };
    const Case cases[] = {
        {0, 0.975f, 1.0f, kShuffleStep},
        {core::kHalfTurn, 1.0f, 1.025641f, -kShuffleStep},
        {0, 0.6f, 0.6153846f, kShuffleStep},
        {core::kHalfTurn, 3.0f, 1.4f, -kShuffleStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", strength " << c.strength);
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = 0;
        player_.position = {-2.0f, 1.3f, 0.0f};
        player_.heading = core::kQuarterTurn;
        player_.trackList.heading = player_.heading;
        AlignWork work{};
        work.creepRunning = 1;
        work.shiftPoint = 1;
        ShuffleStep(c.direction, player_, work, c.strength);
        EXPECT_EQ(player_.heading, core::kQuarterTurn * 3);
        EXPECT_EQ(work.shuffling, 1);
        EXPECT_EQ(work.creepRunning, 0);
        EXPECT_EQ(work.shiftPoint, 1);
        int ticks = 0;
        for (; ticks < 60 && (player_.flags & kPlayerAnimDone) == 0; ++ticks) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
            PlayerApplyRootMotion(player_);
            player_.trackList.heading = player_.heading;
        }
        EXPECT_NE(player_.flags & kPlayerAnimDone, 0u) << "the step ends";
        EXPECT_NEAR(static_cast<float>(ticks), kAuthoredTicks / c.rate, 2.0f);
        EXPECT_NEAR(player_.position.x, -2.0f + c.travel, 0.05f);
        EXPECT_NEAR(player_.position.y, 1.3f, 0.01f) << "still on his line";
    }
}

TEST_F(ClipEvents, AShiftsWalkUpAndItsStepAreNotEndedByTheEndOfTheClipBefore)
{
    // The walk up to a shift point (state 3) and the step between the points (state 5) each start their clip of
    // setting the feet, which clears the end signal; an end signal left by the clip he played before is not theirs.
    constexpr uint16_t kSetTheFeet = 28;
    for (const uint16_t state : {uint16_t{3}, uint16_t{5}}) {
        SCOPED_TRACE(testing::Message() << "state " << state);
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = kPlayerAnimDone;
        player_.position = {20.0f, 3.0f, 0.0f};
        player_.heading = core::kQuarterTurn * 3;
        player_.trackList.heading = player_.heading;
        AlignWork& set = player_.work.align;
        set = AlignWork{};
        set.creepRunning = 1;
        set.creepSpotChosen = 1;
        set.creepState = state;
        set.creepSpots = {{{20.5f, 1.5f}, {19.5f, 1.5f}}};
        DefensiveShiftStep(player_);
        EXPECT_EQ(set.creepState, state);
        EXPECT_EQ(set.shiftPoint, 0);
        EXPECT_EQ(player_.CurrentAnimId(), kSetTheFeet);
    }
}

TEST_F(ClipEvents, ACutToAHeadingBesideItsOwnTurnSpreadsTheDifferenceOverTheCut)
{
    // A wanted heading off the cut's own turn leaves the handler a rest to turn, which the cut spreads over its
    // length: no frame of it turns the receiver much more than an even share, and he comes out facing the heading,
    // or short of it by no more than a frame's share when the clip's end falls within a frame. A half-turn cut to
    // the other side of the half turn has a rest of all but a whole turn, taken the short way.
    constexpr uint16_t kCut = 153;
    constexpr std::array<uint8_t, 4> kKinds = {1, 2, 7, 12};
    constexpr std::array<float, 2> kOffsets = {15.0f, -15.0f};
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr float kEvenShareTimes = 1.5f;
    constexpr int kTickLimit = 120;
    const float step = MatchTimeStep();
    const auto degrees = [](int32_t a) {
        return static_cast<float>(((a + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn) / kUnitsPerDegree;
    };
    for (const uint8_t kind : kKinds) {
        for (const uint8_t side : {uint8_t{1}, uint8_t{2}}) {
            for (const float offset : kOffsets) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << int{kind} << ", side " << int{side} << ", " << offset << " degrees off");
                const RouteCutMove* cut = RouteCutEntry(kind, side);
                ASSERT_NE(cut, nullptr);
                anim::AnimLayersInit(player_.layers);
                anim::AnimTrackListInit(player_.trackList, player_.tracks);
                player_.flags = 0;
                player_.position = {0.0f, 0.0f, 0.0f};
                player_.heading = core::kQuarterTurn;
                player_.trackList.heading = player_.heading;
                const int32_t turn = cut->turn + static_cast<int32_t>(offset * kUnitsPerDegree);
                const auto wanted = static_cast<core::Angle>(player_.heading + turn) & core::kAngleMask;
                player_.links = {side, kind, 0xFF, 0xFF};
                player_.request.facing = wanted;
                player_.request.speed = 1.0f;
                (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kCut, 1.0f, &player_);
                int frames = 0;
                float largest = 0.0f;
                float turned = 0.0f;
                for (; (player_.flags & kPlayerAnimDone) == 0 && frames < kTickLimit; ++frames) {
                    const core::Angle before = player_.heading;
                    anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
                    anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
                    PlayerApplyRootMotion(player_);
                    player_.trackList.heading = player_.heading;
                    largest = std::max(largest, std::fabs(degrees(player_.heading - before)));
                    turned += degrees(player_.heading - before);
                }
                ASSERT_LT(frames, kTickLimit) << "the cut ends";
                // The cut's own turn and the offset, the way round that the cut turns.
                const float wantedTurn = static_cast<float>(cut->turn) / kUnitsPerDegree + offset;
                const float share = std::fabs(wantedTurn) / static_cast<float>(frames);
                EXPECT_LE(largest, kEvenShareTimes * share) << "over " << frames << " frames";
                EXPECT_LE(std::fabs(turned - wantedTurn), share) << "turned " << turned << " degrees";
            }
        }
    }
}

TEST_F(ClipEvents, AQuarterbacksPivotTurnsAtThePaceOfItsClipWhateverItsLength)
{
    // The hand-off pivot turns 140 or 220 degrees in 1/128 turns: variant 6 clockwise, the long way for the longer
    // one, and variant 3 the short way to its heading. The clip's root turns him its own 140 degrees, the handler the
    // rest, and the clip plays the longer pivot that much slower: no frame of either turns him faster than the clip's
    // own turn over its 19 ticks, and he ends on the pivot's heading, short of it by a frame's step at most.
    constexpr uint16_t kPivot = 189;
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr float kClipDegrees = 140.0f;
    constexpr float kClipTicks = 19.0f;
    constexpr float kPaceAllowance = 1.1f;
    constexpr int kTickLimit = 120;
    struct Case {
        uint8_t variant;
        int32_t toHeading;  ///< in 1/128 turns, to the left
        float turn;         ///< the turn he makes, degrees to the left
    };
    constexpr std::array<Case, 4> kCases = {
        {{6, -78, -219.375f}, {6, -49, -137.8125f}, {3, 49, 137.8125f}, {3, 78, -140.625f}}};
    const float step = MatchTimeStep();
    const float pace = kClipDegrees / (kClipTicks / step);
    const auto degrees = [](int32_t a) {
        return static_cast<float>(((a + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn) / kUnitsPerDegree;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "variant " << int{c.variant} << ", " << c.toHeading << "/128 turn");
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.flags = 0;
        player_.position = {0.0f, 0.0f, 0.0f};
        player_.heading = core::kQuarterTurn;
        player_.trackList.heading = player_.heading;
        player_.links = {c.variant, 0xFF, 0xFF, 0xFF};
        player_.request.facing = (player_.heading + c.toHeading * (core::kFullTurn / 128)) & core::kAngleMask;
        player_.request.speed = 1.0f;
        (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kPivot, 1.0f, &player_);
        int frames = 0;
        float largest = 0.0f;
        float turned = 0.0f;
        for (; (player_.flags & kPlayerAnimDone) == 0 && frames < kTickLimit; ++frames) {
            const core::Angle before = player_.heading;
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
            PlayerApplyRootMotion(player_);
            player_.trackList.heading = player_.heading;
            largest = std::max(largest, std::fabs(degrees(player_.heading - before)));
            turned += degrees(player_.heading - before);
        }
        ASSERT_LT(frames, kTickLimit) << "the pivot ends";
        EXPECT_LE(largest, kPaceAllowance * pace) << "over " << frames << " frames";
        const float made = (c.turn < 0 ? -1.0f : 1.0f) * turned;
        EXPECT_LE(made, std::fabs(c.turn) + 0.05f) << "turned " << turned << " degrees";
        EXPECT_GE(made, std::fabs(c.turn) - largest) << "turned " << turned << " degrees";
    }
}

TEST_F(ClipEvents, AnOfficialsTurnIsSpreadOverItsClipAndStopsAtItsHeading)
{
    // The officials' turn clip leaves the root where it stands, and its handler turns the official by the whole turn
    // over the clip's length. Paced by its rate, the clip's end falls within a frame: seen a frame late, the turn
    // stops at the heading rather than running a frame's step past it (which left an official waiting to face a
    // point a few degrees beyond it); seen early, it is short by no more than a frame's step.
    constexpr uint16_t kOfficialTurn = 35;
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr float kPastDegrees = 0.05f;
    constexpr int kTickLimit = 120;
    anim::AnimHandlerSet officials;
    FillAnimHandlerTable(officials, kOfficialAnimHandlers);
    PeopleAnimCallbacksInstall(officials);
    anim::AnimHandlersSet(kOfficialAnimSet, &officials);
    struct TableRelease {
        ~TableRelease() { anim::AnimHandlersSet(kOfficialAnimSet, nullptr); }
    } release;
    RefereeRecord referee;
    referee.kind = EntityKind::Referee;
    anim::AnimTrackListSet(referee.trackList, 0, kOfficialAnimSet, kOfficialTracks);
    referee.parts.layers = EntityPartOffset(referee, &referee.layers);
    referee.parts.trackList = EntityPartOffset(referee, &referee.trackList);
    referee.parts.tracks = EntityPartOffset(referee, referee.tracks.data());
    const float step = MatchTimeStep();
    const auto degrees = [](int32_t a) {
        return static_cast<float>(((a + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn) / kUnitsPerDegree;
    };
    for (const float turnDegrees : {30.0f, 58.0f, 100.0f, 170.0f, -80.0f, -160.0f}) {
        SCOPED_TRACE(testing::Message() << turnDegrees << " degrees");
        anim::AnimLayersInit(referee.layers);
        anim::AnimTrackListInit(referee.trackList, referee.tracks);
        referee.flags = 0;
        referee.links = {0xFF, 0xFF, 0xFF, 0xFF};
        referee.heading = core::kQuarterTurn;
        const auto wanted =
            static_cast<core::Angle>(referee.heading + static_cast<int32_t>(turnDegrees * kUnitsPerDegree)) &
            core::kAngleMask;
        referee.request.facing = wanted;
        referee.request.speed = 1.0f;
        (void)anim::AnimLayersPlay(referee.layers, referee.trackList, referee.Tracks(), kOfficialTurn, 1.0f, &referee);
        int frames = 0;
        float largest = 0.0f;
        for (; (referee.flags & kPlayerAnimDone) == 0 && frames < kTickLimit; ++frames) {
            const core::Angle before = referee.heading;
            anim::AnimLayersAdvance(referee.layers, referee.trackList, referee.Tracks(), &referee, step);
            anim::AnimTracksAdvance(referee.trackList, referee.Tracks(), step, &referee);
            largest = std::max(largest, std::fabs(degrees(referee.heading - before)));
        }
        ASSERT_LT(frames, kTickLimit) << "the turn ends";
        EXPECT_LT(largest, std::fabs(turnDegrees) / 4) << "the turn is spread over the clip";
        // How far he has turned, along the way he was to turn.
        const float made = (turnDegrees < 0 ? -1.0f : 1.0f) * degrees(referee.heading - core::kQuarterTurn);
        EXPECT_LE(made, std::fabs(turnDegrees) + kPastDegrees) << "no further than the heading";
        EXPECT_GE(made, std::fabs(turnDegrees) - largest) << "short of it by a frame's step at most";
    }
}

TEST_F(ClipEvents, AnOfficialsRandomVariantIsAGameDrawOverAllItsVariants)
{
    // The sideline people's commands wait for the end of this clip, so which variant plays and how long it lasts is
    // part of the match: one counted draw of the game's stream a start, every variant reachable, and what the scene's
    // stream drew before it no part of the choice.
    constexpr uint16_t kRandomVariant = 50;
    constexpr int kStarts = 400;
    anim::BlendSourceList variants;
    anim::AnimResolveEntry(kOfficialAnimSet, kRandomVariant, variants);
    ASSERT_GE(variants.count, 1);
    RefereeRecord referee;
    referee.kind = EntityKind::Referee;
    anim::AnimTrackListSet(referee.trackList, 0, kOfficialAnimSet, kOfficialTracks);
    referee.parts.layers = EntityPartOffset(referee, &referee.layers);
    referee.parts.trackList = EntityPartOffset(referee, &referee.trackList);
    referee.parts.tracks = EntityPartOffset(referee, referee.tracks.data());
    std::vector<int> started(variants.count, 0);
    const uint32_t drawsBefore = core::RandomDrawCountAndSeed();
    for (int n = 0; n < kStarts; ++n) {
        (void)core::RandomInRange(core::RandomStream::Scene, 5);
        anim::AnimLayersInit(referee.layers);
        anim::AnimTrackListInit(referee.trackList, referee.tracks);
        RefereeRandomVariant(variants, kRandomVariant, referee.trackList, referee.Tracks(), &referee,
                             anim::HandlerCode::Queued);
        const auto playing = std::ranges::find_if(referee.Tracks(), [](const anim::AnimTrack& track) {
            return track.state != anim::TrackState::Free && track.animId == kRandomVariant;
        });
        ASSERT_NE(playing, referee.Tracks().end()) << "a variant starts";
        for (uint16_t v = 0; v < variants.count; ++v)
            started[v] += playing->bankSlot == variants.entries[v].slot && playing->entry == variants.entries[v].entry;
    }
    EXPECT_EQ(core::RandomDrawCountAndSeed() - drawsBefore, static_cast<uint32_t>(kStarts)) << "one game draw a start";
    for (uint16_t v = 0; v < variants.count; ++v)
        EXPECT_GT(started[v], 0) << "variant " << v << " never started";
}

/// The player's head and upper-body layers, dispatched through the second-layer table of the players' handlers.
class SecondLayerClips : public ClipEvents {
protected:
    void SetUp() override
    {
        ClipEvents::SetUp();
        PlayerLayerCallbacksInstall(table_);
        anim::AnimTrackListSet(player_.secondTrackList, 0, kPlayerAnimSet, kSecondTracks);
        player_.secondTrackList.handlers = anim::HandlerTable::SecondLayer;
        anim::AnimTrackListInit(player_.secondTrackList, player_.secondTracks);
        anim::AnimLayersInit(player_.secondLayers);
        player_.parts.secondLayers = EntityPartOffset(player_, &player_.secondLayers);
        player_.parts.secondTrackList = EntityPartOffset(player_, &player_.secondTrackList);
        player_.parts.secondTracks = EntityPartOffset(player_, player_.secondTracks.data());
        GestureCountersReset();
    }

    /// Advances the second set until no track of the given animation plays, or the limit.
    int PlayOut(uint16_t animation, int limit)
    {
        int ticks = 0;
        anim::AnimTrackList& list = player_.secondTrackList;
        for (; ticks < limit; ++ticks) {
            anim::AnimLayersAdvance(player_.secondLayers, list, player_.SecondTracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(list, player_.SecondTracks(), 1.0f, &player_);
            if (ticks > 0 && anim::AnimTrackCount(list, player_.SecondTracks(), animation) == 0)
                break;
        }
        return ticks;
    }
};

TEST_F(SecondLayerClips, AOneShotGestureLetsGoNearItsEndAndItsEndIsCountedForTheSpeaker)
{
    // The gesture that a line carries is a one-shot of the second set's id 0. Near its end it hands the head to the
    // rest animation, and once it is gone the speaker's gesture counts as ended.
    constexpr uint16_t kGesture = 0;
    constexpr uint16_t kRest = 4;
    constexpr int kLimit = 600;
    anim::BlendSourceList sources;
    anim::AnimResolveEntry(kPlayerAnimSet, kGesture, sources);
    ASSERT_GT(sources.count, 0) << "the gesture has a clip";
    player_.links = {0xFF, 0xFF, 0xFF, 0xFF};
    PlayerPlayOneShot(player_, kGesture, 0);
    EXPECT_EQ(player_.links, (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF})) << "the link bytes are restored";
    anim::AnimLayersAdvance(player_.secondLayers, player_.secondTrackList, player_.SecondTracks(), &player_, 1.0f);
    ASSERT_EQ(anim::AnimTrackCount(player_.secondTrackList, player_.SecondTracks(), kGesture), 1u);
    EXPECT_TRUE(GestureCountersEqual()) << "nothing is counted while it plays";
    ASSERT_LT(PlayOut(kGesture, kLimit), kLimit) << "the gesture ends";
    EXPECT_NE(anim::AnimLayersFind(player_.secondLayers, kRest), nullptr) << "the rest took over";
    EXPECT_FALSE(GestureCountersEqual()) << "the gesture's end was counted";
}

TEST_F(SecondLayerClips, AHeldAnimationOnTheSameIdCountsNoGestureEnd)
{
    constexpr uint16_t kGesture = 0;
    constexpr uint16_t kOther = 6;
    constexpr int kTicks = 20;
    PlayerPlayAnimWith(player_, kGesture, 0);
    PlayOut(kGesture, kTicks);
    PlayerPlayAnimWith(player_, kOther, 0);
    PlayOut(kGesture, kTicks);
    EXPECT_EQ(anim::AnimTrackCount(player_.secondTrackList, player_.SecondTracks(), kGesture), 0u)
        << "the other animation replaced it";
    EXPECT_TRUE(GestureCountersEqual()) << "a held animation is no gesture";
}

/// The bank entry of the second set's playing track of the animation; -1 when none plays.
int32_t PlayingEntry(FieldPlayer& player, uint16_t animation)
{
    const uint16_t index = anim::AnimTrackFind(player.secondTrackList, player.SecondTracks(), animation, 0);
    return index == anim::kNoTrack ? -1 : player.secondTracks[index].entry;
}

/// The bank entry of a variant of an animation of the players' set.
int32_t VariantEntry(uint16_t animation, uint16_t variant)
{
    anim::BlendSourceList sources;
    anim::AnimResolveEntry(kPlayerAnimSet, animation, sources);
    return variant < sources.count ? sources.entries[variant].entry : -2;
}

TEST_F(SecondLayerClips, WaitingGesturesAndTheTalkPlayOnceAndHandTheHeadToTheRest)
{
    // The waiting gestures (2 and 5) take a variant at random, the talk (3) the one of its manner, the first link
    // byte; each lets go near its end, and the head at rest (4) takes over.
    constexpr uint16_t kTalk = 3;
    constexpr uint16_t kRest = 4;
    constexpr uint16_t kArguing = 3;
    constexpr int kLimit = 600;
    for (const uint16_t animation : {uint16_t{2}, kTalk, uint16_t{5}}) {
        SCOPED_TRACE(testing::Message() << "animation " << animation);
        anim::AnimLayersInit(player_.secondLayers);
        anim::AnimTrackListInit(player_.secondTrackList, player_.secondTracks);
        PlayerPlayAnimWith(player_, animation, kArguing);
        anim::AnimLayersAdvance(player_.secondLayers, player_.secondTrackList, player_.SecondTracks(), &player_, 1.0f);
        ASSERT_GE(PlayingEntry(player_, animation), 0) << "a variant plays";
        if (animation == kTalk) {
            EXPECT_EQ(PlayingEntry(player_, animation), VariantEntry(kTalk, kArguing - 1)) << "the arguing talk";
        }
        ASSERT_LT(PlayOut(animation, kLimit), kLimit) << "it ends";
        EXPECT_NE(anim::AnimLayersFind(player_.secondLayers, kRest), nullptr) << "the rest took over";
    }
}

TEST_F(SecondLayerClips, TheRestPlaysTheBaseTalkUnderTheMouthShapes)
{
    // The rest's variants give one table of thirteen mouth shapes and the face at rest, which the rest plays.
    constexpr uint16_t kRest = 4;
    constexpr size_t kShapes = 13;
    ASSERT_EQ(MouthTableCount(), 1u);
    EXPECT_TRUE(MouthShape(0, kShapes - 1).has_value());
    EXPECT_FALSE(MouthShape(0, kShapes).has_value());
    EXPECT_FALSE(MouthShape(1, 0).has_value());
    const std::optional<LayerAnimRef> base = BaseTalkAnimation();
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->entry, VariantEntry(kRest, 0));
    PlayerPlayAnimWith(player_, kRest, 0);
    anim::AnimLayersAdvance(player_.secondLayers, player_.secondTrackList, player_.SecondTracks(), &player_, 1.0f);
    EXPECT_EQ(PlayingEntry(player_, kRest), base->entry);
}

TEST_F(SecondLayerClips, AHeldPoseStaysUntilItIsCutShortAndThenTheRestFollows)
{
    // The rules ask for a held pose by its number (4, a dive); it plays for as long as it is wanted, and only a track
    // cut short hands the head to the rest.
    constexpr uint16_t kHeld = 6;
    constexpr uint16_t kRest = 4;
    constexpr uint16_t kDive = 4;
    constexpr uint16_t kDiveVariant = 3;
    constexpr int kLong = 200;
    PlayerPlayAnimWith(player_, kHeld, kDive);
    PlayOut(kHeld, kLong);
    ASSERT_EQ(PlayingEntry(player_, kHeld), VariantEntry(kHeld, kDiveVariant)) << "the dive's pose is held";
    EXPECT_EQ(anim::AnimLayersFind(player_.secondLayers, kRest), nullptr);
    const uint16_t track = anim::AnimTrackFind(player_.secondTrackList, player_.SecondTracks(), kHeld, 0);
    anim::AnimTrackFree(player_.secondTrackList, player_.SecondTracks(), track);
    PlayOut(kHeld, 2);
    EXPECT_NE(anim::AnimLayersFind(player_.secondLayers, kRest), nullptr) << "the rest took over";
}

TEST_F(SecondLayerClips, ALookSlotPlaysTheVariantAtThePersonsLookIndex)
{
    constexpr uint16_t kLookSlot = 3;
    constexpr uint8_t kLookIndex = 2;
    PlayerLookCallbacksInstall(table_);
    anim::AnimTrackList list;
    std::array<anim::AnimTrack, kSecondTracks> tracks{};
    anim::AnimLayers layers;
    anim::AnimTrackListSet(list, 0, kPlayerAnimSet, kSecondTracks);
    list.handlers = anim::HandlerTable::Look;
    anim::AnimTrackListInit(list, tracks);
    anim::AnimLayersInit(layers);
    player_.links = {kLookIndex, 0xFF, 0xFF, 0xFF};
    (void)anim::AnimLayersPlay(layers, list, tracks, kLookSlot, 1.0f, &player_);
    anim::AnimLayersAdvance(layers, list, tracks, &player_, 1.0f);
    const uint16_t index = anim::AnimTrackFind(list, tracks, kLookSlot, 0);
    ASSERT_NE(index, anim::kNoTrack);
    EXPECT_EQ(tracks[index].entry, VariantEntry(kLookSlot, kLookIndex));
}

TEST_F(ClipEvents, AFallGoesDownLeavesAGroundPoseAndEndsItsCommand)
{
    constexpr uint16_t kKnockDown = 43;
    Play(kKnockDown, 10);
    EXPECT_EQ(player_.CurrentAnimId(), kKnockDown);
    EXPECT_EQ(player_.flags & 0x4u, 0u) << "not ended after ten ticks";
    Play(kKnockDown, 60);
    EXPECT_EQ(player_.flags & 0x200800u, 0x200800u) << "the down event";
    EXPECT_EQ(player_.posture, 2) << "the pose state event's operand";
    EXPECT_NE(player_.flags & 0x4u, 0u) << "the end event";
}

TEST_F(ClipEvents, AStanceSetsTheReadyBitAndTheEventOfAnotherClipDoesNotEndTheCurrentOne)
{
    constexpr uint16_t kKneel = 38;
    constexpr uint16_t kGetUp = 99;
    Play(kKneel, 6);
    EXPECT_NE(player_.flags & 0x40000u, 0u) << "the ready event";
    // An end event of a clip that is not the current one (a fading get-up) ends nothing; the current clip's does.
    player_.flags = 0;
    EXPECT_EQ(AnimEventHandler(&player_, 0xC004, kGetUp), 1);
    EXPECT_EQ(player_.flags & 0x4u, 0u) << "the get-up's end is not the kneel's";
    EXPECT_EQ(AnimEventHandler(&player_, 0xC004, kKneel), 1);
    EXPECT_NE(player_.flags & 0x4u, 0u);
    EXPECT_EQ(AnimEventHandler(&player_, 0xC0FF, kKneel), 0) << "a code that is not the people's";
}

TEST_F(ClipEvents, TheBonesTakeTheClipsPoseWithNoWindowAndStandOnTheField)
{
    // A kneeling player's pelvis is lower than a standing one's, both at the heights their clips give; his hands are
    // off the ground, the left one on his left: the field sees his bones where the figure would be drawn.
    constexpr uint16_t kHuddleStance = 82;
    constexpr uint16_t kKneel = 38;
    constexpr float kStanceHeight = 1.0f - 0.45f * 0.25f;
    constexpr float kKneelHeight = 1.0f - 0.45f * 1.0f;
    ASSERT_TRUE(FigurePosesKnown());
    player_.position = {10.0f, 20.0f, 0.0f};
    player_.heading = core::kQuarterTurn;  // facing up the field, so that his left is -x
    EntityUpdateMatrices(player_);
    struct Case {
        uint16_t clip;
        float pelvis;
    };
    for (const Case& c : {Case{kHuddleStance, kStanceHeight}, Case{kKneel, kKneelHeight}}) {
        Play(c.clip, 30);
        core::Vec3T pelvis{};
        core::Vec3T left{};
        core::Vec3T right{};
        EntityBonePosition(player_, anim::kBonePelvis, pelvis, nullptr);
        EntityBonePosition(player_, anim::kBoneLeftWrist, left, nullptr);
        EntityBonePosition(player_, anim::kBoneRightWrist, right, nullptr);
        EXPECT_NEAR(pelvis.z, c.pelvis, 0.02f) << "clip " << c.clip;
        EXPECT_NEAR(pelvis.x, 10.0f, 0.05f) << "clip " << c.clip;
        EXPECT_LT(left.x, 10.0f) << "clip " << c.clip;
        EXPECT_GT(right.x, 10.0f) << "clip " << c.clip;
        EXPECT_GT(left.z, 0.2f) << "clip " << c.clip;
        EXPECT_LT(left.z, pelvis.z + 0.6f) << "clip " << c.clip;
    }
}

TEST_F(ClipEvents, AScoopsForearmsMeetTheBallWhereThePickupPlanPutsIt)
{
    // The pick-up plan steps the player so that a lying ball meets his hands at the variant's contact point and time;
    // there the clip must bring a forearm within the reach that takes the ball, or no loose ball is ever picked up.
    constexpr uint16_t kScoop = 48;
    constexpr float kTakeReach = 0.4f;
    player_.position = {0.0f, 0.0f, 0.0f};
    player_.heading = core::kQuarterTurn;
    EntityUpdateMatrices(player_);
    const std::span<const ScoopVariant> variants = ScoopVariants();
    for (size_t row = 0; row < variants.size(); ++row) {
        const ScoopVariant& variant = variants[row];
        // The fielding command notes the variant its plan was fitted to, and the scoop plays that one whatever its
        // link bytes ask.
        player_.work.fieldBall.tableIndex = static_cast<uint8_t>(row);
        player_.links = {0xFF, 0xFF, 0xFF, 0xFF};
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        Play(kScoop, static_cast<int>(variant.contactTime));
        const core::Vec2T across =
            core::Vec2Rotate({variant.contactOffset.x, variant.contactOffset.y}, player_.heading);
        const core::Vec3T contact{across.x, across.y, variant.contactOffset.z};
        float nearest = 1e9f;
        for (const int32_t bone : {anim::kBoneLeftTuck, anim::kBoneRightTuck}) {
            core::Vec3T at{};
            EntityBonePosition(player_, bone, at, nullptr);
            nearest = std::min(nearest, core::Vec3Length(core::Vec3Sub(at, contact)));
        }
        EXPECT_LT(nearest, kTakeReach) << "the scoop with hand " << int{variant.hand};
    }
}

TEST_F(ClipEvents, APasserThrowsFromHisHandAndCarriesAgainstHisForearm)
{
    // On his throw the passer's ball is where his throwing hand holds it, above the forearm that carries it: released
    // from the forearm it left at the shoulder, into the helmets of his own line.
    constexpr uint16_t kThrow = 69;
    constexpr int kReleaseTicks = 18;
    constexpr uint8_t kRightArm = 2;
    player_.position = {0.0f, 0.0f, 0.0f};
    player_.heading = core::kQuarterTurn;
    player_.sideMarker = kRightArm;
    player_.links = {2, 9, 0xFF, 0xFF};
    player_.parts.script = EntityPartOffset(player_, player_.script.data());
    EntityUpdateMatrices(player_);
    Play(kThrow, kReleaseTicks);
    core::Vec3T hand{};
    core::Vec3T forearm{};
    EntityBonePosition(player_, anim::kBoneRightHold, hand, nullptr);
    EntityBonePosition(player_, anim::kBoneRightTuck, forearm, nullptr);
    struct Case {
        uint8_t command;
        core::Vec3T expected;
    };
    for (const Case& c : {Case{15, hand}, Case{18, forearm}}) {
        player_.script[0].bytes = {c.command, 0, 0, 0};
        core::Vec3T ball{};
        EntityHeldItemPose(player_, ball, nullptr);
        EXPECT_NEAR(core::Vec3Length(core::Vec3Sub(ball, c.expected)), 0.0f, 1e-4f) << "command " << int{c.command};
    }
    EXPECT_GT(hand.z, forearm.z) << "the hand is raised over the forearm as the ball leaves it";
}

TEST_F(ClipEvents, TheThrowPicksTheEntryOfItsMotionStyleAndAimAndReleasesWellIntoTheClip)
{
    constexpr uint16_t kThrow = 69;
    constexpr uint16_t kReleaseEvent = 0xC003;
    anim::BlendSourceList sources;
    anim::AnimResolveEntry(kPlayerAnimSet, kThrow, sources);
    ASSERT_GT(sources.count, 0);
    for (uint16_t i = 0; i < sources.count; ++i) {
        const anim::AnimScript* script =
            anim::AnimBankScript(*anim::AnimBankAt(sources.entries[i].slot), sources.entries[i].entry);
        ASSERT_NE(script, nullptr);
        EXPECT_GT(anim::AnimEventTime(script, kReleaseEvent), 5.0f) << "variant " << i << " releases too soon";
    }
    struct Case {
        uint8_t motion;  // the pass action's motion variant
        uint8_t style;
        bool regularQuarterback;
        float aimDegrees;  // to the passer's left
        uint8_t kind;
        float entryDegrees;
    };
    constexpr Case kCases[] = {
        {2, 9, true, 45.0f, 9, 50.0f},     // a quarterback standing in the pocket, throwing to his left
        {2, 9, true, -10.0f, 9, 0.0f},     // and straight ahead
        {2, 6, false, 85.0f, 6, 0.0f},     // a soft throw to the side takes a lofted entry, which is aimed sideways
        {2, 6, false, 0.0f, 5, 0.0f},      // straight ahead the standard entry fits it better
        {2, 5, false, -60.0f, 5, -50.0f},  // a back's standard throw to his right
        {1, 3, false, 0.0f, 3, 0.0f},      // the spike
    };
    for (const Case& c : kCases) {
        player_.links = {c.motion, 0xFF, 0xFF, 0xFF};
        player_.style = c.style;
        player_.playingPosition = c.regularQuarterback ? 0 : static_cast<uint8_t>(PositionCode::HB);
        player_.rosterPosition = player_.playingPosition;
        player_.heading = core::kQuarterTurn;
        player_.movementDirection = core::kQuarterTurn;
        const int32_t aim = static_cast<int32_t>(c.aimDegrees * 46603.38f);
        const int32_t pick = PickThrowAnim(player_, sources, aim);
        ASSERT_GE(pick, 0) << "style " << int{c.style};
        const anim::ClipData& data = VariantData(sources.entries[pick].slot, sources.entries[pick].entry);
        EXPECT_EQ(data.attributes[0], c.motion == 1 ? 1 : c.motion) << "style " << int{c.style};
        EXPECT_EQ(data.attributes[1], c.kind) << "style " << int{c.style};
        if (c.kind != 6) {
            EXPECT_NEAR(static_cast<float>(data.endAngle) / 46603.38f, c.entryDegrees, 0.5f)
                << "style " << int{c.style};
        }
    }
}

TEST_F(ClipEvents, TheRandomVariantHandlerStartsADrawnMemberOfTheListOnlyWhenTheAnimationStarts)
{
    constexpr uint16_t kTwoVariants = 144;  // the turn step: one variant for each side
    anim::BlendSourceList sources = anim::AnimResolveList(kPlayerAnimSet, kTwoVariants);
    ASSERT_GE(sources.count, 2);
    const auto playing = [this] {
        std::vector<int16_t> entries;
        for (const anim::AnimTrack& track : player_.tracks)
            if (track.state != anim::TrackState::Free)
                entries.push_back(track.entry);
        return entries;
    };
    std::vector<bool> seen(sources.count, false);
    for (int round = 0; round < 40; ++round) {
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        const anim::HandlerCode code = round % 2 == 0 ? anim::HandlerCode::Queued : anim::HandlerCode::Due;
        RandomVariantHandler(sources, kTwoVariants, player_.trackList, player_.Tracks(), &player_, code);
        const std::vector<int16_t> started = playing();
        ASSERT_EQ(started.size(), 1u);
        for (uint16_t v = 0; v < sources.count; ++v)
            if (static_cast<int16_t>(sources.entries[v].entry) == started[0])
                seen[v] = true;
    }
    EXPECT_TRUE(std::ranges::all_of(seen, [](bool s) { return s; })) << "every member comes up in forty draws";

    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    RandomVariantHandler(sources, kTwoVariants, player_.trackList, player_.Tracks(), &player_, anim::HandlerCode::Tick);
    EXPECT_TRUE(playing().empty()) << "a running animation is left alone";

    // One member is the one that always plays; none plays nothing.
    sources.count = 1;
    for (int round = 0; round < 5; ++round) {
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        RandomVariantHandler(sources, kTwoVariants, player_.trackList, player_.Tracks(), &player_,
                             anim::HandlerCode::Queued);
        EXPECT_EQ(playing(), std::vector<int16_t>{static_cast<int16_t>(sources.entries[0].entry)});
    }
    sources.count = 0;
    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    RandomVariantHandler(sources, kTwoVariants, player_.trackList, player_.Tracks(), &player_,
                         anim::HandlerCode::Queued);
    EXPECT_TRUE(playing().empty());
}

TEST_F(AnimationBanks, ASimpleRecordPlaysAPeopleClipAndPosesItsModelAsTheClipMoves)
{
    ASSERT_EQ(anim::AnimSetupLoadPeople(), core::ErrorCode::Ok);
    core::ResFileT* file = anim::AnimBankResContext();
    ASSERT_NE(file, nullptr);
    const std::unique_ptr<anim::Skeleton> skeleton =
        anim::SkelLoad(core::ResReadItemCopy(file, anim::kFigureSkeletonItem));
    ASSERT_NE(skeleton, nullptr);
    SimpleAnimModel model{skeleton.get(), {}};
    SimpleAnimRecord record;
    SimpleAnimInit(record, &model, 40);
    EXPECT_EQ(record.Tracks().size(), kSimpleAnimTrackCapacity) << "no more tracks than the record holds";
    SimpleAnimAdvance(record, 1.0f);
    EXPECT_TRUE(model.bones.empty()) << "nothing plays, so nothing is posed";

    (void)anim::AnimLayersPlay(record.layers, record.trackList, record.Tracks(), anim::kAnimWalk, 1.0f, nullptr);
    SimpleAnimAdvance(record, 1.0f);
    ASSERT_EQ(model.bones.size(), skeleton->bones.size());
    const std::vector<core::Mat4> first = model.bones;
    for (int tick = 0; tick < 15; ++tick)
        SimpleAnimAdvance(record, 1.0f);
    bool moved = false;
    for (size_t bone = 0; bone < first.size() && !moved; ++bone)
        for (int i = 0; i < 16 && !moved; ++i)
            moved = std::fabs(first[bone].m[i] - model.bones[bone].m[i]) > 1e-4f;
    EXPECT_TRUE(moved) << "a walk moves some bone within a quarter of a second";
    anim::AnimHandlersSet(anim::kPeopleSet, nullptr);
}

TEST_F(ClipEvents, ASettleStepCarriesThePlayerOntoASpotItsEndFits)
{
    constexpr uint16_t kSettleList = 143;
    player_.parts.script = EntityPartOffset(player_, player_.script.data());
    player_.script[0].bytes = {9, 85, 0, 146};  // his stance, from which he settles
    player_.playingPosition = 3;
    player_.position = {0, 0, 0};
    player_.heading = 0;
    const anim::BlendSourceList& settle = anim::AnimResolveList(kPlayerAnimSet, kSettleList);
    ASSERT_GT(settle.count, 0);
    const anim::ClipData& first = VariantData(settle.entries[0].slot, settle.entries[0].entry);
    const float length = std::hypot(first.stepX, first.stepY);
    ASSERT_GT(length, 0.0f);

    int32_t entry = -1;
    const float aside[2] = {0, 2 * length};
    EXPECT_FALSE(LineUpSettleAnim(player_, entry, aside, 0, 0)) << "a spot off to his side is no settle";
    const float spot[2] = {1.1f * length, 0};
    ASSERT_TRUE(LineUpSettleAnim(player_, entry, spot, 0, 0));
    StartStepAnim(player_, entry);
    for (int tick = 0; tick < 60; ++tick) {
        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
        anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
    }
    EXPECT_NEAR(player_.position.x, spot[0], 0.03f) << "the clip's step, sped up to the spot";
    EXPECT_NEAR(player_.position.y, 0.0f, 1e-4f);

    player_.script[0].bytes = {0, 0, 0, 0};
    EXPECT_FALSE(LineUpSettleAnim(player_, entry, spot, 0, 0)) << "without a stance there is nothing to settle";
}

TEST_F(ClipEvents, AStepTurnsATenthOfItsTurnATickAndALineUpStepOnHisSpotStillEnds)
{
    constexpr uint16_t kLineUpList = 140;
    constexpr uint16_t kSettleList = 143;
    constexpr float kUnitsPerDegree = 46603.38f;
    constexpr int kTurnTicks = 10;
    constexpr int kTickLimit = 120;
    const float step = MatchTimeStep();
    const auto advance = [&] {
        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
        anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
    };
    player_.playingPosition = 3;
    player_.position = {0, 0, 0};
    player_.heading = 0;

    // A settle step onto a spot ahead of him that turns him 20 degrees to his left: he has the whole turn after ten
    // ticks, and not before.
    player_.parts.script = EntityPartOffset(player_, player_.script.data());
    player_.script[0].bytes = {9, 85, 0, 146};
    const anim::BlendSourceList& settle = anim::AnimResolveList(kPlayerAnimSet, kSettleList);
    ASSERT_GT(settle.count, 0);
    const anim::ClipData& first = VariantData(settle.entries[0].slot, settle.entries[0].entry);
    const float ahead[2] = {std::hypot(first.stepX, first.stepY), 0};
    const auto wanted = static_cast<int32_t>(20 * kUnitsPerDegree);
    int32_t index = -1;
    ASSERT_TRUE(LineUpSettleAnim(player_, index, ahead, 0, wanted));
    StartStepAnim(player_, index);
    const int frames = static_cast<int>(std::ceil(kTurnTicks / step));
    const auto offDegrees = [&] {
        const int32_t off = ((player_.heading - wanted + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
        return std::abs(static_cast<float>(off)) / kUnitsPerDegree;
    };
    for (int frame = 0; frame < frames - 1; ++frame)
        advance();
    EXPECT_GT(offDegrees(), 1.0f) << "the turn is not over before its tenth tick";
    advance();
    EXPECT_LT(offDegrees(), 0.5f) << "the whole turn within ten ticks";

    // A line-up step played for a player who already stands on his spot still plays its clip to its end, in place.
    anim::AnimLayersInit(player_.layers);
    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    player_.flags = 0;
    player_.position = {1.0f, 2.0f, 0};
    (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kLineUpList, 1.0f, &player_);
    int ticks = 0;
    while ((player_.flags & kPlayerAnimDone) == 0 && ticks < kTickLimit) {
        advance();
        ++ticks;
    }
    EXPECT_LT(ticks, kTickLimit) << "the step ends";
    EXPECT_NEAR(player_.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(player_.position.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(ClipEvents, TheShedsReadTheMirrorOfTheEngagementClipPendingAndTheStepsTheKindOfTheStanceChosen)
{
    // An engagement move plays mirrored or not as its interaction asked; the release of a shed plays to the same side.
    // Only the engagement moves count: a stance or any other clip names no side. The stance kind is the chosen
    // variant's kind byte while a stance is pending, and no kind once another clip took over.
    struct Case {
        uint16_t clip;
        bool mirrored;
        uint8_t mirror;
    };
    const Case cases[] = {{49, true, 1}, {49, false, 0}, {'l', true, 1}, {'B', true, 1}, {36, true, 0}};
    for (const Case& c : cases) {
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        InteractionSetPendingAction(player_, InteractionAction{0, 0, 0, c.clip, 0, 0}, c.mirrored);
        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
        ASSERT_EQ(anim::AnimLayersPendingAnim(player_.layers), c.clip);
        EXPECT_EQ(PendingMoveMirror(player_), c.mirror) << "clip " << c.clip << (c.mirrored ? " mirrored" : "");
        EXPECT_EQ(StanceChosenKind(player_), 0) << "clip " << c.clip;
    }

    constexpr uint16_t kStance = 85;
    anim::AnimLayersInit(player_.layers);
    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    Play(kStance, 2);
    ASSERT_EQ(anim::AnimLayersPendingAnim(player_.layers), kStance);
    EXPECT_EQ(StanceChosenKind(player_), 1) << "the generated stance is of kind 1, the stance of every normal down";
    EXPECT_EQ(PendingMoveMirror(player_), 0);
    Play(36, 2);
    EXPECT_EQ(StanceChosenKind(player_), 0);
}

TEST_F(ClipEvents, AClipPlayingMirroredIsStillItsOwnIdToTheRulesAndTellsItsSideApart)
{
    // The rules compare the current animation with plain ids: a pass rusher's engagement move or a passer's throw
    // played to the other side is the same move.
    struct Case {
        uint16_t clip;
        bool mirrored;
    };
    for (const Case c : {Case{49, true}, Case{49, false}, Case{150, true}}) {
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        InteractionSetPendingAction(player_, InteractionAction{0, 0, 0, c.clip, 0, 0}, c.mirrored);
        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
        EXPECT_EQ(player_.CurrentAnimId(), c.clip) << "clip " << c.clip << (c.mirrored ? " mirrored" : "");
        EXPECT_EQ(player_.CurrentAnimMirrored(), c.mirrored) << "clip " << c.clip;
    }
}

TEST_F(ClipEvents, AFormationStanceTurnsToItsFacingOverItsClipAndThenEnds)
{
    // A man who lines up a little off his facing turns into it while his stance starts, spread over the stance's clip
    // (none of the stances carries a turn-end event, so the clip's length), and the command ends once the turn is done.
    constexpr uint8_t kStanceCommand = 86;
    constexpr uint8_t kFacingByte = 0x47;  // 10 degrees to his left of straight up the field
    constexpr float kUnitsPerDegree = 46603.38f;
    const float step = MatchTimeStep();
    for (const uint8_t stance : {uint8_t{85}, uint8_t{86}, uint8_t{21}}) {
        SCOPED_TRACE(stance);
        anim::AnimLayersInit(player_.layers);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        player_.parts.script = EntityPartOffset(player_, player_.script.data());
        player_.heading = core::kQuarterTurn;
        player_.script[0].bytes = {kStanceCommand, stance, kFacingByte, 0};
        const auto wanted = static_cast<core::Angle>(kFacingByte << 16);
        AssignEntity entity = AssignEntityOf(player_);
        ASSERT_EQ(StanceStart(entity), 0);
        ASSERT_EQ(StanceUpdate(entity), 0) << "the first update starts the stance and its turn";
        const uint16_t track = anim::AnimTrackFind(player_.trackList, player_.Tracks(), stance, 0);
        ASSERT_NE(track, anim::kNoTrack);
        const float clipTicks = anim::AnimScriptDuration(player_.Tracks()[track].cursor.script);
        ASSERT_GT(clipTicks, 2 * step);
        int updates = 0;
        while (updates < 60 && StanceUpdate(entity) == 0) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, step);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), step, &player_);
            ++updates;
        }
        const int32_t off = ((player_.heading - wanted + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
        EXPECT_LT(std::abs(static_cast<float>(off)) / kUnitsPerDegree, 1.0f) << "he faces where the stance asks";
        EXPECT_NEAR(static_cast<float>(updates), clipTicks / step - 1.0f, 1.0f) << "over the clip, then it ends";
    }
}

TEST_F(ClipEvents, AnIdleReactionIsDrawnByItsWeightsAndNeverOneItsConditionOrClassRulesOut)
{
    // The huddle's reactions: two weight shifts of kinds 1 and 2 (weights 100 and 50), a tired man's pose that only
    // a tired player may draw, and two taunts of another class. A rested player of the idle class draws the shifts
    // two to one and nothing else; a mask without their condition's bit draws nothing.
    constexpr uint16_t kHuddleStance = 82;
    constexpr int kDraws = 3000;
    anim::BlendSourceList reactions;
    anim::AnimResolveEntry(kPlayerAnimSet, kHuddleStance, reactions);
    ASSERT_GE(reactions.count, 5);
    player_.links = {1, 6, 0xFF, 0xFF};
    player_.playerId = kNoPlayerId;
    const std::array<int32_t, 5> weights = {100, 50, 0, 0, 0};
    for (uint16_t i = 0; i < weights.size(); ++i)
        EXPECT_EQ(ReactionWeight(reactions, i, player_, 0xFFFFFFFF), weights[i]) << "variant " << i;
    EXPECT_EQ(ReactionWeight(reactions, 0, player_, 0xFFFFFFFE), 0) << "its condition's bit is not allowed";
    std::array<int, 5> drawn{};
    std::array<uint8_t, 5> codes{};
    // The reaction starts a track on the main layer, whose end the commands wait on: each pick is one counted draw
    // of the game's stream, and the scene's stream, drawn between the picks, takes no part in them.
    const uint32_t drawsBefore = core::RandomDrawCountAndSeed();
    for (int n = 0; n < kDraws; ++n) {
        (void)core::RandomInRange(core::RandomStream::Scene, 7);
        anim::AnimTrackListInit(player_.trackList, player_.tracks);
        ReactionState state;
        const int32_t chosen =
            ReactionPick(reactions, player_, 0, player_.trackList, player_.Tracks(), kHuddleStance, state, 0xFFFFFFFF);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 5);
        ++drawn[static_cast<size_t>(chosen)];
        codes[static_cast<size_t>(chosen)] = state.code;
        ASSERT_GE(state.track, 0);
        EXPECT_EQ(player_.Tracks()[static_cast<size_t>(state.track)].ramp.value, 0.0f) << "it fades in";
    }
    EXPECT_EQ(core::RandomDrawCountAndSeed() - drawsBefore, static_cast<uint32_t>(kDraws)) << "one game draw a pick";
    EXPECT_NEAR(static_cast<float>(drawn[0]) / kDraws, 2.0f / 3.0f, 0.04f);
    EXPECT_NEAR(static_cast<float>(drawn[1]) / kDraws, 1.0f / 3.0f, 0.04f);
    EXPECT_EQ(drawn[2] + drawn[3] + drawn[4], 0);
    EXPECT_NE(codes[0], codes[1]) << "each leaves its own code";
    ReactionState none;
    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    EXPECT_EQ(ReactionPick(reactions, player_, 0, player_.trackList, player_.Tracks(), kHuddleStance, none, 0), -1)
        << "with every weight 0 nothing is drawn";
    EXPECT_EQ(none.track, -1);
}

TEST_F(ClipEvents, ANewStanceFadesInOverTenFramesWhileTheStanceBeforeItFadesOut)
{
    constexpr uint16_t kTwoPoint = 21;
    constexpr uint16_t kThreePoint = 85;
    constexpr int kFadeTicks = 10 * 2;
    Play(kTwoPoint, 40);
    const uint16_t before = anim::AnimTrackFind(player_.trackList, player_.Tracks(), kTwoPoint, 0);
    ASSERT_NE(before, anim::kNoTrack);
    ASSERT_FLOAT_EQ(player_.Tracks()[before].ramp.value, 1.0f);
    (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kThreePoint, 1.0f, &player_);
    const uint16_t after = anim::AnimTrackFind(player_.trackList, player_.Tracks(), kThreePoint, 0);
    ASSERT_NE(after, anim::kNoTrack);
    const anim::AnimTrack& incoming = player_.Tracks()[after];
    const anim::AnimTrack& outgoing = player_.Tracks()[before];
    EXPECT_EQ(incoming.ramp.value, 0.0f);
    for (int tick = 1; tick <= kFadeTicks; ++tick) {
        anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
        if (tick == kFadeTicks / 2) {
            EXPECT_NEAR(incoming.ramp.value, 0.5f, 0.06f);
            EXPECT_NEAR(outgoing.ramp.value, 0.5f, 0.06f);
        }
    }
    EXPECT_FLOAT_EQ(incoming.ramp.value, 1.0f) << "in after ten frames";
    EXPECT_LE(outgoing.ramp.value, anim::kWeightEpsilon) << "and the stance before it is out";
}

TEST_F(ClipEvents, ARunPairSetOffFromAPlantedFootQuickensItsKeys)
{
    // Standing in the huddle both feet are level and a run's pair plays at its own factor; in the stride of a
    // stagger one ankle is well above the other, and the same pair at the same speed plays at 0.6 of that factor.
    constexpr uint16_t kHuddleStance = 82;
    constexpr uint16_t kStagger = 183;
    constexpr uint16_t kRun = 74;
    constexpr float kSpeed = 0.12f;
    ASSERT_TRUE(FigurePosesKnown());
    // The run's first group, and the first run variant of its list, which carries the blend lists.
    anim::BlendSourceList groups;
    anim::AnimResolveEntry(kPlayerAnimSet, kRun, groups);
    ASSERT_GT(groups.count, 0);
    const uint16_t linked = VariantData(groups.entries[0].slot, groups.entries[0].entry).linked;
    anim::BlendSourceList runs;
    anim::AnimResolveEntry(kPlayerAnimSet, linked != 0 ? linked : kRun, runs);
    ASSERT_GT(runs.count, 0);
    ASSERT_GT(BlendListOf(runs.entries[0].slot, runs.entries[0].entry, 1).size(), 1u);
    const auto startPair = [&]() {
        BlendPair pair;
        pair.slot = runs.entries[0].slot;
        pair.entry = runs.entries[0].entry;
        BlendPairChoose(pair, player_, player_.trackList, player_.Tracks(), kRun, kSpeed, true);
        const bool planted = FootPlant(pair, player_);
        BlendPairStep(pair, player_.trackList, player_.Tracks(), kSpeed);
        const float period = pair.first != kNoBlendTrack ? player_.Tracks()[pair.first].cursor.period : 0.0f;
        return std::tuple{planted, pair, period};
    };
    Play(kHuddleStance, 30);
    const auto [levelPlanted, level, levelPeriod] = startPair();
    EXPECT_FALSE(levelPlanted) << "both feet stand level";
    ASSERT_NE(level.first, kNoBlendTrack);
    anim::AnimLayersInit(player_.layers);
    anim::AnimTrackListInit(player_.trackList, player_.tracks);
    (void)anim::AnimLayersPlay(player_.layers, player_.trackList, player_.Tracks(), kStagger, 1.0f, &player_);
    BlendPair probe;
    int ticks = 0;
    while (!FootPlant(probe, player_) && ticks < 60) {

        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
        anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
        ++ticks;
    }
    ASSERT_LT(ticks, 60) << "the stagger's stride lifts a foot";
    auto [plantedNow, planted, plantedPeriod] = startPair();
    EXPECT_TRUE(plantedNow);
    EXPECT_NEAR(planted.factor, level.factor * kPlantedPlayback, 1e-4f);
    EXPECT_NEAR(plantedPeriod, levelPeriod * kPlantedPlayback, 1e-4f) << "its keys come quicker";
    // The plant is measured as the run starts: the next frame's update plays the pair by its speed alone.
    BlendPairStep(planted, player_.trackList, player_.Tracks(), kSpeed);
    EXPECT_NEAR(planted.factor, level.factor, 1e-4f);
}

TEST_F(ClipEvents, TheAppliedLookTurnsTwistTheTorsoAndTheNeckOfThePose)
{
    // A first look turn of 30 degrees twists the torso by 3/4 + 3/8 + 3/16 of it, about 39 degrees at the
    // shoulders; the second turns the neck by 7/6 of it, and the head with it, and leaves the shoulders.
    constexpr uint16_t kHuddleStance = 82;
    constexpr int32_t kThirtyDegrees = 1398101;
    constexpr float kUnitsPerDegree = 46603.38f;
    ASSERT_TRUE(FigurePosesKnown());
    player_.position = {0.0f, 0.0f, 0.0f};
    player_.heading = core::kQuarterTurn;
    EntityUpdateMatrices(player_);
    Play(kHuddleStance, 30);
    const auto bearing = [&](int32_t from, int32_t to) {
        core::Vec3T a{};
        core::Vec3T b{};
        EntityBonePosition(player_, from, a, nullptr);
        EntityBonePosition(player_, to, b, nullptr);
        return static_cast<float>(core::AngleAtan2(b.y - a.y, b.x - a.x)) / kUnitsPerDegree;
    };
    const auto turned = [](float after, float before) {
        float d = after - before;
        while (d > 180.0f)
            d -= 360.0f;
        while (d < -180.0f)
            d += 360.0f;
        return std::fabs(d);
    };
    const float shoulders = bearing(anim::kBoneLeftShoulder, anim::kBoneRightShoulder);
    const float head = bearing(anim::kBoneNeck, anim::kBoneHeadEnd);
    player_.lookValues = {kThirtyDegrees, 0};
    EXPECT_NEAR(turned(bearing(anim::kBoneLeftShoulder, anim::kBoneRightShoulder), shoulders), 30.0f * 1.3125f, 3.0f);
    player_.lookValues = {0, kThirtyDegrees};
    EXPECT_NEAR(turned(bearing(anim::kBoneLeftShoulder, anim::kBoneRightShoulder), shoulders), 0.0f, 0.5f);
    const float headTurn = turned(bearing(anim::kBoneNeck, anim::kBoneHeadEnd), head);
    player_.lookValues = {};
    EXPECT_GT(headTurn, 1.0f) << "the head turns with the neck";
}

TEST_F(ClipEvents, EachAnimationEndDrawsANewIdleReactionWhileTheOldOneFadesOut)
{
    constexpr uint16_t kHuddleStance = 82;
    player_.links = {0xFF, 6, 0xFF, 0xFF};
    Play(kHuddleStance, 30);
    const auto reactionTracks = [&]() {
        std::vector<size_t> found;
        for (size_t i = 0; i < player_.Tracks().size(); ++i)
            if (player_.Tracks()[i].state != anim::TrackState::Free && player_.Tracks()[i].animId == kHuddleStance)
                found.push_back(i);
        return found;
    };
    ASSERT_EQ(reactionTracks().size(), 1u);
    int redrawn = 0;
    for (int end = 0; end < 12; ++end) {
        const std::vector<size_t> before = reactionTracks();
        player_.flags |= kPlayerAnimDone;
        for (int tick = 0; tick < 30; ++tick) {
            anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
            anim::AnimTracksAdvance(player_.trackList, player_.Tracks(), 1.0f, &player_);
        }
        player_.flags &= ~kPlayerAnimDone;
        anim::AnimLayersAdvance(player_.layers, player_.trackList, player_.Tracks(), &player_, 1.0f);
        const std::vector<size_t> after = reactionTracks();
        redrawn += after != before ? 1 : 0;
        EXPECT_LE(after.size(), 2u) << "after end " << end;
    }
    EXPECT_GT(redrawn, 0) << "an animation's end draws a new reaction";
}

}  // namespace
}  // namespace match
