/*
 * Keeps who sits in the meeting slots and which turn requests wait, and owns the one shared
 * instance with the actor rows it needs. The first call of TheMeetingCharacterSet makes the set
 * and loads the rows; later calls hand back the same object. Taking it down releases the animation
 * items before the rows and ends the life of earlier references, so the next use starts with an
 * empty set.
 */
#include "office/people/meeting_character_set.h"

#include <memory>

namespace office {
namespace {

/// The office people's rows, in the order in which a new set loads them ...
constexpr std::array<uint8_t, 6> kRowsLoaded = {12, 11, 10, 8, 9, 13};
/// ... and in the order in which its figures are released.
constexpr std::array<uint8_t, 6> kRowsReleased = {13, 9, 8, 10, 11, 12};

struct SetState {
    std::unique_ptr<MeetingCharacterSet> set;
    // Indexed like kRowsLoaded: which loads answered true, so that the take-down gives back only
    // those rows.
    std::array<bool, kRowsLoaded.size()> rowLoaded{};
};

SetState state;

}  // namespace

bool MeetingCharacterSet::Contains(PersonObject person) const
{
    return SlotOf(person) != kNotInMeetingSet;
}

uint8_t MeetingCharacterSet::SlotOf(PersonObject person) const
{
    // Empty slots hold null too, so without this check a null person would be found in the first
    // empty slot.
    if (person == nullptr)
        return kNotInMeetingSet;
    for (size_t slot = 0; slot < characters_.size(); ++slot) {
        if (characters_[slot].person == person)
            return static_cast<uint8_t>(slot);
    }
    return kNotInMeetingSet;
}

bool MeetingCharacterSet::QueueTurn(int32_t kind, int32_t target, int32_t pose, const void* object, uint8_t value)
{
    if (turnCount_ == turns_.size())
        return false;
    turns_[turnCount_++] = {kind, target, pose, object, value};
    return true;
}

void MeetingCharacterSet::ClearTurns()
{
    turns_.fill(TurnRequest{});
    turnCount_ = 0;
}

const TurnRequest* MeetingCharacterSet::TurnAt(size_t index) const
{
    return index < turnCount_ ? &turns_[index] : nullptr;
}

void MeetingCharacterSet::ReleaseResourceRow(uint8_t row) const
{
    core::ResFileT* file = ActorSlotsDataFile();
    if (file == nullptr)
        return;
    for (uint32_t item = 0; item < ActorResourceItemCount(row); ++item) {
        if (const std::optional<uint32_t> id = ActorResourceItemId(item, row))
            (void)core::ResReleaseItem(file, *id);
    }
}

void MeetingCharacterSet::ReleaseFigures() const
{
    for (const uint8_t row : kRowsReleased)
        ReleaseResourceRow(row);
}

bool MeetingCharacterSet::Seat(size_t slot, PersonObject person, uint8_t actorSlot, uint8_t flag)
{
    if (slot >= characters_.size())
        return false;
    // Read before the overwrite, because the count moves only when a slot changes between empty
    // and taken: seating A in an empty slot 3 gives 1, replacing him by B keeps 1, and seating
    // null there gives 0.
    const bool wasEmpty = characters_[slot].person == nullptr;
    characters_[slot] = {person, actorSlot, flag};
    if (wasEmpty && person != nullptr)
        ++characterCount_;
    else if (!wasEmpty && person == nullptr)
        --characterCount_;
    return true;
}

void MeetingCharacterSet::ClearSeats()
{
    characters_.fill(MeetingCharacter{});
    characterCount_ = 0;
}

MeetingCharacterSet& TheMeetingCharacterSet()
{
    if (!state.set) {
        state.set = std::make_unique<MeetingCharacterSet>();
        for (size_t index = 0; index < kRowsLoaded.size(); ++index)
            state.rowLoaded[index] = ActorResourceLoad(kRowsLoaded[index]);
    }
    return *state.set;
}

void MeetingCharacterSetTakeDown()
{
    if (!state.set)
        return;
    // The items go while their rows are still held, since ReleaseResourceRow asks the rows for the
    // item ids.
    state.set->ReleaseFigures();
    state.set->ClearTurns();
    for (size_t index = 0; index < kRowsLoaded.size(); ++index) {
        if (state.rowLoaded[index])
            ActorResourceRelease(kRowsLoaded[index]);
    }
    state = {};
}

}  // namespace office
