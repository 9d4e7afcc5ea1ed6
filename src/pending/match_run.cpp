#include "pending/match_run.h"

#include <array>

namespace pending {

std::span<const ScoopVariant> ScoopVariants()
{
    // A one-handed scoop on either side and the two-handed scoop straight ahead, each meeting the ball a quarter
    // second in, a long stride in front of the feet.
    static constexpr std::array<ScoopVariant, 3> kVariants = {{
        {1, 15.0f, {0.25f, 0.1f, 0.1f}},
        {2, 15.0f, {0.28f, 0.0f, 0.1f}},
        {3, 15.0f, {0.25f, -0.1f, 0.1f}},
    }};
    return kVariants;
}

}  // namespace pending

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
    presentationFlags = flags;
}

}  // namespace pending
