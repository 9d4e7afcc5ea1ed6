// The interaction matcher over a small catalogue of its own: an option must accept an entry, the partner must stand
// on the role's spot and heading, the highest priority wins wherever the randomised scan begins, and a start that
// cannot match leaves both scripts as they were.
#include "match/world/contact/interaction.h"

#include "core/math/angle.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/tackles.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr uint16_t kTackleClass = 95;
constexpr uint16_t kPlainVariant = 1;
constexpr uint16_t kTwoPartnerVariant = 2;
// A partner who starts a yard ahead of the initiator, facing him.
constexpr PairAnimRole kInitiatorRole{1, 1, 0, 0, 0.0f, 0.0f, {0, 0, 0, 0}};
constexpr PairAnimRole kFacingRole{0, 1, 0, 0, 1.0f, 0.0f, {0x8000, 0x8000, 0x8000, 0x8000}};
constexpr PairAnimRole kBehindFirst{0, 1, 0, 0, -1.0f, 0.0f, {0, 0, 0, 0}};
constexpr PairAnimRole kFacingSecond{0, 2, 0, 0, 1.0f, 0.0f, {0x8000, 0x8000, 0x8000, 0x8000}};
constexpr std::array<PairAnimRole, 2> kPlainRoles = {kInitiatorRole, kFacingRole};
constexpr std::array<PairAnimRole, 3> kTwoPartnerRoles = {kInitiatorRole, kFacingSecond, kBehindFirst};
// Kind 3 (animation 300) and kind 1 (animation 301); the kind-0 entry (302) is accepted by every option.
constexpr std::array<PairAnimEntry, 2> kTwoKinds = {
    {{300, kPlainVariant, {3, 0, 0, 3}}, {301, kPlainVariant, {1, 0, 0, 3}}}};
constexpr std::array<PairAnimEntry, 1> kTwoPartners = {{{310, kTwoPartnerVariant, {1, 0, 0, 3}}}};

std::span<const PairAnimEntry> ClassList(uint16_t, uint16_t classId)
{
    if (classId == kTackleClass)
        return kTwoKinds;
    if (classId == kTackleClass + 1)
        return kTwoPartners;
    return {};
}

std::span<const PairAnimRole> Roles(uint16_t variant, uint16_t)
{
    if (variant == kPlainVariant)
        return kPlainRoles;
    if (variant == kTwoPartnerVariant)
        return kTwoPartnerRoles;
    return {};
}

constexpr PairCatalogue kCatalogue{ClassList, Roles};

class InteractionMatchTest : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterBlockState();
        ResetInteractionLinks();
        initiator_ = Place(0, 0, 0.0f, 0.0f, 0);
        partner_ = Place(1, 0, 1.0f, 0.0f, core::kHalfTurn);
    }
    void TearDown() override
    {
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    static FieldPlayer* Place(uint8_t side, uint8_t index, float x, float y, core::Angle heading)
    {
        FieldPlayer& player = *PlayerRecordAt(side, index);
        player.position = {x, y, 0};
        player.heading = heading;
        player.movementDirection = heading;
        player.script = {};
        player.script[0].bytes = {31, 0, 0, 0};
        return &player;
    }
    InteractionRequest Request(uint16_t classId, std::initializer_list<std::pair<int32_t, int32_t>> kindsAndPriorities)
    {
        InteractionRequest request;
        InteractionRequestInit(request);
        request.initiator = initiator_->Handle();
        request.participants[0] = partner_->Handle();
        request.classId = classId;
        for (const auto& [kind, priority] : kindsAndPriorities) {
            InteractionOption option;
            InteractionOptionMake(option, 2796202, 0.3f, kind, priority);
            InteractionAddOption(request, option);
        }
        return request;
    }

    FieldPlayer* initiator_ = nullptr;
    FieldPlayer* partner_ = nullptr;
};

TEST_F(InteractionMatchTest, TheHighestPriorityWinsWhereverTheScanBegins)
{
    for (int32_t attempt = 0; attempt < 20; ++attempt) {
        InteractionRequest request = Request(kTackleClass, {{3, 6}, {1, 7}});
        PairAnimEntry matched{};
        ASSERT_TRUE(InteractionMatch(request, InteractionMatchMode::Live, kCatalogue, &matched));
        EXPECT_EQ(matched.animationId, 301);
        EXPECT_EQ(request.chosenOption, 1);
        EXPECT_EQ(request.matched, 1);
        EXPECT_EQ(request.participants[0], partner_->Handle());
    }
    InteractionRequest onlyThree = Request(kTackleClass, {{3, 5}});
    PairAnimEntry matched{};
    ASSERT_TRUE(InteractionMatch(onlyThree, InteractionMatchMode::Live, kCatalogue, &matched));
    EXPECT_EQ(matched.animationId, 300);
}

TEST_F(InteractionMatchTest, NothingMatchesWithoutOptionsOffTheSpotOrOffTheHeading)
{
    InteractionRequest none = Request(kTackleClass, {});
    EXPECT_FALSE(InteractionMatch(none, InteractionMatchMode::Live, kCatalogue, nullptr));
    InteractionRequest wrongKind = Request(kTackleClass, {{7, 7}});
    EXPECT_FALSE(InteractionMatch(wrongKind, InteractionMatchMode::Live, kCatalogue, nullptr));

    partner_->position = {1.5f, 0.0f, 0.0f};  // half a yard off the role's spot, tolerance 0.3
    InteractionRequest offSpot = Request(kTackleClass, {{1, 7}});
    EXPECT_FALSE(InteractionMatch(offSpot, InteractionMatchMode::Live, kCatalogue, nullptr));
    partner_->position = {1.2f, 0.1f, 0.0f};  // within the tolerance on both axes
    InteractionRequest nearSpot = Request(kTackleClass, {{1, 7}});
    EXPECT_TRUE(InteractionMatch(nearSpot, InteractionMatchMode::Live, kCatalogue, nullptr));

    partner_->heading = 0;  // turned away from the initiator, outside 60 degrees of the role
    InteractionRequest turned = Request(kTackleClass, {{1, 7}});
    EXPECT_FALSE(InteractionMatch(turned, InteractionMatchMode::Live, kCatalogue, nullptr));
}

TEST_F(InteractionMatchTest, ParticipantsAreRewrittenInRoleOrder)
{
    // The request names the facing partner first; the variant's first partner role (slot 1) is the one behind.
    FieldPlayer* behind = Place(1, 1, -1.0f, 0.0f, 0);
    InteractionRequest request = Request(kTackleClass + 1, {{1, 7}});
    request.participants[1] = behind->Handle();
    ASSERT_TRUE(InteractionMatch(request, InteractionMatchMode::Live, kCatalogue, nullptr));
    EXPECT_EQ(request.participants[0], behind->Handle());
    EXPECT_EQ(request.participants[1], partner_->Handle());

    // Without the second person the variant's other role finds nobody.
    InteractionRequest alone = Request(kTackleClass + 1, {{1, 7}});
    EXPECT_FALSE(InteractionMatch(alone, InteractionMatchMode::Live, kCatalogue, nullptr));
}

TEST_F(InteractionMatchTest, AStartThatCannotMatchLeavesTheScriptsAlone)
{
    // Out of reach (4 yards by default), then within reach but with a catalogue that has no such class.
    partner_->position = {5.0f, 0.0f, 0.0f};
    InteractionRequest far = Request(kTackleClass, {{1, 7}});
    EXPECT_FALSE(InteractionStart(far));
    partner_->position = {1.0f, 0.0f, 0.0f};
    InteractionRequest unknown = Request(1234, {{1, 7}});
    EXPECT_FALSE(InteractionStart(unknown));
    EXPECT_FALSE(InteractionStartPair(unknown));
    EXPECT_EQ(initiator_->script[0].Opcode(), 31);
    EXPECT_EQ(partner_->script[0].Opcode(), 31);
    EXPECT_EQ(initiator_->script[1].Opcode(), 0);
}

/// A player table whose commands all agree to be replaced and do nothing else, so that the starts' script changes show
/// as they are made.
uint8_t Agree(AssignEntity&)
{
    return 1;
}
/// The tackled command begins afresh, as its own start does: the first stage, no zone, no force.
uint8_t TackledBegins(AssignEntity& entity)
{
    TackledState& tackled = AsPlayer(entity.person)->work.tackled;
    tackled.stage = 1;
    tackled.hitZone = 255;
    tackled.hitForce = 0;
    return 0;  // runs on
}
const std::array<AssignHandlerRow, 100> kAgreeingRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    rows[16].start = TackledBegins;
    return rows;
}();
const AssignTable kAgreeingTable{100, kPlayerScriptSlots, kAgreeingRows.data()};

/// The starts on the real players, with the small catalogue bound as the animation interface binds its own.
class InteractionStartTest : public InteractionMatchTest {
protected:
    void SetUp() override
    {
        InteractionMatchTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kAgreeingTable);
        InteractionCatalogueBind(kCatalogue);
    }
    void TearDown() override
    {
        InteractionCatalogueBind({});
        AssignTablesDestroy();
        InteractionMatchTest::TearDown();
    }
    static std::array<uint8_t, 4> Slot(const FieldPlayer& player, size_t at) { return player.script[at].bytes; }
};

TEST_F(InteractionStartTest, ATackleGivesTheCarrierThePairedActionAndTheTacklerHisPart)
{
    // The carrier initiates; the tackler a yard ahead of him faces him.
    ASSERT_TRUE(InteractionTackleByDefender(*partner_, *initiator_, kTackleClass, 0.3f, 2796202));
    EXPECT_EQ(Slot(*initiator_, 0), (std::array<uint8_t, 4>{16, 0, kTackleClass, partner_->index}));
    EXPECT_EQ(Slot(*initiator_, 1)[0], 31) << "the carrier's command runs again after the pair";
    EXPECT_EQ(Slot(*partner_, 0), (std::array<uint8_t, 4>{17, 0, kTackleClass, initiator_->index}));
    EXPECT_EQ(Slot(*partner_, 1), (std::array<uint8_t, 4>{2, 0, 0, 0})) << "a tackler out of coverage rushes after it";
    uint16_t id = 0;
    uint16_t variant = 0;
    bool mirrored = true;
    InteractionPendingAction(*initiator_, id, variant, mirrored);
    EXPECT_EQ(id, 301);
    EXPECT_EQ(variant, kPlainVariant);
    EXPECT_FALSE(mirrored);
}

TEST_F(InteractionStartTest, ASecondTacklerCarriesTheTackleOnAndNoThirdMayJoin)
{
    constexpr uint32_t kPairedActionRuns = 1u << 3;
    initiator_->script[0].bytes = {16, 0, kTackleClass, 7};
    initiator_->flags |= kPairedActionRuns;
    initiator_->work.tackled.stage = 1;
    initiator_->work.tackled.hitZone = 3;
    initiator_->work.tackled.hitForce = 1234.0f;
    ASSERT_TRUE(InteractionTackleByDefender(*partner_, *initiator_, kTackleClass, 0.3f, 2796202));
    EXPECT_EQ(Slot(*initiator_, 0), (std::array<uint8_t, 4>{16, 0, kTackleClass, partner_->index}));
    EXPECT_EQ(TackleStageGet(*initiator_), 2) << "the new tackle counts on from the one it joins";
    EXPECT_EQ(TackleZoneGet(*initiator_), 3);
    EXPECT_FLOAT_EQ(TackleForceGet(*initiator_), 1234.0f);

    FieldPlayer* third = Place(1, 1, 1.0f, 0.0f, core::kHalfTurn);
    EXPECT_FALSE(InteractionTackleByDefender(*third, *initiator_, kTackleClass, 0.3f, 2796202));
    EXPECT_EQ(Slot(*third, 0)[0], 31);
}

TEST_F(InteractionStartTest, ADefenderInCoverageKeepsHisCoverageBehindThePairedCommand)
{
    partner_->script[0].bytes = {22, 0, 0, 0};
    ASSERT_TRUE(InteractionTackleByDefender(*partner_, *initiator_, kTackleClass, 0.3f, 2796202));
    EXPECT_EQ(Slot(*partner_, 0)[0], 17);
    EXPECT_EQ(Slot(*partner_, 1)[0], 22);
}

TEST_F(InteractionStartTest, AMutualPairGivesBothThePairedBlockAndATurnedPartnerGetsNothing)
{
    InteractionRequest pair = Request(kTackleClass, {{1, 7}});
    ASSERT_TRUE(InteractionStartPair(pair));
    EXPECT_EQ(Slot(*initiator_, 0), (std::array<uint8_t, 4>{32, 0, kTackleClass, partner_->index}));
    EXPECT_EQ(Slot(*partner_, 0), (std::array<uint8_t, 4>{32, 0, kTackleClass, initiator_->index}));

    // A partner who faces away from the initiator is outside the facing window: nothing starts.
    FieldPlayer* away = Place(1, 2, 1.0f, 0.0f, 0);
    InteractionRequest turned = Request(kTackleClass, {{1, 7}});
    turned.participants[0] = away->Handle();
    EXPECT_FALSE(InteractionStartPair(turned));
    EXPECT_EQ(Slot(*away, 0)[0], 31);
}

TEST_F(InteractionStartTest, APreviewHandsBackBothStartsAndIssuesNothing)
{
    initiator_->position = {2.0f, 3.0f, 0.0f};
    initiator_->heading = core::kQuarterTurn;
    partner_->position = {2.0f, 4.0f, 0.0f};
    partner_->heading = -core::kQuarterTurn & core::kAngleMask;
    InteractionRequest request = Request(kTackleClass, {{1, 7}});
    InteractionAction own;
    InteractionAction other;
    ASSERT_TRUE(InteractionPreview(request, own, other));
    EXPECT_EQ(other.animationId, 301);
    EXPECT_NEAR(other.x, 2.0f, 1e-4f);
    EXPECT_NEAR(other.y, 4.0f, 1e-4f) << "the partner's role starts a yard ahead along the initiator's heading";
    EXPECT_EQ(other.alignment, (core::kQuarterTurn + core::kHalfTurn) & core::kAngleMask);
    EXPECT_NEAR(own.x, 2.0f, 1e-4f);
    EXPECT_NEAR(own.y, 3.0f, 1e-4f);
    EXPECT_EQ(Slot(*initiator_, 0)[0], 31);
    EXPECT_EQ(Slot(*partner_, 0)[0], 31);
}

}  // namespace
}  // namespace match
