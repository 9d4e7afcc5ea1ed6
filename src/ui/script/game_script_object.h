// The game's script objects: extension objects of the movie runtime that know their own script name and their own
// constant table of natives. Registering one installs its natives and publishes it under its name; the runtime's
// reference count decides when it goes, so the game keeps only plain pointers to the objects it registered.
// A native reads its arguments by position; a missing or undefined argument reads as null.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"

namespace ui {

/// One row of a native table: the member name that scripts call and the handler that serves it.
struct NativeEntry {
    const char* name;
    kiv::KivHostFunction handler;
};

class GameScriptObject : public kiv::KivExtensionObject {
public:
    /// `nativeCount` is only the member table's first size; it grows as members are set.
    explicit GameScriptObject(uint32_t nativeCount) : KivExtensionObject(nativeCount) {}

    /// The name under which scripts reach the object.
    [[nodiscard]] virtual std::string_view GetClassName() const = 0;
    /// Puts the class's natives into the member table; registration calls it every time.
    virtual void InstallNatives() = 0;

    /// Installs the rows in order up to the end or the first row without a name; a later row with a name that is
    /// present replaces the earlier member.
    void RegisterNatives(std::span<const NativeEntry> table);

    [[nodiscard]] kiv::QvStringC ClassName() const final { return kiv::QvStringC(GetClassName()); }
    void RegisterNatives() final { InstallNatives(); }

    /// Conversions of argument `index`, which the caller has seen to be present.
    [[nodiscard]] static int32_t GetParamInt(int32_t index);
    [[nodiscard]] static double GetParamNumber(int32_t index);
    [[nodiscard]] static bool GetParamBool(int32_t index);
    [[nodiscard]] static std::string GetParamText(int32_t index);
    [[nodiscard]] static int32_t ValueToInt(const kiv::KivValue* value);
    /// The text of a defined String; anything else gives the empty text.
    [[nodiscard]] static std::string ValueToText(const kiv::KivValue* value);
    /// A new array of the argument's elements as Integers; a new empty array when it is not an array.
    [[nodiscard]] static kiv::KivValue* GetParamIntList(int32_t index);
    /// The same with the elements as Strings; an element that is not a String becomes the empty text.
    [[nodiscard]] static kiv::KivValue* GetParamTextList(int32_t index);
    [[nodiscard]] static kiv::KivValue* MakeInteger(int32_t value) { return kiv::KivNewInteger(value); }
    [[nodiscard]] static kiv::KivValue* MakeBoolean(bool value) { return kiv::KivNewBoolean(value); }
    [[nodiscard]] static kiv::KivValue* MakeFloat(float value) { return kiv::KivNewFloat(value); }
    [[nodiscard]] static kiv::KivValue* MakeString(std::string_view text) { return kiv::KivNewString(text); }
    [[nodiscard]] static kiv::KivValue* MakeEmptyString() { return kiv::KivNewString(""); }
    [[nodiscard]] static kiv::KivValue* Undefined() { return kiv::KivExtObject::GetUndefinedValue(); }
};

/// Argument `index` as text into a buffer of `limit` bytes (so at most `limit - 1` characters); the empty text
/// when it is missing.
[[nodiscard]] std::string TextParam(int32_t index, size_t limit);

}  // namespace ui
