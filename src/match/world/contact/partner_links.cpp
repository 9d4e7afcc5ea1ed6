// The two partner slots of a person: the people he is engaged with and does not push.
#include "match/people/entity.h"
#include "match/world/contact/collision.h"

namespace match {
namespace {

// Keeps up to two partner handles per person, with kNoEntity marking a free slot; links are
// one-way, so linking both people takes two calls.
constexpr int32_t kSlotsFull = 2;

}  // namespace

void PlayerLinksClear(FieldEntity& person)
{
    person.partners = {kNoEntity, kNoEntity};
}

int32_t PlayerLinkPartner(FieldEntity& person, const FieldEntity& other)
{
    const EntityHandle handle = other.Handle();
    // Looks for an existing link before taking a free slot, so linking twice returns the same slot
    // and stores no duplicate.
    for (int32_t slot = 0; slot < kSlotsFull; ++slot)
        if (person.partners[static_cast<size_t>(slot)] == handle)
            return slot;
    for (int32_t slot = 0; slot < kSlotsFull; ++slot) {
        if (person.partners[static_cast<size_t>(slot)] == kNoEntity) {
            person.partners[static_cast<size_t>(slot)] = handle;
            return slot;
        }
    }
    // Both slots belong to others: nothing is stored, and 2 tells the caller so.
    return kSlotsFull;
}

void PlayerUnlinkPartner(FieldEntity& person, const FieldEntity& other)
{
    for (EntityHandle& partner : person.partners)
        if (partner == other.Handle())
            partner = kNoEntity;
}

bool PlayerIsPartner(const FieldEntity& other, const FieldEntity& person)
{
    const EntityHandle handle = other.Handle();
    // Without the first test, an empty handle would match a free slot.
    return handle != kNoEntity && (person.partners[0] == handle || person.partners[1] == handle);
}

}  // namespace match
