// Target paths and name resolution: the special identifiers (`this`, `_root`, `_levelN`, `_parent`, `super` ...),
// the resolution of one name on one object (own members, the `__proto__` chain, the extension objects, `_global`),
// and the walk of dotted and slash target paths with an optional variable part.
#pragma once

#include <cstdint>

#include "kiv/values/qv_string.h"

namespace kiv {

class KivValue;

enum class KivSpecialName : uint8_t {
    None = 0,
    Target = 1,
    This = 2,
    Root = 3,
    Key = 4,
    Math = 5,
    Level0 = 6,
    Parent = 16,
    Extern = 17,
    Super = 18,
    Global = 19,
    Mouse = 20,
    Level10 = 21,
    String = 36,
    Stage = 37,
};
/// The special identifier the whole name is (exact match), or None.
[[nodiscard]] KivSpecialName KivSpecialNameOf(std::string_view name);
/// The level a `_levelN` code names, or -1.
[[nodiscard]] int32_t KivLevelOfSpecialName(KivSpecialName code);

/// The value a name gives on an object, or null; the scope object defaults to the context object.
[[nodiscard]] KivValue* KivResolveName(KivValue* context, const QvStringC& name, KivValue* scope = nullptr);
/// Splits and walks a target path; returns whether it began with a slash.
bool KivParseTargetPath(KivValue* start, const QvStringC& path, KivValue* scope, KivValue*& target,
                        QvStringC& variableName);
[[nodiscard]] bool KivIsMovieClipDerived(KivValue* object);

}  // namespace kiv
