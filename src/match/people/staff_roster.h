// The staff of a team as the people who stand in a scene: beside the field in a match, and in the rooms of the
// office. Each character is bound to his database row (the skivor's, or the owner's) and keeps a cache of the values
// that the row holds; the characters of one team form a group, built from a counts record, and the one roster holds
// at most a group for each side and numbers every character over both (side 0's first).
//
// Roles 0 to 13 are the posts of the staff (the skivor table's COPS), 14 the team's owner and 15 a person without a
// post; only the posts carry ratings. The motion, animation and figure of a character belong to the scene that
// shows him.
#pragma once

#include "core/math/angle.h"
#include "franchise/data/ids.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/entity.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace match {

inline constexpr int32_t kStaffOwnerRole = 14;
inline constexpr int32_t kStaffPlainRole = 15;
/// What a lookup gives for no role, and for no member.
inline constexpr int32_t kNoStaffRole = 127;
inline constexpr uint8_t kNoStaffIndex = 0x7F;
inline constexpr size_t kStaffGroupRoom = 16;
inline constexpr size_t kStaffSides = 2;
inline constexpr int32_t kNoStaffRow = -1;
inline constexpr uint8_t kStaffTrustCeiling = 99;

/// The figure population's record of who a team brings into a scene. Bytes 0 to 11 count heads, coordinators and
/// position skivors in the order of kCountedRoles; bytes 12 to 15 ask for one general manager, role-13 character,
/// owner and person without a post; 16 is the side, 17 the no-placement flag, 18 the figure option.
struct StaffCounts {
    std::array<uint8_t, 19> bytes{};

    static constexpr std::array<int32_t, 16> kCountedRoles = {0, 1, 2, 3, 11, 10, 9, 7, 8, 6, 4, 5, 12, 13, 14, 15};
    /// A record from counts by role (16 entries), for a side.
    [[nodiscard]] static StaffCounts FromRoleCounts(const std::array<uint8_t, 16>& byRole, uint8_t side);
    [[nodiscard]] uint8_t Side() const { return bytes[16]; }
    [[nodiscard]] bool NoPlacement() const { return bytes[17] != 0; }
    /// The people that the record asks for: the sum of bytes 0 to 15.
    [[nodiscard]] uint16_t Total() const;
};

[[nodiscard]] uint8_t StaffCountHeads(const StaffCounts& counts);
[[nodiscard]] uint8_t StaffCountCoordinators(const StaffCounts& counts);
[[nodiscard]] uint8_t StaffCountPositionSkivors(const StaffCounts& counts);
[[nodiscard]] uint8_t StaffCountSingles(const StaffCounts& counts);

/// 0 to 13 unchanged; anything else kNoStaffRole.
[[nodiscard]] int32_t StaffRoleValidate(int32_t role);

/// What the roster needs to know of the scene that it stands in; the shell binds the office's answers. Null
/// members answer "not in the office".
struct StaffSceneHooks {
    bool (*officeRunning)() = nullptr;
    /// Whether the office shows its hall of skivors.
    bool (*inHall)() = nullptr;
    /// In an office task that meets a skivor of another team: that skivor, or none when the task names none.
    std::optional<std::optional<franchise::SkivorId>> (*meetingGuest)() = nullptr;
    /// The team of a side in a match.
    franchise::TeamId (*matchTeam)(uint8_t side) = nullptr;
    /// Whether the main front end runs (the staff's body animation plays only there).
    bool (*mainFrontEndRunning)() = nullptr;
    /// The office scene's own step of a frame, when an office scene exists.
    void (*officeSceneStep)(float timeStep) = nullptr;
};
void StaffSetSceneHooks(const StaffSceneHooks& hooks);
[[nodiscard]] const StaffSceneHooks& StaffCurrentSceneHooks();
/// Whether the main front end runs, as the bound scene tells; never with none bound (a headless match).
[[nodiscard]] bool StaffMainFrontEndRunning();

class StaffBehaviour;

/// What of a staff character changes as a match runs, and so must come back with a restored snapshot: his on-field
/// record (motion, look target and timer, command state) and his command script, which follows the record so that
/// its script offset reaches it.
struct StaffSidelineRecord {
    FieldEntity entity;
    std::array<AssignmentCommand, kOtherScriptSlots> script{};
    std::array<float, 3> drillSpot{};  ///< where a drill last put the character
};
static_assert(std::is_trivially_copyable_v<StaffSidelineRecord>);

/// Every overall index that a roster can give.
inline constexpr size_t kStaffRosterRoom = kStaffSides * kStaffGroupRoom;

/// The match's block of the sideline staff: a record for each overall index, and how many of them characters took.
struct StaffSidelineBlock {
    uint16_t count;
    std::array<StaffSidelineRecord, kStaffRosterRoom> records;
};

/// Registers the staff's block in the match's group, unless it is there already; false when it can't be had.
/// Characters made while the block exists keep their changing state in it; those made without it (the office's, the
/// front end's) keep it themselves.
[[nodiscard]] bool StaffSidelineRegister();
[[nodiscard]] const StaffSidelineBlock* GetStaffSidelineBlock();

class StaffCharacter {
public:
    /// Made and initialised at once (StaffInit).
    StaffCharacter(uint8_t side, uint8_t overallIndex, int32_t role, bool noPlacement, uint8_t figureOption = 0);
    StaffCharacter(const StaffCharacter&) = delete;
    StaffCharacter& operator=(const StaffCharacter&) = delete;

    /// Binds the character to his row (ResolveRowId; with the no-placement flag, or when nobody holds the role, the
    /// row of the side's head skivor), places his entity and figure, loads the cache and starts his script: with
    /// the stance command (4) for the head in a match with no drill, else the standing one (2).
    void StaffInit(uint8_t side, uint8_t overallIndex, int32_t role, bool noPlacement, uint8_t figureOption);
    /// Sets up the entity and its figure; in a match, unless told not to, on his side's sideline spot.
    void StaffPlace(bool noPlacement, uint8_t figureOption);
    /// Where the character stands beside the field in a match, and which way he faces; none outside a match.
    [[nodiscard]] std::optional<std::array<float, 3>> StaffSidelineSpot();
    [[nodiscard]] core::Angle StaffSidelineHeading() const;
    /// In a match: back to his spot and heading (unless his figure holds its place), and marked as on the sideline.
    void StaffPlaceOnSideline();
    /// One frame of his motion: the behaviour of the last request's mode under the motion limits, then the move.
    void StaffUpdate(float timeStep);
    /// The motion limits of this frame from the last request.
    void StaffSetMotionLimits();
    /// Asks to walk to the point; true when he is within 2 yards of it already.
    bool StaffWalkTo(const std::array<float, 2>& point);
    /// Turns him toward the other entity by a turn command, unless his script or the play phase forbids it.
    void StaffTurnToward(const FieldEntity& other);

    [[nodiscard]] FieldEntity& Entity() { return record_->entity; }
    [[nodiscard]] const FieldEntity& Entity() const { return record_->entity; }
    [[nodiscard]] AssignmentCommand* Script() { return record_->script.data(); }
    [[nodiscard]] AssignEntity& ScriptEntity() { return assignEntity_; }
    [[nodiscard]] bool MadeInGame() const { return inGame_; }
    void ResetFigureScale() { EntitySetScale(record_->entity, 1.0f); }

    [[nodiscard]] int32_t RowId() const { return rowId_; }
    [[nodiscard]] int32_t Role() const { return role_; }
    [[nodiscard]] uint8_t Side() const { return side_; }
    [[nodiscard]] uint8_t OverallIndex() const { return overallIndex_; }
    [[nodiscard]] bool Dirty() const { return dirty_; }
    [[nodiscard]] bool IsOwner() const { return role_ == kStaffOwnerRole; }
    [[nodiscard]] bool HasRatings() const { return role_ >= 0 && role_ < kStaffOwnerRole; }
    [[nodiscard]] uint8_t Trust() const { return trust_; }
    /// The 32-bit handle by which other records name him: kind 6, team 1 for side 1 (else 0), his overall index.
    [[nodiscard]] uint32_t Handle() const;

    /// The row that a character of the side and role stands for in the scene that runs now.
    [[nodiscard]] int32_t ResolveRowId(uint8_t side, int32_t role);
    /// Writes trust and the cached values back when an edit marked them; clears the mark.
    tdb::DbResult SaveRow();
    /// Stores the trust and writes it at once.
    tdb::DbResult SetTrust(uint8_t value);
    /// The stored trust moved by the change, within 0 to 99.
    tdb::DbResult AdjustTrust(int8_t change);
    /// Reads the trust of the row: 50 for a skivor that is not found; the owner's (0 when not found) is returned
    /// without being kept.
    uint8_t LoadTrust();
    /// Reads the cache from the row; an owner caches nothing and has trust 50.
    void LoadRow();
    /// Binds him to his row afresh, as at his making, and loads the cache: for when who holds the posts changed
    /// while he stood (the user's new skivor signed by a team). Unsaved edits of the old row are dropped.
    void Rebind();
    /// Takes his changing state out of the staff's block into his own keeping, for when the block goes while he
    /// stands.
    void LeaveSidelineBlock();

    /// The four traits: motivation, strategy, play evaluation, work ethic. Read from the row each time; the setters
    /// write the row and the cache. Nobody without a post has any.
    [[nodiscard]] uint8_t Cmot() { return Trait(0); }
    [[nodiscard]] uint8_t Chsg() { return Trait(1); }
    [[nodiscard]] uint8_t Chpe() { return Trait(2); }
    [[nodiscard]] uint8_t Ceth() { return Trait(3); }
    void SetCmot(uint8_t value) { SetTrait(0, value); }
    void SetChsg(uint8_t value) { SetTrait(1, value); }
    void SetChpe(uint8_t value) { SetTrait(2, value); }
    void SetCeth(uint8_t value) { SetTrait(3, value); }
    /// By player position 0 to 20, through its position group.
    [[nodiscard]] uint8_t PositionRating(int32_t position);
    void SetPositionRating(int32_t position, uint8_t value);
    /// (position rating + motivation) / 2.
    [[nodiscard]] int32_t CombinedRating(int32_t position);
    /// The head's five values (knowledge, offense run and pass, defense run and pass) as last loaded or edited.
    [[nodiscard]] uint8_t HeadValue(size_t which) const { return headValues_[which]; }
    /// An edit of a head value, kept until SaveRow writes it (knowledge is read only).
    void EditHeadValue(size_t which, uint8_t value);

private:
    [[nodiscard]] uint8_t Trait(size_t which);
    void SetTrait(size_t which, uint8_t value);
    /// The row by ResolveRowId, or the side's head skivor's when told not to stand apart or nobody holds the role.
    void BindRow();
    /// His record in the staff's block when the block exists, else his own.
    void BindRecord();

    uint8_t side_ = 0;
    bool noPlacement_ = false;
    int32_t rowId_ = kNoStaffRow;
    uint8_t overallIndex_ = 0;
    uint8_t trust_ = 0;
    bool dirty_ = false;
    int32_t role_ = kStaffPlainRole;
    std::array<uint8_t, 4> traits_{};
    std::array<uint8_t, 9> groupRatings_{};
    std::array<uint8_t, 5> headValues_{};
    StaffSidelineRecord own_{};
    StaffSidelineRecord* record_ = &own_;
    bool inGame_ = false;
    AssignEntity assignEntity_;
    StaffBehaviour* behaviour_ = nullptr;
};

/// What moves a character in a frame, by the mode of his last request.
class StaffBehaviour {
public:
    virtual ~StaffBehaviour() = default;
    virtual void Step(FieldEntity& entity) = 0;
};
/// Modes 0 to 10; 8 to 10 have none.
inline constexpr size_t kStaffBehaviourModes = 11;

/// The direction code and count of a turn command toward an angle from a heading.
struct StaffTurnCode {
    uint8_t code = 0;
    uint8_t count = 0;
};
[[nodiscard]] StaffTurnCode StaffTurnDirection(core::Angle heading, core::Angle toward);

class StaffGroup {
public:
    /// Makes the record's people in build order: heads, coordinators, position skivors, then the single ones.
    StaffGroup(const StaffCounts& counts, uint8_t firstOverallIndex);

    [[nodiscard]] uint16_t Count() const { return count_; }
    /// Null past the last member.
    [[nodiscard]] StaffCharacter* MemberAt(size_t index) const;
    /// The first member of the role and his index; kNoStaffIndex and null when none.
    [[nodiscard]] std::pair<uint8_t, StaffCharacter*> FindRole(int32_t role) const;
    /// The first head, or the last member made for another role; kNoStaffIndex when none.
    [[nodiscard]] uint8_t RoleIndex(int32_t role) const;

private:
    uint16_t count_ = 0;
    std::array<std::unique_ptr<StaffCharacter>, kStaffGroupRoom> members_;
    std::array<uint8_t, kStaffGroupRoom> roleIndex_{};
};

class StaffRoster {
public:
    [[nodiscard]] int32_t Total() const { return total_; }
    /// Adds the side's group, numbered on from the characters already in the roster; false when the side has one.
    bool AddGroup(const StaffCounts& counts);
    [[nodiscard]] StaffGroup* Group(uint8_t side) const;
    /// The character of an overall index, and his index within his group; null with group 0's count past the end.
    [[nodiscard]] std::pair<StaffCharacter*, uint16_t> MemberAt(int32_t overallIndex) const;
    [[nodiscard]] StaffCharacter* GroupMember(uint8_t side, size_t index) const;
    /// The character whose handle it is, among overall indexes 0 to 31; null when none.
    [[nodiscard]] StaffCharacter* FindByHandle(uint32_t handle) const;
    /// Every character bound to his row afresh (StaffCharacter::Rebind).
    void RebindAll();
    /// The match team's id while a match runs, the user's team otherwise.
    [[nodiscard]] static franchise::TeamId TeamIdForSide(uint8_t side);
    /// The behaviour of a mode: standing for 0, 1, 5, 6 and 7, walking for 2, turning for 3 and 4; null otherwise.
    [[nodiscard]] StaffBehaviour* Behaviour(uint32_t mode) const;

    StaffRoster();
    ~StaffRoster();
    StaffRoster(const StaffRoster&) = delete;
    StaffRoster& operator=(const StaffRoster&) = delete;

private:
    int32_t total_ = 0;
    std::array<std::unique_ptr<StaffGroup>, kStaffSides> groups_;
    std::array<std::unique_ptr<StaffBehaviour>, 3> ownedBehaviours_;
    std::array<StaffBehaviour*, kStaffBehaviourModes> behaviours_{};
};

/// The entity kind of a staff character in a handle.
inline constexpr uint8_t kStaffEntityKind = 6;
/// The user's team, for whom the office's staff stand.
[[nodiscard]] franchise::TeamId StaffUserTeamId();

/// The one roster: made once, the same one given back until it is destroyed.
StaffRoster& StaffRosterCreate();
void StaffRosterDestroy();
[[nodiscard]] StaffRoster* GetStaffRoster();
[[nodiscard]] bool StaffRosterExists();
[[nodiscard]] StaffCharacter* StaffMemberAt(int32_t overallIndex);
/// The first of the role in the side's group; null without the group or such a member.
[[nodiscard]] StaffCharacter* StaffFindByRole(uint8_t side, int32_t role);
[[nodiscard]] StaffCharacter* StaffFindByRoleChecked(uint8_t side, int32_t role);
/// The member index of the first of the role; kNoStaffRole when the side has no group.
[[nodiscard]] int32_t StaffFindRoleIndex(uint8_t side, int32_t role, StaffCharacter** found);
[[nodiscard]] int32_t StaffFindRoleIndexChecked(uint8_t side, int32_t role, StaffCharacter** found);

/// Issues a command to a character's script: it becomes the script when the script is empty, else it runs next.
void StaffCommandIssue(StaffCharacter& character, const AssignmentCommand& command);

/// The roster's per-frame passes, each over every character from overall index 0 up. The match runs them in its own
/// passes; the office and the front end run StaffFrameUpdate once a frame instead.
void StaffThink();
void StaffLocomotion();
void StaffAnimate(float timeStep);
void StaffUpdateAll(float timeStep);
void StaffIkAndFigures();
void StaffPlaceFigures();
/// The field turned about for a change of ends: every character's motion mirrored and his script told.
void StaffMirror();
void StaffPlaceAllOnSideline();
/// The sideline mark of each side's first head.
void StaffSetHeadMark(uint8_t value);
void StaffFrameUpdate(float timeStep);

/// Which side has a controller in the player-control block; online, only the side that this machine plays can.
[[nodiscard]] bool SideHasController(int32_t side);
/// The same, with any side but 0 and 1 answered false.
[[nodiscard]] bool SideHasControllerStrict(int32_t side);
/// The first side (0, then 1) with a controller; 2 when neither.
[[nodiscard]] int32_t FirstControlledSide();

}  // namespace match
