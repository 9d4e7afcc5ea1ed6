// Interned names and constant strings. The name table holds the 178 names the interpreter and the built-in classes
// refer to by code, built once at start-up, so that lookups with them usually hit the shared-buffer shortcut. The
// constant-string table holds one shared string value per distinct constant text of the loaded movies; its root
// count counts the holders, and 63 holders make it permanent until shutdown.
#pragma once

#include <cstdint>
#include <string_view>

#include "kiv/values/qv_string.h"

namespace kiv {

class KivString;

enum class StringCode : uint8_t {
    Proto = 0,
    Alpha = 1,
    CurrentFrame = 2,
    Global = 7,
    X = 23,
    Array = 33,
    Boolean = 39,
    Color = 44,
    Date = 49,
    Error = 50,
    False = 52,
    Function = 55,
    Length = 87,
    MovieClip = 94,
    Null = 98,
    Number = 99,
    Object = 100,
    OnEnterFrame = 104,
    OnLoad = 107,
    OnUnload = 117,
    Pop = 118,
    Prototype = 120,
    Shift = 148,
    Sound = 153,
    String = 157,
    Super = 160,
    TextFormat = 163,
    This = 164,
    True = 168,
    Undefined = 169,
    Xml = 175,
};
inline constexpr uint32_t kInternedNameCount = 178;
/// The property names of the get/set-property codes start here (`_alpha` .. `_yscale` are 1-28).
inline constexpr uint32_t kPropertyNameCount = 22;

class StringPool {
public:
    /// The slot of a name, without a reference of its own.
    [[nodiscard]] static const QvStringC& GetString(StringCode code);
    [[nodiscard]] static const QvStringC& GetString(uint32_t index);
    /// The name of property index 0-21 of the get/set-property codes; null outside.
    [[nodiscard]] static const QvStringC* PropertyName(int32_t index);
};

void InitInternedNames(uint32_t bucketCount);
void FreeInternedNames();
/// The shared value for the text, its root count raised by one.
[[nodiscard]] KivString* InternConstantString(std::string_view text);
void ReleaseConstantString(KivString* value);
[[nodiscard]] uint32_t InternedConstantCount();

}  // namespace kiv
