// The office's meeting character set: the people who can appear in the office's meeting scenes, each bound to an
// actor slot of the 3D scene, and the queue of turn requests that make characters face a target, in the order in
// which they came. There is one set, made on first use; making it loads the office people's actor-resource rows,
// and taking it down releases them and empties the queue. Main thread only.
#pragma once

#include "office/people/actor_slots.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace office {

/// A person of the office as the scene knows him: the object that stands for him, compared by identity.
using PersonObject = const void*;

inline constexpr size_t kMeetingCharacterSlots = 13;
inline constexpr size_t kTurnQueueCapacity = 13;
/// What SlotOf answers for a person that no slot holds.
inline constexpr uint8_t kNotInMeetingSet = 14;
/// The character index before anything sets it: no character.
inline constexpr int32_t kNoCharacterIndex = -1;

struct MeetingCharacter {
    PersonObject person = nullptr;  ///< none in an empty slot
    uint8_t actorSlot = kNoActorSlotIndex;
    uint8_t flag = 0;
};

struct TurnRequest {
    int32_t kind = 0;
    int32_t target = 0;
    int32_t pose = 0;
    const void* object = nullptr;
    uint8_t value = 0;
};

class MeetingCharacterSet {
public:
    [[nodiscard]] bool Contains(PersonObject person) const;
    /// Slots are searched in order; kNotInMeetingSet when none holds him. An empty slot never matches.
    [[nodiscard]] uint8_t SlotOf(PersonObject person) const;
    /// Appends the request; a request past the thirteenth is dropped, and false tells so.
    bool QueueTurn(int32_t kind, int32_t target, int32_t pose, const void* object, uint8_t value);
    void ClearTurns();
    [[nodiscard]] size_t TurnCount() const { return turnCount_; }
    /// Nothing past the count.
    [[nodiscard]] const TurnRequest* TurnAt(size_t index) const;
    /// The character index that the in-game target test reads for its meeting-character code.
    [[nodiscard]] int32_t TargetIndex() const { return targetIndex_; }
    /// Releases every animation item of the row's scenes from the actor data file, reading the row's count again
    /// after each item, since a release may unload the row.
    void ReleaseResourceRow(uint8_t row) const;
    /// Releases the items of the office people's rows, in the order in which the figures go.
    void ReleaseFigures() const;

    /// Seats the person in a slot with his figure's actor slot; false for a slot past the last.
    bool Seat(size_t slot, PersonObject person, uint8_t actorSlot, uint8_t flag);
    void ClearSeats();
    [[nodiscard]] uint8_t CharacterCount() const { return characterCount_; }
    [[nodiscard]] const MeetingCharacter& Character(size_t slot) const { return characters_.at(slot); }

private:
    std::array<MeetingCharacter, kMeetingCharacterSlots> characters_{};
    uint8_t characterCount_ = 0;
    int32_t targetIndex_ = kNoCharacterIndex;
    std::array<TurnRequest, kTurnQueueCapacity> turns_{};
    size_t turnCount_ = 0;
};

/// The one set, made on first use with the office people's actor rows loaded.
[[nodiscard]] MeetingCharacterSet& TheMeetingCharacterSet();
/// Releases the figures and their rows and forgets the set; nothing when it was never made.
void MeetingCharacterSetTakeDown();

}  // namespace office
