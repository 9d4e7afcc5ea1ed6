#include "content/anim/templates/fallback_clips.h"

#include <array>

namespace content {
namespace {

struct Needed {
    ClipSet set;
    uint16_t id;
    bool release = false;  ///< the hand lets the ball go at the act-now key: the snapper's shovel toss (34)
};
/// The clips that the kicking, snapping, passing and route templates are to give.
constexpr std::array<Needed, 5> kNeeded = {{{ClipSet::Players, 34, true},
                                            {ClipSet::Players, 39},
                                            {ClipSet::Players, 41},
                                            {ClipSet::Players, 69},
                                            {ClipSet::Players, 153}}};
constexpr uint32_t kKeys = 24;

}  // namespace

void AddFallbackClips(ClipBook& book)
{
    for (const Needed& n : kNeeded) {
        if (book.Find(n.set, n.id) != nullptr)
            continue;
        ClipVariant v;
        v.keys = kKeys;
        AddCrouch(v, 0.2f);
        v.curves.push_back({"rshoulder", 0, CurveShape::Wave, -60, 0, 0.5f, 0});
        v.events.push_back(Event(kKeys / 2, kClipActNow));
        if (n.release)
            v.events.push_back(Event(kKeys / 2, kClipRelease));
        v.events.push_back(Event(kKeys - 1, kClipEnd));
        book.Add(n.set, n.id, "plain action").variants.push_back(v);
    }
}

}  // namespace content
