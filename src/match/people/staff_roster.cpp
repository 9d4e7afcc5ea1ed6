/*
 * Builds the staff characters of both sides from role counts, ties each to a database row and a
 * state record, and supplies the behaviour that moves him in each mode. StaffRoster::AddGroup
 * makes a StaffGroup, and each character then binds his row and record, makes his figure, loads
 * his ratings and gets a first command. His record lies in the shared sideline block when that is
 * registered and has room, otherwise in the character himself. The block must therefore be
 * registered before the groups are added, and when it is freed the characters copy their state
 * back. Most rating setters write to the database at once, while head value edits wait for
 * SaveRow.
 */
#include "match/people/staff_roster.h"
#include "match/setup/match_teams.h"

#include "core/crc32.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/ranking.h"
#include "match/assign/commands/assign_person.h"
#include "match/people/entity_ik.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace match {
namespace {

using franchise::SkivorId;
using franchise::SkvrRow;
using franchise::StaffPost;
using franchise::TeamId;
using tdb::DbResult;
using namespace core::literals;

StaffSceneHooks hooks;
// The one roster, which everything below reaches through this pointer. StaffInit looks up its
// behaviour here, so groups are to be added to this roster and not to a separate one.
std::unique_ptr<StaffRoster> roster;
// Null until StaffSidelineRegister succeeds; characters made before that keep their own records.
StaffSidelineBlock* sideline = nullptr;
constexpr core::FourCc kStaffSidelineTag = "stff"_cc;

// The trust of a row whose field is not found, and the cached trust of an owner after LoadRow.
constexpr uint8_t kUnfoundTrust = 50;
// The order is the index that Trait and SetTrait take and the order of traits_.
constexpr std::array<core::FourCc, 4> kTraitFields{"CMOT"_cc, "CHSG"_cc, "CHPE"_cc, "CETH"_cc};
constexpr std::array<core::FourCc, 5> kHeadFields{"CKNW"_cc, "COTR"_cc, "COTA"_cc, "CDTR"_cc, "CDTA"_cc};
/// The first head value that an edit may change and SaveRow writes: knowledge is only read.
constexpr size_t kFirstWrittenHeadValue = 1;
/// The positions through which the nine group ratings are read.
constexpr std::array<int32_t, 9> kGroupPositions{0, 1, 3, 4, 7, 12, 14, 16, 19};
constexpr int32_t kLastPosition = 20;

/// The group (index into kGroupPositions) of a player position 0 to 20.
size_t GroupOfPosition(int32_t position)
{
    if (position == 0)
        return 0;
    if (position <= 2)
        return 1;
    if (position == 3)
        return 2;
    if (position == 4)
        return 3;
    // Positions 5 to 9 share group 4, which LoadRow and SaveRow reach through position 7. Each
    // entry of kGroupPositions must stay inside the group of its own index, or loaded and saved
    // ratings would land in different groups.
    if (position <= 9)
        return 4;
    if (position <= 12)
        return 5;
    if (position <= 15)
        return 6;
    if (position <= 18)
        return 7;
    return 8;
}

bool InOffice()
{
    // An unset hook means no office, so a match without a scene takes the ordinary row lookup.
    return hooks.officeRunning != nullptr && hooks.officeRunning();
}

uint8_t LowByte(int32_t value)
{
    // Keeps the low eight bits without clamping: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

// Puts counts indexed by role into the byte order of kCountedRoles, which the functions below rely
// on: byte 0 heads, 1 and 2 coordinators, 3 to 11 position skivors, 12 to 15 singles, 16 the side.
StaffCounts StaffCounts::FromRoleCounts(const std::array<uint8_t, 16>& byRole, uint8_t side)
{
    StaffCounts counts;
    for (size_t byte = 0; byte < kCountedRoles.size(); ++byte)
        counts.bytes[byte] = byRole[static_cast<size_t>(kCountedRoles[byte])];
    // There is at most one of each single role, so a count of 3 becomes 1.
    for (size_t single = 12; single < 16; ++single)
        counts.bytes[single] = counts.bytes[single] != 0 ? 1 : 0;
    counts.bytes[16] = side;
    return counts;
}

uint16_t StaffCounts::Total() const
{
    // Stops before byte 16, because that is the side and not a count.
    return static_cast<uint16_t>(std::accumulate(bytes.begin(), bytes.begin() + 16, 0));
}

uint8_t StaffCountHeads(const StaffCounts& counts)
{
    return counts.bytes[0];
}

uint8_t StaffCountCoordinators(const StaffCounts& counts)
{
    return static_cast<uint8_t>(counts.bytes[1] + counts.bytes[2]);
}

uint8_t StaffCountPositionSkivors(const StaffCounts& counts)
{
    return static_cast<uint8_t>(std::accumulate(counts.bytes.begin() + 3, counts.bytes.begin() + 12, 0));
}

uint8_t StaffCountSingles(const StaffCounts& counts)
{
    return static_cast<uint8_t>(std::accumulate(counts.bytes.begin() + 12, counts.bytes.begin() + 16, 0));
}

int32_t StaffRoleValidate(int32_t role)
{
    // The owner's role is refused as well, so the checked lookups below cannot be used to find an
    // owner.
    return role >= 0 && role < kStaffOwnerRole ? role : kNoStaffRole;
}

void StaffSetSceneHooks(const StaffSceneHooks& sceneHooks)
{
    // The hooks are copied, so the caller's struct may go away afterwards, but whatever the hooks
    // call must stay usable until they are replaced.
    hooks = sceneHooks;
}

const StaffSceneHooks& StaffCurrentSceneHooks()
{
    return hooks;
}

bool StaffMainFrontEndRunning()
{
    return hooks.mainFrontEndRunning != nullptr && hooks.mainFrontEndRunning();
}

// --- characters ---

StaffCharacter::StaffCharacter(uint8_t side, uint8_t overallIndex, int32_t role, bool noPlacement, uint8_t figureOption)
{
    StaffInit(side, overallIndex, role, noPlacement, figureOption);
}

// The order is fixed by what each step reads. The row and record need the side, index and role.
// StaffPlace needs both the record and the row id. The assignment view is taken only after
// StaffPlace has set where the script lies.
void StaffCharacter::StaffInit(uint8_t side, uint8_t overallIndex, int32_t role, bool noPlacement, uint8_t figureOption)
{
    side_ = side;
    overallIndex_ = overallIndex;
    role_ = role;
    noPlacement_ = noPlacement;
    BindRow();
    BindRecord();
    inGame_ = franchise::IsInGameRunning();
    pending::BlendStateSetup(record_->entity, 0, {0, 2, 10});
    pending::BlendStateSetup(record_->entity, 1, {2, 7, 4});
    behaviour_ = roster ? roster->Behaviour(0) : nullptr;
    StaffPlace(noPlacement, figureOption);
    LoadRow();

    assignEntity_ = AssignEntityOf(record_->entity);
    AssignClear(AssignKind::Staff, record_->script.data());
    constexpr uint8_t kStanceCommand = 4;
    constexpr uint8_t kStandCommand = 2;
    // Only a placed head in a match outside a drill starts with the stance command; everyone else
    // starts with the stand command.
    const bool stance = inGame_ && !noPlacement && !pending::PracticeDrillActive() && role_ == 0;
    AssignmentCommand start;
    start.bytes[0] = stance ? kStanceCommand : kStandCommand;
    AssignReplace(AssignKind::Staff, record_->script.data(), start, assignEntity_);
}

void StaffCharacter::StaffPlace(bool noPlacement, uint8_t figureOption)
{
    constexpr uint8_t kStandingPosture = 1;
    constexpr float kStaffWeight = 170.0f;
    EntityInit(record_->entity);
    // His commands reach him, and the queue reaches his script, through his on-field record.
    record_->entity.parts.script = EntityPartOffset(record_->entity, record_->script.data());
    ResetFigureScale();
    pending::StaffFigureMake(record_->entity, overallIndex_, side_, rowId_, noPlacement, figureOption);
    record_->entity.kind = EntityKind::Staff;
    // An entity's team is 0 or 1, so a side other than 1 counts as 0.
    record_->entity.team = side_ == 1 ? 1 : 0;
    record_->entity.index = overallIndex_;
    record_->entity.controller = kNoController;
    record_->entity.flags = 0;
    record_->entity.posture = kStandingPosture;
    record_->entity.motion.weight = kStaffWeight;
    // Outside a match, or without placement, the entity is set up but gets no sideline spot and is
    // not registered.
    if (noPlacement || !franchise::IsInGameRunning())
        return;
    record_->entity.partners = {0, 0};
    if (const std::optional<std::array<float, 3>> spot = StaffSidelineSpot())
        record_->entity.position = {(*spot)[0], (*spot)[1], (*spot)[2]};
    record_->entity.heading = StaffSidelineHeading();
    // The last argument tells which half he stands in by x, so the position has to be set before
    // this call.
    pending::FigureRegister(record_->entity.figure, kStaffEntityKind, overallIndex_,
                            record_->entity.position.x >= 0.0f ? 1 : 0);
}

// Falls back on his own record when there is no block or his index is beyond its room. A record
// taken from the block is wiped first, since it may hold an earlier character's state.
void StaffCharacter::BindRecord()
{
    record_ = &own_;
    if (sideline == nullptr || overallIndex_ >= sideline->records.size())
        return;
    record_ = &sideline->records[overallIndex_];
    *record_ = StaffSidelineRecord{};
    // The count only grows, to one past the highest index in use: index 4 makes it at least 5.
    // Comparison, checksum and fix-up go no further than this.
    sideline->count = std::max<uint16_t>(sideline->count, static_cast<uint16_t>(overallIndex_ + 1));
}

void StaffCharacter::LeaveSidelineBlock()
{
    if (record_ == &own_)
        return;
    // The state is copied while record_ still points into the block; after the next line the block
    // is no longer read.
    own_ = *record_;
    record_ = &own_;
    // The script offset is the same in either record; the command handlers' view of him moves with him, and his IK
    // channels may aim at what the block held.
    EntityIkClear(own_.entity);
    assignEntity_ = AssignEntityOf(own_.entity);
}

// Reads the row and ratings again, for instance after the team behind a side has changed. The
// figure, record and script stay as they are. LoadRow clears the dirty mark, so head edits to be
// kept need SaveRow first.
void StaffCharacter::Rebind()
{
    BindRow();
    LoadRow();
}

void StaffCharacter::BindRow()
{
    rowId_ = ResolveRowId(side_, role_);
    // A character without placement takes the row of his team's head, and so does one whose own
    // row was not found. Owners are left out, because their id is not a skivor's.
    if (!IsOwner() && (noPlacement_ || rowId_ == kNoStaffRow)) {
        SkvrRow row;
        rowId_ = row.SelectByTeamRole(StaffRoster::TeamIdForSide(side_), StaffPost::Head);
    }
}

// The cases are tried in order: owner, meeting guest, hall, the user's own skivor, then the team's
// row for the role. It can also change role_, so a caller must not rely on the role it passed in.
int32_t StaffCharacter::ResolveRowId(uint8_t side, int32_t role)
{
    if (IsOwner())
        return franchise::FranOwnerOfTeam(StaffRoster::TeamIdForSide(side));
    if (InOffice()) {
        // The outer optional says whether there is a guest, the inner one whether he has an id. A
        // guest without one gets row 1.
        const std::optional<std::optional<SkivorId>> guest =
            hooks.meetingGuest != nullptr ? hooks.meetingGuest() : std::nullopt;
        if (guest && side == 1) {
            // The guest counts as a head from here on, so LoadRow reads the head values for him
            // too.
            role_ = 0;
            return guest->value_or(1);
        }
        if (hooks.inHall != nullptr && hooks.inHall()) {
            // The hall shows the best skivor of all time.
            int32_t best = kNoStaffRow;
            // If the ranking cannot be built or sorted, or comes out empty, the result is
            // kNoStaffRow and BindRow falls back on the team's head.
            if (franchise::FranSkivorRankingBuild(franchise::FranUserSkivorId()) == DbResult::Ok) {
                if (franchise::FranSkivorRankingSort(franchise::RankColumn::Total, franchise::FranUserSkivorId()) ==
                        DbResult::Ok &&
                    !franchise::FranSkivorRankedIds().empty())
                    best = franchise::FranSkivorRankedIds().front();
                (void)franchise::FranSkivorRankingRelease();  // the best is read; the next build starts afresh
            }
            return best;
        }
        if (side == 0 && role == 0)
            return franchise::FranUserSkivorId();
    }
    SkvrRow row;
    return row.SelectByTeamRole(StaffRoster::TeamIdForSide(side), static_cast<StaffPost>(role));
}

// Does nothing unless EditHeadValue has marked a change. It then writes trust, traits, group
// ratings and, for a head, the head values from index 1 on, stopping at the first write that fails
// and returning its result.
DbResult StaffCharacter::SaveRow()
{
    if (!dirty_)
        return DbResult::Ok;
    dirty_ = false;
    if (IsOwner())
        return DbResult::Ok;
    SkvrRow row;
    DbResult result = row.SetField(rowId_, "TRUS"_cc, trust_);
    for (size_t i = 0; i < kTraitFields.size() && result == DbResult::Ok; ++i)
        result = row.SetField(rowId_, kTraitFields[i], traits_[i]);
    for (size_t i = 0; i < kGroupPositions.size() && result == DbResult::Ok; ++i)
        result = row.SetPositionRating(rowId_, static_cast<franchise::Position>(kGroupPositions[i]), groupRatings_[i]);
    if (role_ == 0) {
        for (size_t i = kFirstWrittenHeadValue; i < kHeadFields.size() && result == DbResult::Ok; ++i)
            result = row.SetField(rowId_, kHeadFields[i], headValues_[i]);
    }
    return result;
}

// Written straight to the database, without the dirty mark. Owners and skivors go through
// different queries, as rowId_ means a different kind of id for each.
DbResult StaffCharacter::SetTrust(uint8_t value)
{
    trust_ = value;
    if (IsOwner())
        return franchise::FranSetOwnerTrust(rowId_, value);
    return franchise::FranSetSkivorTrust(rowId_, value);
}

DbResult StaffCharacter::AdjustTrust(int8_t change)
{
    // The trust is read afresh and the sum made in 32 bits before it is clamped: 3 with a change
    // of -10 gives -7 and so 0, where a byte would wrap to 249.
    const int32_t moved = std::clamp(int32_t{LoadTrust()} + change, 0, int32_t{kStaffTrustCeiling});
    return SetTrust(static_cast<uint8_t>(moved));
}

// For a skivor this also refreshes trust_; an owner's trust is returned without being stored.
uint8_t StaffCharacter::LoadTrust()
{
    if (IsOwner())
        return LowByte(franchise::FranOwnerTrust(rowId_));
    SkvrRow row;
    trust_ = LowByte(row.Field(rowId_, "TRUS"_cc, kUnfoundTrust));
    return trust_;
}

// Everything is zeroed first, so an owner keeps zero ratings and a skivor who is not a head keeps
// zero head values, with nothing left over from an earlier row.
void StaffCharacter::LoadRow()
{
    dirty_ = false;
    traits_.fill(0);
    groupRatings_.fill(0);
    headValues_.fill(0);
    if (IsOwner()) {
        trust_ = kUnfoundTrust;
        return;
    }
    (void)LoadTrust();
    SkvrRow row;
    for (size_t i = 0; i < kTraitFields.size(); ++i)
        traits_[i] = LowByte(row.Field(rowId_, kTraitFields[i]));
    for (size_t i = 0; i < kGroupPositions.size(); ++i)
        groupRatings_[i] = LowByte(row.PositionRating(rowId_, static_cast<franchise::Position>(kGroupPositions[i])));
    if (role_ == 0) {
        for (size_t i = 0; i < kHeadFields.size(); ++i)
            headValues_[i] = LowByte(row.Field(rowId_, kHeadFields[i]));
    }
}

// Reads the row each time and refreshes the cached copy, so a change made elsewhere in the
// database is seen. Without ratings, or with an index past the list, the answer is 0.
uint8_t StaffCharacter::Trait(size_t which)
{
    if (!HasRatings() || which >= kTraitFields.size())
        return 0;
    SkvrRow row;
    traits_[which] = LowByte(row.Field(rowId_, kTraitFields[which]));
    return traits_[which];
}

void StaffCharacter::SetTrait(size_t which, uint8_t value)
{
    if (!HasRatings() || which >= kTraitFields.size())
        return;
    SkvrRow row;
    // The cached value changes only when the write succeeded, so it does not run ahead of the row.
    if (row.SetField(rowId_, kTraitFields[which], value) == DbResult::Ok)
        traits_[which] = value;
}

uint8_t StaffCharacter::PositionRating(int32_t position)
{
    if (!HasRatings() || position < 0 || position > kLastPosition)
        return 0;
    SkvrRow row;
    const size_t group = GroupOfPosition(position);
    // The rating is read for the exact position but cached for its group: position 5 and then
    // position 8 both fill group 4, and the later one stays.
    groupRatings_[group] = LowByte(row.PositionRating(rowId_, static_cast<franchise::Position>(position)));
    return groupRatings_[group];
}

void StaffCharacter::SetPositionRating(int32_t position, uint8_t value)
{
    if (!HasRatings() || position < 0 || position > kLastPosition)
        return;
    SkvrRow row;
    if (row.SetPositionRating(rowId_, static_cast<franchise::Position>(position), value) == DbResult::Ok)
        groupRatings_[GroupOfPosition(position)] = value;
}

int32_t StaffCharacter::CombinedRating(int32_t position)
{
    if (!HasRatings())
        return 0;
    // The sum is made in 32 bits and the half is dropped: 80 and 75 give 77. A position outside 0
    // to 20 counts as 0, so 75 alone gives 37.
    return (int32_t{PositionRating(position)} + Cmot()) / 2;
}

// Changes only the copy in memory and marks it; the row follows at the next SaveRow. A character
// who is not a head and index 0 are refused without notice.
void StaffCharacter::EditHeadValue(size_t which, uint8_t value)
{
    if (role_ != 0 || which < kFirstWrittenHeadValue || which >= kHeadFields.size())
        return;
    headValues_[which] = value;
    dirty_ = true;
}

// --- groups ---

StaffGroup::StaffGroup(const StaffCounts& counts, uint8_t firstOverallIndex) : count_(counts.Total())
{
    roleIndex_.fill(kNoStaffIndex);
    const uint8_t side = counts.Side();
    const bool flag = counts.NoPlacement();
    size_t next = 0;
    // Makes one character in the next free slot. His overall index is the group's first index plus
    // that slot, and requests beyond the group's room are dropped.
    const auto make = [&](int32_t role, bool noPlacement) {
        if (next >= members_.size())
            return;
        members_[next] = std::make_unique<StaffCharacter>(side, static_cast<uint8_t>(firstOverallIndex + next), role,
                                                          noPlacement, counts.bytes[18]);
        // The first head names role 0; for every other role the last one made.
        const size_t slot = static_cast<size_t>(role);
        if (role != 0 || roleIndex_[0] == kNoStaffIndex)
            roleIndex_[slot] = static_cast<uint8_t>(next);
        ++next;
    };
    for (uint8_t i = 0; i < counts.bytes[0]; ++i)
        make(0, flag);
    // Coordinators stand apart in a match: they take the head's row and are not placed on the sideline.
    const bool coordinatorFlag = franchise::IsInGameRunning() || flag;
    // The first bytes[1] of them take role 1 and the rest role 2: counts of 1 and 2 give the roles
    // 1, 2, 2.
    for (uint8_t i = 0; i < StaffCountCoordinators(counts); ++i)
        make(i < counts.bytes[1] ? 1 : 2, coordinatorFlag);
    // Position skivors by role 3 to 11, each role's count read from its byte.
    std::array<uint8_t, 9> left{};
    // Turns byte order into role order, with role 3 at index 0.
    for (size_t byte = 3; byte < 12; ++byte)
        left[static_cast<size_t>(StaffCounts::kCountedRoles[byte] - 3)] = counts.bytes[byte];
    for (uint8_t i = 0; i < StaffCountPositionSkivors(counts); ++i) {
        // Takes the lowest role that still has someone left: two of role 3 and one of role 5 are
        // made as 3, 3, 5. The loop runs no more often than these counts add up to, so a role is
        // found each time.
        const auto role = std::ranges::find_if(left, [](uint8_t n) { return n > 0; });
        --*role;
        make(static_cast<int32_t>(role - left.begin()) + 3, flag);
    }
    // For the singles the byte index is used as the role number itself, so kCountedRoles has to
    // keep 12 to 15 in place.
    for (int32_t role = 12; role < 16; ++role) {
        if (counts.bytes[static_cast<size_t>(role)] != 0)
            make(role, flag);
    }
}

StaffCharacter* StaffGroup::MemberAt(size_t index) const
{
    return index < members_.size() ? members_[index].get() : nullptr;
}

// Searches the members by the role each has now and returns the first match. RoleIndex instead
// reads the table filled while the group was made, which names the last one made for every role
// but the head's.
std::pair<uint8_t, StaffCharacter*> StaffGroup::FindRole(int32_t role) const
{
    if (role < 0 || role >= static_cast<int32_t>(kStaffGroupRoom))
        return {kNoStaffIndex, nullptr};
    for (size_t i = 0; i < members_.size(); ++i) {
        if (members_[i] && members_[i]->Role() == role)
            return {static_cast<uint8_t>(i), members_[i].get()};
    }
    return {kNoStaffIndex, nullptr};
}

uint8_t StaffGroup::RoleIndex(int32_t role) const
{
    return role >= 0 && role < static_cast<int32_t>(kStaffGroupRoom) ? roleIndex_[static_cast<size_t>(role)]
                                                                     : kNoStaffIndex;
}

// --- roster ---

namespace {

class StaffStand final : public StaffBehaviour {
public:
    // Cancels the acceleration that StaffSetMotionLimits has set just before this step.
    void Step(FieldEntity& entity) override { entity.motion.acceleration = 0.0f; }
};

/// The walking step of the people who are not players: the running updater turns him toward the requested facing and
/// sends his push along the requested direction, within the limits that his update has just set.
class StaffWalk final : public StaffBehaviour {
public:
    void Step(FieldEntity& entity) override
    {
        OtherMotionHandler(static_cast<uint8_t>(SteerMode::RunTurning))(entity, MatchTimeStep());
    }
};

/// The turning step of the people who are not players: he turns his way of moving toward the requested direction and
/// his facing toward the requested facing, one step each, as an official walking to his spot while watching does.
class StaffTurn final : public StaffBehaviour {
public:
    void Step(FieldEntity& entity) override
    {
        // The requested direction is what the turn aims for, as when an official's request becomes his tick's.
        MotionDesiredDirection(entity) = entity.request.direction;
        OtherMotionHandler(static_cast<uint8_t>(SteerMode::TurnToDirection))(entity, MatchTimeStep());
    }
};

}  // namespace

StaffRoster::StaffRoster()
{
    ownedBehaviours_ = {std::make_unique<StaffStand>(), std::make_unique<StaffWalk>(), std::make_unique<StaffTurn>()};
    StaffBehaviour* stand = ownedBehaviours_[0].get();
    StaffBehaviour* turn = ownedBehaviours_[2].get();
    // Indexed by mode: 2 walks, 3 and 4 turn, 0, 1 and 5 to 7 stand. Modes 8 to 10 have no
    // behaviour, and StaffUpdate then skips the step. The pointers are borrowed from
    // ownedBehaviours_.
    behaviours_ = {stand, stand, ownedBehaviours_[1].get(), turn, turn, stand, stand, stand, nullptr, nullptr, nullptr};
}

// The groups go before the behaviours that their characters point to.
StaffRoster::~StaffRoster()
{
    for (std::unique_ptr<StaffGroup>& group : groups_)
        group.reset();
    behaviours_.fill(nullptr);
}

StaffBehaviour* StaffRoster::Behaviour(uint32_t mode) const
{
    return mode < behaviours_.size() ? behaviours_[mode] : nullptr;
}

// Each side can be filled once; a second group or an unknown side returns false and changes
// nothing. Side 0 has to be added first, because MemberAt counts its group first while a
// character's own index comes from the total at this moment.
bool StaffRoster::AddGroup(const StaffCounts& counts)
{
    const uint8_t side = counts.Side();
    if (side >= kStaffSides || groups_[side])
        return false;
    groups_[side] = std::make_unique<StaffGroup>(counts, LowByte(total_));
    total_ += counts.Total();
    return true;
}

StaffGroup* StaffRoster::Group(uint8_t side) const
{
    return side < kStaffSides ? groups_[side].get() : nullptr;
}

// With groups of 3 and 4, overall index 5 gives the member at 2 of side 1. An index outside both
// groups gives null together with the size of the first group.
std::pair<StaffCharacter*, uint16_t> StaffRoster::MemberAt(int32_t overallIndex) const
{
    const uint16_t first = groups_[0] ? groups_[0]->Count() : 0;
    const uint16_t second = groups_[1] ? groups_[1]->Count() : 0;
    if (overallIndex >= 0 && overallIndex < first)
        return {groups_[0]->MemberAt(static_cast<size_t>(overallIndex)), static_cast<uint16_t>(overallIndex)};
    if (overallIndex >= first && overallIndex < first + second) {
        const auto index = static_cast<uint16_t>(overallIndex - first);
        return {groups_[1]->MemberAt(index), index};
    }
    return {nullptr, first};
}

// To be called when the teams or the user's skivor behind the characters change, since row ids are
// otherwise looked up only once.
void StaffRoster::RebindAll()
{
    for (const std::unique_ptr<StaffGroup>& group : groups_)
        for (size_t i = 0; group && i < group->Count(); ++i)
            group->MemberAt(i)->Rebind();
}

StaffCharacter* StaffRoster::GroupMember(uint8_t side, size_t index) const
{
    const StaffGroup* group = Group(side);
    return group != nullptr ? group->MemberAt(index) : nullptr;
}

TeamId StaffRoster::TeamIdForSide(uint8_t side)
{
    if (franchise::IsInGameRunning() && hooks.matchTeam != nullptr)
        return hooks.matchTeam(side);
    // A match with no scene bound (a headless one) takes the side's team from the match's own team slots, once they
    // hold its teams.
    if (franchise::IsInGameRunning() && TeamDbTeamId(side) != kNoTeam)
        return TeamDbTeamId(side);
    // Outside a match both sides get the user's team, whatever side is asked for.
    return franchise::FranUserTeamId();
}

namespace {

void InitSideline(void* data)
{
    // Clearing the count is enough, because BindRecord wipes each record as a character takes it.
    static_cast<StaffSidelineBlock*>(data)->count = 0;
}

/// The block goes with the match's group: whoever still stands takes his state back into his own keeping.
void FreeSideline(void*)
{
    // With the roster already gone, no character points into the block and nothing has to be
    // moved.
    if (!roster)
        return;
    for (int32_t overall = 0; overall < roster->Total(); ++overall) {
        if (StaffCharacter* character = roster->MemberAt(overall).first)
            character->LeaveSidelineBlock();
    }
}

bool SameScript(const StaffSidelineRecord& a, const StaffSidelineRecord& b)
{
    for (size_t i = 0; i < a.script.size(); ++i) {
        if (a.script[i].bytes != b.script[i].bytes)
            return false;
    }
    return true;
}

// One callback does two jobs. With a second block it returns 0 for equal and 1 for different;
// without one it returns a checksum. Both cover the count and, for each used record, the entity
// header, script and drill spot, so a field added to one path belongs in the other too.
uint32_t CompareOrChecksumSideline(const void* data, const void* other)
{
    const auto* block = static_cast<const StaffSidelineBlock*>(data);
    const size_t count = std::min<size_t>(block->count, block->records.size());
    if (other != nullptr) {
        const auto* second = static_cast<const StaffSidelineBlock*>(other);
        // Unequal counts settle the matter before any record is read, so one count can bound both
        // blocks in the loop.
        if (block->count != second->count)
            return 1;
        for (size_t i = 0; i < count; ++i) {
            const StaffSidelineRecord& a = block->records[i];
            const StaffSidelineRecord& b = second->records[i];
            if (EntityHeaderCompare(a.entity, b.entity) != 0 || !SameScript(a, b) || a.drillSpot != b.drillSpot)
                return 1;
        }
        return 0;
    }
    uint32_t crc = core::Crc32(std::as_bytes(std::span(&block->count, 1)), 0);
    for (size_t i = 0; i < count; ++i) {
        const StaffSidelineRecord& record = block->records[i];
        crc = EntityHeaderChecksum(record.entity, crc);
        for (const AssignmentCommand& command : record.script)
            crc = core::Crc32(std::as_bytes(std::span(command.bytes)), crc);
        // The checksum is chained from record to record, so the same records in another order give
        // a different result.
        crc = core::Crc32(std::as_bytes(std::span(record.drillSpot)), crc);
    }
    return crc;
}

/// A restored snapshot has put the records back where the characters read them; their figures follow.
void FixUpSideline(void* data)
{
    auto* block = static_cast<StaffSidelineBlock*>(data);
    // Only the records in use are pushed; those beyond the count belong to no character.
    for (size_t i = 0; i < std::min<size_t>(block->count, block->records.size()); ++i)
        EntityPushToFigure(block->records[i].entity);
}

}  // namespace

bool StaffSidelineRegister()
{
    // A second call while the block stands changes nothing and reports success.
    if (sideline != nullptr)
        return true;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, sideline, kStaffSidelineTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block, {.init = InitSideline,
                                          .free = FreeSideline,
                                          .fixUp = FixUpSideline,
                                          .compareOrChecksum = CompareOrChecksumSideline});
    core::CommitStateBlock(*block);
    return sideline != nullptr;
}

const StaffSidelineBlock* GetStaffSidelineBlock()
{
    return sideline;
}

StaffRoster& StaffRosterCreate()
{
    // An existing roster is returned with its groups, so a fresh start needs StaffRosterDestroy
    // first.
    if (!roster)
        roster = std::make_unique<StaffRoster>();
    return *roster;
}

void StaffRosterDestroy()
{
    // Ends every character, so pointers from GetStaffRoster and the lookup functions must not be
    // kept across this call.
    roster.reset();
}

StaffRoster* GetStaffRoster()
{
    return roster.get();
}

bool StaffRosterExists()
{
    return roster != nullptr;
}

// Packs the kind into the low bits, the team from bit 8 and the overall index from bit 16: side 1
// with index 3 gives 0x30100 combined with kStaffEntityKind.
uint32_t StaffCharacter::Handle() const
{
    constexpr uint32_t kTeamShift = 8;
    constexpr uint32_t kIndexShift = 16;
    const uint32_t team = side_ != 0 ? 1u : 0u;
    return kStaffEntityKind | team << kTeamShift | uint32_t{overallIndex_} << kIndexShift;
}

StaffCharacter* StaffRoster::FindByHandle(uint32_t handle) const
{
    constexpr int32_t kHandledIndexes = 32;
    // Tries the first 32 overall indexes. MemberAt answers null past the last character, so a
    // smaller roster needs no bound of its own here.
    for (int32_t overall = 0; overall < kHandledIndexes; ++overall) {
        StaffCharacter* character = MemberAt(overall).first;
        if (character != nullptr && character->Handle() == handle)
            return character;
    }
    return nullptr;
}

TeamId StaffUserTeamId()
{
    return franchise::FranUserTeamId();
}

StaffCharacter* StaffMemberAt(int32_t overallIndex)
{
    return roster ? roster->MemberAt(overallIndex).first : nullptr;
}

// Null when there is no roster, no group for the side or nobody in the role, so callers test only
// the pointer.
StaffCharacter* StaffFindByRole(uint8_t side, int32_t role)
{
    const StaffGroup* group = roster ? roster->Group(side) : nullptr;
    return group != nullptr ? group->FindRole(role).second : nullptr;
}

StaffCharacter* StaffFindByRoleChecked(uint8_t side, int32_t role)
{
    return StaffFindByRole(side, StaffRoleValidate(role));
}

// There are two answers for a miss. Without a group it is kNoStaffRole and found is left
// untouched; with a group that lacks the role it is kNoStaffIndex and found is set to null. The
// index counts within the side's group, not over the whole roster.
int32_t StaffFindRoleIndex(uint8_t side, int32_t role, StaffCharacter** found)
{
    const StaffGroup* group = roster ? roster->Group(side) : nullptr;
    if (group == nullptr)
        return kNoStaffRole;
    const auto [index, character] = group->FindRole(role);
    if (found != nullptr)
        *found = character;
    return index;
}

int32_t StaffFindRoleIndexChecked(uint8_t side, int32_t role, StaffCharacter** found)
{
    return StaffFindRoleIndex(side, StaffRoleValidate(role), found);
}

}  // namespace match
