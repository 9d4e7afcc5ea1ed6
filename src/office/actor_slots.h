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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

inline constexpr uint8_t kActorRowCount = 14;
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
};
/// Null members take the game's own.
void ActorSlotsSetBank(const AnimBankServices& bank);

/// Counts a user; the first one's data file is kept and every slot starts free.
void ActorSlotsInit(core::ResFileT* dataFile);
/// Drops a user; the last one releases every slot and forgets the data file.
void ActorSlotsShutdown();
[[nodiscard]] core::ResFileT* ActorSlotsDataFile();

/// Loads the row's scene file on its first use, and counts every use. False, and nothing counted, when the row is
/// unknown, there is no data file or the scene file is missing or refused.
bool ActorResourceLoad(uint8_t row);
/// Uncounts a use; the last one releases the scene file. Nothing for a row that is not loaded.
void ActorResourceRelease(uint8_t row);
[[nodiscard]] bool ActorResourceIsLoaded(uint8_t row);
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
/// Takes the lowest free slot for a scene of a loaded row and asks the bank for the scene's animation; the slot,
/// or kNoActorSlotIndex (nothing kept) when no slot is free, the scene is unknown or the bank cannot take it.
[[nodiscard]] uint8_t ActorSlotStart(uint32_t scene, uint8_t row);
[[nodiscard]] bool ActorSlotInUse(uint8_t slot);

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
[[nodiscard]] uint8_t ActorSlotStartPooled(uint32_t scene, uint8_t row);
/// The bank handle of a slot in use.
[[nodiscard]] std::optional<uint32_t> ActorSlotBank(uint8_t slot);
/// Ends the slot's scene, gives its animation back and frees it; nothing for a free slot or one out of range.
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
