/*
 * Joins a running match to the actor slots by translating in both directions between entity
 * handles, which the match uses, and ActorMember pointers, which the slots use. Starting a match's
 * celebrations installs two tables of hooks, one for scene selection and one for scripted
 * animation; both address a slot by its index and look its record up afresh through ActorSlotGet.
 * People are represented by a fixed array of members indexed by scene key, and a member is bound
 * to its entity when a handle is resolved. That array, the cache of scene entries and the arena
 * flags sit in one file-wide object, which the hook functions share because they capture nothing.
 * MatchScenesBind must run before the celebrations start, since the start reads the data file
 * function and the arena choice stored there.
 */
#include "office/people/match_members.h"

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "core/four_cc.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/commands/face_commands.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/blocking/block_state.h"
#include "match/people/entity.h"
#include "match/people/staff_roster.h"
#include "match/world/match_services.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace office {
namespace {

using namespace core::literals;

/// One member for each person whom a match's scene can cast: players by side and index, staff characters, officials;
/// the same numbering as the scene keys.
constexpr size_t kMatchMembers = match::kSceneKeys;

// A thin adapter over one field entity: reads and writes go straight to the entity, and no copy of
// its position or flags is kept. It does not own the entity. Most methods dereference entity_
// without a test, so Bind must have run before a slot uses the member.
class MatchActorMember final : public ActorMember {
public:
    // Binding is plain assignment, so repeating it for the same person does no harm, and binding
    // another person under the same scene key replaces the former one in place. Pointers that
    // slots already hold to this member then stand for the new person.
    void Bind(match::FieldEntity& entity, match::AssignEntity assign)
    {
        entity_ = &entity;
        script = assign.script;
        side = assign.side;
        index = assign.index;
        person = assign.person;
    }
    [[nodiscard]] match::FieldEntity* Entity() const { return entity_; }

    [[nodiscard]] ActorMemberKind Kind() const override
    {
        // Whatever is neither a player nor a referee counts as staff, so a kind added to
        // EntityKind later would land there too.
        switch (entity_->kind) {
        case match::EntityKind::Player:
            return ActorMemberKind::Player;
        case match::EntityKind::Referee:
            return ActorMemberKind::Official;
        default:
            return ActorMemberKind::Staff;
        }
    }
    [[nodiscard]] ActorSpot Spot() const override
    {
        return {{entity_->position.x, entity_->position.y, entity_->position.z}, entity_->heading};
    }
    void Place(const ActorSpot& spot) override
    {
        entity_->position = {spot.position[0], spot.position[1], spot.position[2]};
        entity_->heading = spot.facing;
        // The matrices follow from position and heading, so they are refreshed after both are
        // written; otherwise the person would keep the matrices of his former spot.
        match::EntityUpdateMatrices(*entity_);
    }
    /// The match's scene command plays the entry through the match's own animation sets.
    std::optional<float> StartSceneTrack(const ActorTrack&) override { return std::nullopt; }
    void StopSceneTracks(bool settle) override
    {
        // A member whom the match has taken out of his scene (the placing of the sides does) plays his own
        // clips by now: settling him would wipe them and leave his commands waiting on a clip that never ends.
        anim::AnimTrackList* list = entity_->TrackList();
        if (list == nullptr)
            return;
        // Counted before the tracks are freed, because afterwards there would be nothing left to
        // show whether the scene was still playing on him.
        const bool played = anim::AnimTrackCount(*list, entity_->Tracks(), match::kSceneTrackAnim) != 0;
        anim::AnimTracksFreeAnim(*list, entity_->Tracks(), match::kSceneTrackAnim);
        if (settle && played)
            match::PlayerSettleAnimation(*entity_);
    }
    // Gives the whole length of the scripted clip, not what remains of it; the elapsed time is
    // fetched because the call returns both. The fraction is dropped, so 42.9 becomes 42. Testing
    // for a positive duration also keeps a negative float away from the unsigned cast, which C++
    // leaves undefined.
    [[nodiscard]] uint32_t SceneTrackSpan() const override
    {
        float elapsed = 0.0f;
        float duration = 0.0f;
        if (!match::ScriptedAnimProgress(*entity_, elapsed, duration) || duration <= 0.0f)
            return 0;
        return static_cast<uint32_t>(duration);
    }
    void PlayIdle() override {}
    [[nodiscard]] bool PassesRole(uint32_t role) const override
    {
        // Role 0 sets no condition and passes everyone without asking the match's role test.
        return role == 0 || match::RoleTest(*entity_, role, nullptr);
    }
    [[nodiscard]] bool Engaged() const override
    {
        // The kind is tested first, so IsPlayerEngaged is asked about players alone and everyone
        // else counts as free.
        return entity_->kind == match::EntityKind::Player && match::IsPlayerEngaged(entity_);
    }
    // Hands out the entity's own flag word, so a caller's write takes effect on the field at once.
    [[nodiscard]] uint32_t& EntityFlags() override { return entity_->flags; }

private:
    match::FieldEntity* entity_ = nullptr;
};

struct MatchMembers {
    // Fixed storage: a member's address stays the same for the life of the program, so slots can
    // keep raw pointers to it and AsMatchMember can use the address as identity.
    std::array<MatchActorMember, kMatchMembers> members;
    /// The roles of each scene read so far, by row and scene; they stay while the rows stay loaded.
    std::map<std::pair<uint8_t, int32_t>, std::vector<match::SceneEntryView>> entries;
    // Called anew at each start of the celebrations rather than once at binding, so the file may
    // differ from match to match.
    core::ResFileT* (*dataFile)() = nullptr;
    bool ownArena = false;
    /// Whether the celebrations of the match that runs made the arena, which their stop then frees.
    bool arenaMade = false;
    std::string fault;
};
MatchMembers matchMembers;

/// The script and work record by which the match runs the person's commands.
std::optional<match::AssignEntity> ScriptEntityOf(match::FieldEntity& entity)
{
    // A staff entity gets its script entity from the character that owns it, so the roster is
    // searched for the character whose entity lies at this very address. No roster, or no such
    // character, means that he cannot be cast.
    if (entity.kind == match::EntityKind::Staff) {
        const match::StaffRoster* roster = match::GetStaffRoster();
        if (roster == nullptr)
            return std::nullopt;
        for (int32_t i = 0; i < roster->Total(); ++i)
            if (match::StaffCharacter* character = roster->MemberAt(i).first;
                character != nullptr && &character->Entity() == &entity)
                return character->ScriptEntity();
        return std::nullopt;
    }
    match::AssignmentCommand* script = entity.Script();
    if (script == nullptr)
        return std::nullopt;
    return match::AssignEntity{script, entity.team, entity.index, &entity};
}

// Tells the match's own members from other ActorMembers by comparing addresses, without a cast.
// Null and foreign members match no element and give null.
const MatchActorMember* AsMatchMember(const ActorMember* member)
{
    for (const MatchActorMember& own : matchMembers.members)
        if (&own == member)
            return &own;
    return nullptr;
}

uint8_t StartPooled(const match::SceneRequest& request)
{
    // MatchSceneRequestApply sets just the fields that a SceneRequest carries and compares the
    // members with those already there, so it needs an initialised request to work on.
    ActorRequest slot = ActorRequestInit();
    MatchSceneRequestApply(request, slot);
    return ActorSlotStartPooled(slot);
}

uint8_t StartInBuffer(const match::SceneRequest& request, std::span<std::byte> buffer)
{
    ActorRequest slot = ActorRequestInit();
    MatchSceneRequestApply(request, slot);
    // The caller provides the storage here, where StartPooled passes none; its size is narrowed to
    // 32 bits.
    return ActorSlotStart(slot, buffer.data(), static_cast<uint32_t>(buffer.size()));
}

/// The person takes the first place of the slot's cast that nobody holds yet.
void HandToSlot(uint8_t index, uint32_t person)
{
    ActorSlotRecord* slot = ActorSlotGet(index);
    ActorMember* member = MatchMemberOf(person);
    if (slot == nullptr || member == nullptr)
        return;
    // The whole cast is searched for the person before a free place is sought. With a cast of
    // {empty, A}, handing over A in a single pass would fill the first place and cast him twice.
    for (ActorMember*& place : slot->request.members)
        if (place == member)
            return;
    // When every place is held, the person is left out without notice to the caller.
    for (ActorMember*& place : slot->request.members)
        if (place == nullptr) {
            place = member;
            return;
        }
}

void PlaceSlot(uint8_t index, const match::SceneOrigin& origin)
{
    ActorSlotRecord* slot = ActorSlotGet(index);
    if (slot == nullptr)
        return;
    // The match gives a spot on the ground, so the height is set to 0. The mark in originGiven is
    // set along with it to tell that the request carries an origin.
    slot->request.origin = {{origin.x, origin.y, 0.0f}, origin.heading};
    slot->request.originGiven = 1;
}

match::SceneSlotView ViewOf(uint8_t index)
{
    // A slot without a record gives a default view, so callers tell the two cases apart by inUse.
    // The lead is whoever holds the first place, and reads as kNoEntity while that place is empty.
    const ActorSlotRecord* slot = ActorSlotGet(index);
    if (slot == nullptr)
        return {};
    return {.inUse = true,
            .scene = slot->request.scene,
            .resourceRow = static_cast<uint8_t>(slot->request.row),
            .lead = MatchMemberHandle(slot->request.members[0]),
            .state = static_cast<uint8_t>(slot->stage),
            .bankReady = ActorSlotBankReady(index),
            .animSpan = ActorSlotAnimSpan(index),
            .flags = slot->request.flags};
}

// Adds to the flags that are set already, unlike ScriptedSetFlags: with flags 1 in the slot,
// passing 2 gives 3 here and 2 there.
void SetFlags(uint8_t index, uint32_t flags)
{
    if (ActorSlotRecord* slot = ActorSlotGet(index))
        slot->request.flags |= flags;
}

uint32_t ArenaAllocations()
{
    return ActorPoolAllocationCount();
}

bool CastInOtherSlot(uint32_t person, uint8_t slot)
{
    for (uint8_t other = 0; other < ActorSlotCount(); ++other) {
        // The slot asked about is skipped, so a person is not reported for his own scene. Empty
        // places are passed over before the handles are compared, because MatchMemberHandle turns
        // null into kNoEntity and an empty place would then match that value.
        const ActorSlotRecord* record = other != slot ? ActorSlotGet(other) : nullptr;
        if (record != nullptr && std::ranges::any_of(record->request.members, [person](const ActorMember* member) {
                return member != nullptr && MatchMemberHandle(member) == person;
            }))
            return true;
    }
    return false;
}

/// A match's scene reads its animation at once: were the frame at which it may begin left to the file system's
/// timing, one seed would play more than one match.
uint32_t MatchBankRequest(uint32_t item, std::byte*, uint32_t)
{
    const uint32_t slot = anim::AnimBankLoadDynamic(static_cast<int32_t>(item), nullptr);
    // The two layers mark failure with different constants, so the bank loader's value is
    // translated into the one that the slots expect.
    return slot == anim::kNoDynamicSlot ? kNoAnimBank : slot;
}

// ---- The slots as the match's scripted animation plays them.

/// The loop marker of a clip's script.
constexpr int32_t kClipLoopEvent = 7;

// The sign is tested before the cast: a scene of -1 would otherwise become index 4294967295. Null
// therefore covers both a slot without a scene and a scene that the row does not have.
const ActorSceneInfo* SceneOfSlot(const ActorSlotRecord& slot)
{
    return slot.request.scene >= 0
               ? ActorResourceScene(static_cast<uint32_t>(slot.request.scene), static_cast<uint8_t>(slot.request.row))
               : nullptr;
}

// The prop belongs to the scene, not to the person's own entry: if the first entry has the prop
// and the person fills the second place, the answer is still true.
bool CastWithProp(uint32_t person, uint32_t prop)
{
    for (uint8_t index = 0; index < ActorSlotCount(); ++index) {
        const ActorSlotRecord* record = ActorSlotGet(index);
        const ActorSceneInfo* scene = record != nullptr ? SceneOfSlot(*record) : nullptr;
        if (scene == nullptr ||
            std::ranges::none_of(scene->entries, [prop](const ActorSceneEntry& entry) { return entry.prop == prop; }))
            continue;
        if (std::ranges::any_of(record->request.members, [person](const ActorMember* member) {
                return member != nullptr && MatchMemberHandle(member) == person;
            }))
            return true;
    }
    return false;
}

/// The script of the entry's clip in the bank that the slot loaded for its scene; null when the bank or the clip is
/// missing.
const anim::AnimScript* EntryScript(const ActorSlotRecord& slot, const ActorSceneEntry& entry, uint32_t* bankSlot,
                                    uint16_t* bankEntry)
{
    // The bank number in the request can carry a marker bit beside the index, which has to be
    // cleared before the bank table is asked.
    const uint32_t bankIndex = slot.request.bank & ~kStreamedBankBit;
    const anim::AnimBank* bank = anim::AnimBankAt(bankIndex);
    if (bank == nullptr)
        return nullptr;
    // The row is checked for a negative value before it is cast to an unsigned index, and for an
    // empty source list before the first source is read. That first source decides which script
    // the clip plays.
    const int32_t row = anim::AnimBankRowOf(*bank, entry.animation);
    if (row < 0 || static_cast<size_t>(row) >= bank->rows.size() ||
        bank->rows[static_cast<size_t>(row)].sources.empty())
        return nullptr;
    const uint16_t script = bank->rows[static_cast<size_t>(row)].sources[0].entry;
    // The outputs are written before the script itself is looked up and stay untouched on the
    // earlier returns, so callers must go by the returned pointer and not by the outputs.
    if (bankSlot != nullptr)
        *bankSlot = bankIndex;
    if (bankEntry != nullptr)
        *bankEntry = script;
    return anim::AnimBankScript(*bank, script);
}

// Nothing at all means that there is no slot, while a view with no entries means a slot whose
// scene cannot be found. Its row, flags and end pose are still filled in then.
std::optional<match::ScriptedSlotView> ScriptedViewOf(uint8_t index)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    if (slot == nullptr)
        return std::nullopt;
    const ActorSceneInfo* scene = SceneOfSlot(*slot);
    match::ScriptedSlotView view{.resourceRow = static_cast<uint8_t>(slot->request.row),
                                 .flags = slot->request.flags,
                                 // The members' scene command reads the second situation code as the pose in
                                 // which a player ends the scene.
                                 .endPose = slot->request.situation2,
                                 // Every slot keeps its members' prop flags.
                                 .propTable = true};
    if (scene == nullptr)
        return view;
    view.sceneFlags = scene->flags;
    // The smallest of three limits: the entries stored, the member count the scene states, and the
    // places in a cast. Five stored entries with a member count of 3 give 3, provided that a cast
    // has at least three places.
    view.entries = static_cast<uint8_t>(std::min({scene->entries.size(), size_t{scene->members}, kActorMembers}));
    // One looping clip is enough to mark the scene, so the search ends at the first. The cursor is
    // made anew for each clip so that no position carries over from the script before; a clip
    // whose bank is missing counts as not looping.
    for (size_t i = 0; i < view.entries && !view.loopingClip; ++i) {
        anim::AnimCursor cursor{};
        const anim::AnimScript* script = EntryScript(*slot, scene->entries[i], nullptr, nullptr);
        view.loopingClip = script != nullptr && anim::AnimEventSeek(cursor, script, kClipLoopEvent);
    }
    return view;
}

std::optional<match::ScriptedSlotEntry> ScriptedEntryOf(uint8_t index, uint8_t entry, const match::FieldEntity*)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    const ActorSceneInfo* scene = slot != nullptr ? SceneOfSlot(*slot) : nullptr;
    // The limit is the stored entries and the cast size, without the scene's own member count that
    // ScriptedViewOf also applies. An entry can thus be read here although the view does not count
    // it.
    if (scene == nullptr || entry >= std::min(scene->entries.size(), kActorMembers))
        return std::nullopt;
    const ActorSceneEntry& own = scene->entries[entry];
    // The scene's clips are the people's, played on every kind of person alike: the person's length is the clip's.
    // A scene file keeps no timed prop keys, so a prop is never in hand (its window stays empty).
    match::ScriptedSlotEntry view{.prop = own.prop};
    // Without a loaded bank or clip the entry is still returned, with its length left at the
    // default.
    if (const anim::AnimScript* script = EntryScript(*slot, own, nullptr, nullptr))
        view.ticks = anim::AnimScriptDuration(script);
    return view;
}

bool ScriptedFindProp(uint8_t index, uint32_t prop)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    const ActorSceneInfo* scene = slot != nullptr ? SceneOfSlot(*slot) : nullptr;
    // Looks through every stored entry, including those beyond the places of a cast.
    return scene != nullptr &&
           std::ranges::any_of(scene->entries, [prop](const ActorSceneEntry& entry) { return entry.prop == prop; });
}

// Replaces the whole flag word, so a caller who wants to keep flags must pass them along; SetFlags
// is the one that adds.
void ScriptedSetFlags(uint8_t index, uint32_t flags)
{
    if (ActorSlotRecord* slot = ActorSlotGet(index))
        slot->request.flags = flags;
}

match::FieldEntity* ScriptedActor(uint8_t index, uint8_t entry)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    if (slot == nullptr || entry >= kActorMembers)
        return nullptr;
    // A place held by a member from outside the match gives null just as an empty place does.
    const MatchActorMember* member = AsMatchMember(slot->request.members[entry]);
    return member != nullptr ? member->Entity() : nullptr;
}

// A missing slot or an entry out of range reads as 0, the same as a member whose flag is 0.
uint32_t ScriptedHolding(uint8_t index, uint8_t entry)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    return slot != nullptr && entry < kActorMembers ? slot->memberPropFlags[entry] : 0;
}

void ScriptedSetHolding(uint8_t index, uint8_t entry, uint32_t flag)
{
    if (ActorSlotRecord* slot = ActorSlotGet(index); slot != nullptr && entry < kActorMembers)
        slot->memberPropFlags[entry] = flag;
}

// The kept prop lives in the slot's request, whereas the holding flag of ScriptedHolding lives in
// the slot record itself. The two are stored and changed independently.
uint32_t ScriptedKeptProp(uint8_t index, uint8_t entry)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    return slot != nullptr && entry < kActorMembers ? slot->request.memberProps[entry] : 0;
}

void ScriptedKeepProp(uint8_t index, uint8_t entry, uint32_t prop)
{
    if (ActorSlotRecord* slot = ActorSlotGet(index); slot != nullptr && entry < kActorMembers)
        slot->request.memberProps[entry] = prop;
}

/// The member's clip starts on his track as the scene's event, on the side the entry names and enabled when it
/// starts so.
bool ScriptedTrackStart(uint8_t index, uint8_t entry, match::FieldEntity& person, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks)
{
    const ActorSlotRecord* slot = ActorSlotGet(index);
    const ActorSceneInfo* scene = slot != nullptr ? SceneOfSlot(*slot) : nullptr;
    if (scene == nullptr || entry >= std::min(scene->entries.size(), kActorMembers))
        return false;
    const ActorSceneEntry& own = scene->entries[entry];
    uint32_t bankSlot = 0;
    uint16_t bankEntry = 0;
    // Also fetches where the clip lies, since a track is started by bank slot and entry and not by
    // the script pointer. Leaving here on null means that no track has been touched yet.
    if (EntryScript(*slot, own, &bankSlot, &bankEntry) == nullptr)
        return false;
    // The clip is tagged with kSceneTrackAnim, the tag by which StopSceneTracks later counts and
    // frees the scene's tracks.
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(bankSlot),
                                               static_cast<int16_t>(bankEntry), 1.0f, match::kSceneTrackAnim, &person);
    if (track < 0 || static_cast<size_t>(track) >= tracks.size())
        return false;
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    // The anchor can be set only now, as the track's index is known once it has started. The flags
    // are added with OR to keep those that the start has set.
    started.flags |= own.oppositeSide ? anim::kTrackAnchorB : anim::kTrackAnchorA;
    if (own.startEnabled)
        started.flags |= anim::kTrackMirrored;
    return true;
}

match::ScriptedSlotHooks MatchScriptedSlotHooks()
{
    return {.actorSlotGet = ScriptedViewOf,
            .entry = ScriptedEntryOf,
            .actorSlotFindProp = ScriptedFindProp,
            .setFlags = ScriptedSetFlags,
            .actor = ScriptedActor,
            .holding = ScriptedHolding,
            .setHolding = ScriptedSetHolding,
            .keptProp = ScriptedKeptProp,
            .keepProp = ScriptedKeepProp,
            .trackStart = ScriptedTrackStart};
}

}  // namespace

// Resolves the handle to an entity, the entity to its scene key, and the key to a place in the
// member array, so the same key gives the same pointer each time. Binding comes last: when a step
// fails, the member keeps its former binding.
ActorMember* MatchMemberOf(uint32_t handle)
{
    match::FieldEntity* entity = match::EntityFromHandle(handle);
    if (entity == nullptr)
        return nullptr;
    const int32_t key = match::SceneIndexOf(*entity);
    if (key < 0 || static_cast<size_t>(key) >= kMatchMembers)
        return nullptr;
    const std::optional<match::AssignEntity> assign = ScriptEntityOf(*entity);
    if (!assign)
        return nullptr;
    MatchActorMember& member = matchMembers.members[static_cast<size_t>(key)];
    member.Bind(*entity, *assign);
    return &member;
}

uint32_t MatchMemberHandle(const ActorMember* member)
{
    const MatchActorMember* own = AsMatchMember(member);
    // The handle is read through the current binding, so a member that has not been bound yet
    // gives kNoEntity instead of a null access.
    return own != nullptr && own->Entity() != nullptr ? own->Entity()->Handle() : match::kNoEntity;
}

match::SceneRequest MatchSceneRequestOf(const ActorRequest& request, uint8_t slot)
{
    match::SceneRequest scene;
    scene.slot = slot;
    scene.scene = request.scene;
    scene.resourceRow = static_cast<uint8_t>(request.row);
    scene.flags = request.flags;
    scene.situation = request.situation;
    scene.situation2 = request.situation2;
    scene.castingGroup = request.kind;
    scene.partnerRole = request.partnerRole;
    scene.clipGroup = request.clipGroup;
    scene.clipIndex = request.clipIndex;
    // Empty places and members from outside the match both become kNoEntity.
    // MatchSceneRequestApply relies on the same conversion to see which places have changed.
    for (size_t i = 0; i < kActorMembers; ++i)
        scene.members[i] = MatchMemberHandle(request.members[i]);
    return scene;
}

// Fields not named here keep the values that the target already had. In the cast, a place that
// goes from A to kNoEntity is emptied, one that goes from A to B takes B's member, and a handle
// that MatchMemberOf cannot resolve empties the place as well.
void MatchSceneRequestApply(const match::SceneRequest& from, ActorRequest& to)
{
    to.scene = from.scene;
    to.row = from.resourceRow;
    to.flags = from.flags;
    to.situation = from.situation;
    to.situation2 = from.situation2;
    to.kind = from.castingGroup;
    to.partnerRole = from.partnerRole;
    to.clipGroup = from.clipGroup;
    to.clipIndex = from.clipIndex;
    to.option = from.options[2];
    // Only the places that the match changed are taken: a member who stands for nobody on the field keeps his place.
    for (size_t i = 0; i < kActorMembers; ++i)
        if (from.members[i] != MatchMemberHandle(to.members[i]))
            to.members[i] = from.members[i] != match::kNoEntity ? MatchMemberOf(from.members[i]) : nullptr;
}

std::span<const match::SceneEntryView> MatchSceneEntries(int32_t scene, uint8_t row)
{
    if (scene < 0)
        return {};
    // The resource is asked before the cache, so a scene that its row no longer provides gives an
    // empty result even if its entries were read earlier.
    const ActorSceneInfo* info = ActorResourceScene(static_cast<uint32_t>(scene), row);
    if (info == nullptr)
        return {};
    const auto key = std::pair{row, scene};
    if (const auto known = matchMembers.entries.find(key); known != matchMembers.entries.end())
        return known->second;
    std::vector<match::SceneEntryView> views;
    // Entries beyond the places of a cast are left out, so the result has at most kActorMembers
    // elements.
    const size_t count = std::min(info->entries.size(), kActorMembers);
    for (size_t i = 0; i < count; ++i) {
        const ActorSceneEntry& entry = info->entries[i];
        // The stored offsets are y, z, x; casting adds the first two to the lead's spot.
        views.push_back({.role = entry.role,
                         .offsetY = entry.offset[1],
                         .offsetZ = entry.offset[2],
                         .ball = entry.prop == static_cast<uint32_t>("BALL"_cc),
                         .oppositeSide = entry.oppositeSide});
    }
    // The returned span points into the cached vector. Adding further scenes leaves it valid,
    // because a std::map does not move its elements, but MatchScenesReset ends its life.
    return matchMembers.entries.emplace(key, std::move(views)).first->second;
}

match::SceneHooks MatchSceneHooks()
{
    return {.actorSlotRelease = ActorSlotRelease,
            .actorSlotStartPooled = StartPooled,
            .actorSlotStartInBuffer = StartInBuffer,
            .actorSlotHand = HandToSlot,
            .actorSlotPlace = PlaceSlot,
            .actorSlotStep = ActorSlotStep,
            .actorSlotView = ViewOf,
            .actorSlotSetFlags = SetFlags,
            .sceneEntries = MatchSceneEntries,
            .arenaAllocations = ArenaAllocations,
            .poolHasRoom = [] { return ActorPoolHasRoom(std::nullopt); },
            .actorSlotsReleaseAll = ActorSlotsReleaseAll,
            .actorResourceLoad = ActorResourceLoad,
            .actorResourceRelease = ActorResourceRelease,
            .castInOtherSlot = CastInOtherSlot,
            .castWithProp = CastWithProp};
}

void MatchScenesReset()
{
    // Spans that MatchSceneEntries returned before this point dangle afterwards and must not be
    // kept from one match to the next.
    matchMembers.entries.clear();
}

// Stores the two settings and registers the callbacks, while the slots themselves are set up when
// the celebrations start. The callbacks capture nothing and read the settings from matchMembers,
// so a later call to this function changes what the next start uses.
void MatchScenesBind(core::ResFileT* (*dataFile)(), bool ownArena)
{
    matchMembers.dataFile = dataFile;
    matchMembers.ownArena = ownArena;
    match::SetCelebrationHooks(
        {.actorSlotsStart =
             [] {
                 MatchScenesReset();
                 matchMembers.fault.clear();
                 core::ResFileT* file = matchMembers.dataFile != nullptr ? matchMembers.dataFile() : nullptr;
                 // The general message is used when the preload fails without giving its own
                 // reason. The start goes on after a failure, so the bank and the hooks are
                 // installed in either case and the fault is left for MatchScenesFault to report.
                 if (!ActorSlotsInit(file, true, &matchMembers.fault) && matchMembers.fault.empty())
                     matchMembers.fault = "the scene event table could not be read";
                 // An arena that is ready already is used as it stands and not marked as made
                 // here, which leaves its release to whoever made it.
                 if (matchMembers.ownArena && !ActorPoolReady()) {
                     ActorPoolInit();
                     matchMembers.arenaMade = true;
                 }
                 ActorSlotsSetBank({.request = MatchBankRequest});
                 match::SetSceneHooks(MatchSceneHooks());
                 match::ScriptedAnimSetSlotHooks(MatchScriptedSlotHooks());
             },
         .actorSlotsRelease =
             [] {
                 // Both hook tables are taken away first, so the match can no longer reach the
                 // slots through them while the arena and the slots are being torn down.
                 match::ScriptedAnimSetSlotHooks({});
                 match::SetSceneHooks({});
                 ActorSlotsSetBank({});
                 // Reads the mark and clears it in one step, so a second stop without a start in
                 // between does not free the arena again.
                 if (std::exchange(matchMembers.arenaMade, false))
                     ActorPoolFreeAll();
                 ActorSlotsShutdown(true);
             }});
}

// Refers to the stored text itself, which the next start of the celebrations clears; a caller who
// needs it longer must copy it.
const std::string& MatchScenesFault()
{
    return matchMembers.fault;
}

}  // namespace office
