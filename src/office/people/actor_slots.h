// The actor slots and the actor-resource rows from which their scenes come. A slot plays one scripted scene of the
// 3D people of the office, the front end or a match; a row is one loaded scene file of a fixed kind (the match's
// celebrations, the office's people, ...), shared by count between its users. While the match's group of modules
// runs there are 16 slots, otherwise 32. A free slot has no scene. The data file from which scene files and their
// animation items are read is the one that the first user of the slots gave. While a state group of the match is
// attached, the slot table is its block 'anms', so that a saved and restored match brings every scene back with it.
//
// A scene file, as stored: a 32-bit scene count, then one 32-bit offset for each scene from the start of the file.
// A scene's record (20 bytes): its animation item number (16-bit, counted from the row's animation base), its member
// count (16-bit), its flags (32-bit), the count of its effect descriptors (16-bit, then 16 spare bits), their offset
// (32-bit) and the offset of its member entries (32-bit). A member entry (32 bytes): role code (32-bit), animation
// number (16-bit), start enabled and opposite side (a byte each), prop code (32-bit), facing in radians, offset y,
// z and x (floats), model id (16-bit) and 16 spare bits. An effect descriptor (20 bytes): 16 spare bits, enabled
// (16-bit), the first coordinate (float), 32 spare bits, the second coordinate (float) and the offset of its placement;
// a placement (20 bytes): kind, type and three angles in thousandths of a degree (32-bit each). Numbers are
// little-endian; offsets count from the start of the file. A file whose counts or offsets reach past its end is
// refused.
#pragma once

#include "core/resource/resource_file.h"
#include "match/assign/commands/assign_script.h"
#include "office/people/actor_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace office {

/// One effect descriptor of a scene: kind 0 places a scene object of its type (type 7 marks the scene's origin),
/// kind 2 starts a particle effect of its type.
struct ActorEffectDescriptor {
    bool enabled = false;
    float first = 0.0f;
    float second = 0.0f;
    int32_t kind = 0;
    int32_t type = 0;
    std::array<int32_t, 3> angles{};
};

/// One member of a scene; entry 0 is the lead.
struct ActorSceneEntry {
    uint32_t role = 0;  ///< a four-character code, or 0 to 19 for the numbered roles
    uint16_t animation = 0;
    bool startEnabled = false;
    bool oppositeSide = false;
    uint32_t prop = 0;              ///< 'BALL', 'HELM', ... or 0 for none
    float facing = 0.0f;            ///< radians, from the scene's angle
    std::array<float, 3> offset{};  ///< x, y, z from the lead, before the scene's turn
    uint16_t model = 0;
};

struct ActorSceneInfo {
    uint16_t animation = 0;
    uint16_t members = 0;
    uint32_t flags = 0;
    std::vector<ActorEffectDescriptor> effects;
    std::vector<ActorSceneEntry> entries;
};

/// Where a scene stands: its origin in field coordinates and its angle (a binary angle).
struct ActorOrigin {
    std::array<float, 3> position{};
    int32_t angle = 0;
};
struct ActorSpot {
    std::array<float, 3> position{};
    int32_t facing = 0;
};

inline constexpr uint8_t kActorSceneObjectRoom = 5;
inline constexpr uint8_t kActorSceneEffectRoom = 7;

/// The scene objects and particle effects that a slot's scene places: each list names descriptors by their index
/// in the scene, with their types.
struct ActorSceneLists {
    uint8_t objectCount = 0;
    std::array<uint8_t, kActorSceneObjectRoom> objectDescriptors{};
    std::array<uint8_t, kActorSceneObjectRoom> objectTypes{};
    uint8_t effectCount = 0;
    std::array<uint8_t, kActorSceneEffectRoom> effectDescriptors{};
    std::array<uint8_t, kActorSceneEffectRoom> effectTypes{};
    std::array<uint8_t, 2> spare{};  ///< keeps the record free of unnamed padding
};

inline constexpr uint8_t kNoActorRow = 255;
inline constexpr uint8_t kNoActorSlotIndex = 255;
inline constexpr uint8_t kMatchActorSlots = 16;
inline constexpr uint8_t kActorSlotCapacity = 32;
/// The bank's answer when it cannot take an item.
inline constexpr uint32_t kNoAnimBank = 0xFFFF;
/// Set in a slot's bank handle: the bank streams the item.
inline constexpr uint32_t kStreamedBankBit = 0x80000000u;

/// What the slots need of the animation banks; the game's banks are the default.
struct AnimBankServices {
    /// Asks the bank for a data-file item, to be read into the buffer when one is given (else into the bank's own
    /// memory); the bank's index, or kNoAnimBank.
    uint32_t (*request)(uint32_t item, std::byte* buffer, uint32_t size) = nullptr;
    /// Gives the bank's item back.
    void (*release)(uint32_t bank) = nullptr;
    /// Whether the data-file item is among the animation items that the banks hold.
    bool (*inUse)(uint32_t item) = nullptr;
    /// Whether the bank has its item loaded and can be played from.
    bool (*ready)(uint32_t bank) = nullptr;
};
[[nodiscard]] AnimBankServices ActorSlotsBank();
/// Null members take the game's own.
void ActorSlotsSetBank(const AnimBankServices& bank);

/// Counts a user; the first one's data file is kept and every slot starts free. With `preload` (a match's
/// celebrations) the scene event table is read from the kept data file, the match's rows are loaded and the scene
/// history is cleared; false, with the reason in `fault`, when the table is missing or damaged (the rows are loaded
/// all the same, and no scene is chosen).
bool ActorSlotsInit(core::ResFileT* dataFile, bool preload = false, std::string* fault = nullptr);
/// Drops a user; the last one releases every slot and forgets the data file, and with `unload` gives back the
/// scene event table and the preloaded rows.
void ActorSlotsShutdown(bool unload = false);
[[nodiscard]] core::ResFileT* ActorSlotsDataFile();

/// Loads the row's scene file on its first use, and counts every use. False, and nothing counted, when the row is
/// unknown, there is no data file or the scene file is missing or refused.
bool ActorResourceLoad(uint8_t row);
/// Uncounts a use; the last one releases the scene file. Nothing for a row that is not loaded.
void ActorResourceRelease(uint8_t row);
[[nodiscard]] bool ActorResourceIsLoaded(uint8_t row);
/// The match's preloaded rows, 3, 4, 0, 6 and 1 in that order: each loaded (and counted) once more, or released.
void ActorScenePreload();
void ActorSceneUnload();
/// The scenes of a loaded row; 0 for a row that is not.
[[nodiscard]] uint32_t ActorResourceItemCount(uint8_t row);
/// The data-file item of the scene's animation bank: its animation item number plus the row's base. None for a
/// scene that the loaded row does not have.
[[nodiscard]] std::optional<uint32_t> ActorResourceItemId(uint32_t scene, uint8_t row);
[[nodiscard]] uint32_t ActorResourceBase(uint8_t row);
/// Whether the scene's animation item is held by the animation banks already, as another person's scene holds it;
/// false for a scene that the loaded row does not have.
[[nodiscard]] bool ActorResourceItemInUse(uint32_t scene, uint8_t row);
/// The byte that a row gives to the scene command of each member: 1 for the office's people.
[[nodiscard]] uint8_t ActorResourceOfficeFlag(uint8_t row);
/// The scene kind's row: kind 0 takes 3, kind 1 takes 4, others none.
[[nodiscard]] uint8_t ActorKindToRow(int32_t kind);

/// 16 while the match's group of modules runs, else 32.
[[nodiscard]] uint8_t ActorSlotCount();

inline constexpr size_t kActorMembers = 24;
/// The kinds of people that scenes cast, and the scene command of each kind's script.
enum class ActorMemberKind : uint8_t { Player = 0, Official = 1, Staff = 2 };
inline constexpr uint8_t kPlayerSceneCommand = 50;
inline constexpr uint8_t kOfficialSceneCommand = 17;
inline constexpr uint8_t kStaffSceneCommand = 3;
/// Entity flags that scenes set and read: in a scene that marks its people, holding the scene's ball outside a
/// match, and a flag that a player loses when he takes his scene command.
inline constexpr uint32_t kInSceneFlag = 0x2000;
inline constexpr uint32_t kHoldsSceneBall = 0x40000;
inline constexpr uint32_t kSceneClearedFlag = 0x08000000;
/// The animation event of a scene's tracks, by which they are stopped.
inline constexpr uint8_t kSceneTrackEvent = 10;

/// A member's scene animation as it is started: the bank that holds it, the member's model, the entry's animation,
/// the side bit of its track and whether the track starts enabled.
struct ActorTrack {
    uint32_t bank = 0;
    uint16_t model = 0;
    uint16_t animation = 0;
    bool oppositeSide = false;
    bool enabled = false;
    uint8_t event = kSceneTrackEvent;
};

/// A person who can be cast in a scene: a player, an official or a staff character of the scene that shows him.
/// His script runs the scene command while he plays his part.
class ActorMember : public match::AssignEntity {
public:
    ActorMember() { script = commands_.data(); }
    virtual ~ActorMember() = default;
    ActorMember(const ActorMember&) = delete;
    ActorMember& operator=(const ActorMember&) = delete;

    [[nodiscard]] virtual ActorMemberKind Kind() const = 0;
    /// Where he stands and faces.
    [[nodiscard]] virtual ActorSpot Spot() const = 0;
    /// Stands him at the spot, his body and his model turned to its facing.
    virtual void Place(const ActorSpot& spot) = 0;
    /// Starts his scene animation; its length in ticks, or none when his bank has no such animation.
    virtual std::optional<float> StartSceneTrack(const ActorTrack& track) = 0;
    /// Stops the scene's tracks; with `settle`, his pose settles from them.
    virtual void StopSceneTracks(bool settle) = 0;
    /// End frame less start frame of the scene animation that he plays; 0 when none.
    [[nodiscard]] virtual uint32_t SceneTrackSpan() const = 0;
    /// The animation that he plays while nothing else is asked of him.
    virtual void PlayIdle() = 0;
    [[nodiscard]] virtual uint16_t ModelId() const { return 0; }
    /// Whether he answers to a scene entry's role code (0 answers to everyone).
    [[nodiscard]] virtual bool PassesRole(uint32_t role) const { return role == 0; }
    /// A player locked with another cannot be cast until he is free.
    [[nodiscard]] virtual bool Engaged() const { return false; }

    [[nodiscard]] match::AssignKind ScriptKind() const;
    [[nodiscard]] uint8_t SceneCommand() const;
    [[nodiscard]] uint8_t HeadCommand() const { return script[0].Opcode() & match::kAssignOpcodeMask; }
    [[nodiscard]] const match::AssignmentCommand& Head() const { return script[0]; }
    /// The flags that a scene sets on the person (kInSceneFlag, kSceneClearedFlag): his own record's when he has
    /// one, else `flags`.
    [[nodiscard]] virtual uint32_t& EntityFlags() { return flags; }

    uint32_t flags = 0;
    /// The scene command's work: the ticks played and the animation's length, the slot and entry it plays, and
    /// whether it holds the last frame.
    float sceneElapsed = 0.0f;
    float sceneDuration = 0.0f;
    uint8_t sceneSlot = kNoActorSlotIndex;
    uint8_t sceneEntry = 0;
    uint8_t sceneHold = 0;

private:
    std::array<match::AssignmentCommand, match::kPlayerScriptSlots> commands_{};
};

/// Request flags.
inline constexpr uint32_t kActorWideCasting = 0x1;
inline constexpr uint32_t kActorInvertPropKeys = 0x2;
inline constexpr uint32_t kActorMovesMembers = 0x4;
inline constexpr uint32_t kActorPooled = 0x8;
inline constexpr uint32_t kActorMemberAskedEnd = 0x10;
inline constexpr uint32_t kActorEndBeforeStart = 0x20;
inline constexpr uint32_t kActorBallCarrier = 0x40;
inline constexpr uint32_t kActorNotReady = 0x100;
inline constexpr uint32_t kActorCelebration = 0x200;
inline constexpr uint32_t kActorHold = 0x400;
inline constexpr uint32_t kActorInjuredCast = 0x800;
inline constexpr uint32_t kActorWaitForPostPlay = 0x1000;
inline constexpr uint32_t kActorPreferredRow = 0x2000;
/// Scene flags: the front end mirrors the angle for a lead at negative x or y; members keep their last pose; the
/// members carry kInSceneFlag and prop spots are not lifted.
inline constexpr uint32_t kSceneMirrorX = 0x1;
inline constexpr uint32_t kSceneMirrorY = 0x2;
inline constexpr uint32_t kSceneKeepsPose = 0x40;
inline constexpr uint32_t kSceneMarksMembers = 0x400;
inline constexpr uint8_t kDefaultCastingKind = 6;

/// What a caller asks a slot to play: the scene of a row, its cast (member 0 is the lead; empty places are cast
/// from the people at hand), their props, the scene camera and origin. Made with ActorRequestInit.
struct ActorRequest {
    std::array<ActorMember*, kActorMembers> members{};
    std::array<uint32_t, kActorMembers> memberProps{};
    int32_t scene = -1;
    int32_t row = kNoActorRow;
    uint32_t flags = 0;
    int32_t option = 0;  ///< the caller's value, not read by the slots
    ActorOrigin origin;
    uint32_t bank = 0;
    uint32_t partnerRole = 0;
    int16_t clipGroup = -1;
    int16_t clipIndex = -1;
    uint8_t sceneCamera = 0;
    uint8_t originGiven = 0;
    uint8_t situation = 0;
    uint8_t situation2 = 0;
    uint8_t kind = kDefaultCastingKind;
    std::array<uint8_t, 7> spare{};  ///< keeps the record free of unnamed padding
};
[[nodiscard]] ActorRequest ActorRequestInit();

/// The sequencer's states.
enum class ActorStage : int32_t {
    Wait = 0,
    Load = 1,
    Cast = 2,
    Props = 3,
    WaitProps = 4,
    Effects = 5,
    Spawn = 6,
    Hold = 7,
    Ready = 8,
    Playing = 9,
    Done = 10,
};

/// A slot in use: its request, the props that the members' scene commands flag, what its scene places, and where
/// its sequencer stands. Plain numbers and pointers only, and no padding left unnamed, so that two copies of the
/// same slots compare and checksum alike.
struct ActorSlotRecord {
    ActorRequest request;
    std::array<uint32_t, kActorMembers> memberPropFlags{};
    ActorSceneLists lists;
    ActorStage stage = ActorStage::Done;
    uint8_t propWait = 0;
    std::array<uint8_t, 7> spare{};
};

/// Takes the lowest free slot for the request's scene of a loaded row and asks the bank for the scene's animation,
/// read into the buffer when one is given; the slot, or kNoActorSlotIndex (nothing kept) when no slot is free, the
/// scene is unknown or the bank cannot take it.
[[nodiscard]] uint8_t ActorSlotStart(const ActorRequest& request, std::byte* buffer = nullptr, uint32_t size = 0);
[[nodiscard]] bool ActorSlotInUse(uint8_t slot);
/// The slot in use; null for a free slot or one out of range.
[[nodiscard]] ActorSlotRecord* ActorSlotGet(uint8_t slot);

/// One step of the slot's sequencer: load, cast, props, effects, hold, ready, playing; false once the scene is over
/// (the caller then releases the slot).
bool ActorSlotStep(uint8_t slot);
[[nodiscard]] bool ActorSlotIsActive(uint8_t slot);
[[nodiscard]] bool ActorSlotIsHolding(uint8_t slot);
[[nodiscard]] bool ActorSlotIsDone(uint8_t slot);
[[nodiscard]] bool ActorSlotBankReady(uint8_t slot);
/// End frame less start frame of the lead's scene animation; 0 when none.
[[nodiscard]] uint32_t ActorSlotAnimSpan(uint8_t slot);
/// A member asks the scene that he plays in to end.
void ActorSlotMarkEnding(const ActorMember* member);
/// Starts the member's animation of his slot's entry, unless restarting; false when there is none.
bool ActorSlotTrackStart(ActorMember& member, bool restart);
/// The slot and entry of a member of a slot in use.
[[nodiscard]] std::optional<std::pair<uint8_t, size_t>> ActorSlotFindMember(const ActorMember* member);

/// What the slots need of the program around them; the shell binds them. Null members do nothing.
struct ActorSlotHooks {
    void (*soundEvent)(int32_t event) = nullptr;
    /// Whether the front end's group of modules runs.
    bool (*frontEnd)() = nullptr;
    /// The people at hand from which a scene's empty places are cast, outside a match.
    std::span<ActorMember* const> (*candidates)() = nullptr;
};
void ActorSlotsSetHooks(const ActorSlotHooks& hooks);
[[nodiscard]] const ActorSlotHooks& ActorSlotsHooks();

/// The arena from which the replay's scenes take their animation buffers: one fixed block, placed into by first
/// fit, each place framed by two guard words. It lives between ActorPoolInit and ActorPoolFreeAll.
inline constexpr uint32_t kActorPoolBytes = 204800;
inline constexpr uint32_t kActorPoolGuard = 0xF0F0F0F0u;
/// Makes the arena and finds the largest scene of the match's preloaded rows that are loaded now.
void ActorPoolInit();
/// Releases every slot and the arena.
void ActorPoolFreeAll();
[[nodiscard]] bool ActorPoolReady();
[[nodiscard]] uint32_t ActorPoolLargestItem();
[[nodiscard]] uint32_t ActorPoolAllocationCount();
/// The room that a scene's animation takes in the arena: its item's size rounded down to 4 bytes, and 16 more;
/// 0 for a scene that the loaded row does not have.
[[nodiscard]] uint32_t ActorPoolItemSize(uint8_t row, uint32_t scene);
/// A place of the size, guards written, kept in the next record but not yet counted; null when no place is
/// strictly larger. Before the first allocation, else at the arena's very end, else in the first gap between two.
[[nodiscard]] std::byte* ActorPoolAlloc(uint32_t size);
/// Gives back the first allocation of the slot.
void ActorPoolFree(uint8_t slot);
/// Whether a scene of the row (or, without one, the largest scene) would find a place and a free slot.
[[nodiscard]] bool ActorPoolHasRoom(std::optional<std::pair<uint32_t, uint8_t>> sceneAndRow);
/// ActorSlotStart with the animation read into a place of the arena, inside its guards; kNoActorSlotIndex, with
/// nothing kept, when the arena is not made or full, or the start fails.
[[nodiscard]] uint8_t ActorSlotStartPooled(const ActorRequest& request);
/// The bank handle of a slot in use.
[[nodiscard]] std::optional<uint32_t> ActorSlotBank(uint8_t slot);
/// Ends the slot's scene (its members stop and take up their own commands, its props, objects and effects are given
/// back), gives its animation back and frees it; nothing for a free slot or one out of range.
void ActorSlotRelease(uint8_t slot);
/// Every slot in use below the slot count, when the slots have a user.
void ActorSlotsReleaseAll();

/// A scene of a loaded row; null for one that the row does not have.
[[nodiscard]] const ActorSceneInfo* ActorResourceScene(uint32_t scene, uint8_t row);
/// Lists the enabled descriptors of the slot's scene: scene objects of types 0 to 8 but the origin's, particle
/// effects of types 0 to 5, each list up to its room, in the scene's order; any other descriptor is passed over.
/// True when anything was listed.
bool ActorSlotCollectEffects(uint8_t slot);
[[nodiscard]] std::optional<ActorSceneLists> ActorSlotLists(uint8_t slot);

/// Whether a member of the scene holds a prop that must be loaded first: a helmet, the trophy, the dryer or the
/// bucket.
[[nodiscard]] bool ActorSceneNeedsProps(const ActorSceneInfo& scene);
/// Where a member stands and faces: the lead at the origin at the scene's angle, every other member at his offset
/// turned by the angle, facing the angle plus his own facing. Angle tables must be built.
[[nodiscard]] ActorSpot ActorMemberSpot(const ActorSceneInfo& scene, size_t member, const ActorOrigin& origin);

}  // namespace office
