// The MovieClip methods that character instances answer: timeline control, clip creation and removal, depth,
// dragging and point conversion. Each is one shared native function value, called with the clip as this.
#pragma once

#include "kiv/values/qv_string.h"

namespace kiv {

class KivValue;

/// The method value of a MovieClip method name, or null when the name is not one.
[[nodiscard]] KivValue* KivClipMethodMember(const QvStringC& name);

}  // namespace kiv
