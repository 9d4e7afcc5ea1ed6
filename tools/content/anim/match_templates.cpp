// The list of the match's clip templates. A template that adds clips of its own is one row here and a file of its own
// in templates/; the rows run in order, and the book refuses a second clip of one id in one set.
#include "content/anim/clip_template.h"
#include "content/anim/templates/catch_clips.h"
#include "content/anim/templates/locomotion_clips.h"
#include "content/anim/templates/throw_clips.h"

#include <array>

namespace content {
namespace {

constexpr std::array<ClipTemplateEntry, 3> kTemplates = {{
    {"locomotion", AddLocomotionClips},
    {"throw", AddThrowClips},
    {"catches and route cuts", AddCatchClips},
}};

}  // namespace

std::span<const ClipTemplateEntry> MatchClipTemplates()
{
    return kTemplates;
}

}  // namespace content
