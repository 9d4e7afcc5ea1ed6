/*
 * Drops input notes and gathers presentation flags in one word that the setter can only add to.
 */
#include "pending/match_run.h"

namespace pending {

void NoteUserInput(match::FieldPlayer&, const match::UserControlInput&) {}

}  // namespace pending

namespace pending {
namespace {

uint32_t presentationFlags = 0;

}  // namespace

uint32_t PresentationFlagsGet()
{
    return presentationFlags;
}

void PresentationFlagsSet(uint32_t flags)
{
    // With 1 stored, passing 4 leaves 5; passing 0 changes nothing.
    presentationFlags |= flags;
}

}  // namespace pending
