// The surface through which the game talks to movie scripts: extension objects that publish native functions by
// class name, parameter access for natives, variables by name, value makers, and calls of script functions by name
// on a target path. A native reads its arguments from the interpreter's stack and may not look past its count.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>

#include "kiv/values/objects.h"

namespace kiv {

/// A game script object: members in a separately allocated table. Derived classes name themselves and install
/// their natives; `KivExtObjectRegister` calls both.
class KivExtensionObject : public KivValue {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p, size_t size);

    explicit KivExtensionObject(uint32_t tableCapacity = 8);
    ~KivExtensionObject() override;

    [[nodiscard]] KivNativeHash* GetNativeHash() override { return table_; }
    [[nodiscard]] bool HasNativeHash() const override { return true; }
    [[nodiscard]] KivValue* GetSpecialMember(const QvStringC& name) override;
    /// Inserts an absent name; a present one keeps its value. Always handled.
    bool SetSpecialMember(const QvStringC& name, KivValue* value) override;
    void ReleaseReferences() override;
    [[nodiscard]] bool IsCollectable() const override { return true; }
    void MarkChildren() override;

    [[nodiscard]] virtual QvStringC ClassName() const = 0;
    virtual void RegisterNatives() = 0;

    void Set(const QvStringC& name, KivValue* value);
    [[nodiscard]] KivValue* Lookup(const QvStringC& name) const;
    void SetIfAbsent(const QvStringC& name, KivValue* value);
    [[nodiscard]] uint32_t OwnSize() const { return ownSize_; }

private:
    KivNativeHash* table_;
    uint32_t ownSize_;
};

class KivExtObject {
public:
    [[nodiscard]] static KivValue* GetUndefinedValue();
    /// Argument `index` of the native being served, or null when it is undefined or beyond the arguments.
    [[nodiscard]] static KivValue* GetParam(int32_t index);
    /// Null for a missing or undefined variable; borrowed.
    [[nodiscard]] static KivValue* GetVariable(KivValue* object, const QvStringC& name);
    static bool SetVariable(KivValue* object, const QvStringC& name, KivValue* value);
    [[nodiscard]] static KivObject* CreateNewKivObject(uint32_t capacity = 8);
    [[nodiscard]] static KivNativeFunction* CreateNewKivFunction(KivHostFunction function);
};

void KivExtObjectRegister(KivExtensionObject* object);
void KivExtObjectUnregister(KivExtensionObject* object);
void KivExtObjectUnregisterByName(const QvStringC& name);
/// The table of extension objects by class name (made at start-up).
[[nodiscard]] KivGlobalExtensionObject* KivGlobalExtensions();
/// Installs the table (start-up) or drops it (null, shutdown).
void KivSetGlobalExtensions(KivGlobalExtensionObject* table);

[[nodiscard]] KivValue* KivNewInteger(int32_t value);
[[nodiscard]] KivValue* KivNewFloat(float value);
[[nodiscard]] KivValue* KivNewBoolean(bool value);
[[nodiscard]] KivValue* KivNewString(std::string_view text);
[[nodiscard]] KivValue* KivNewStringF(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[nodiscard]] KivValue* KivNewArray(std::span<KivValue* const> values);

[[nodiscard]] KivValue* KivArrayGetItem(KivValue* array, int32_t index);
void KivArraySetItem(KivValue* array, int32_t index, KivValue* value);
[[nodiscard]] int32_t KivArrayGetLength(KivValue* array);

inline constexpr uint32_t kMaxCallArguments = 32;

/// Calls a script function by name on a target path under `_level0` (or `_level0` itself) with text arguments, and
/// writes the result's text into `result` when given. False when there are too many arguments.
bool KivCallFunctionStr(const char* functionName, std::span<char> result, const char* targetPath,
                        std::span<const char* const> arguments);
bool KivCallFunctionValues(const char* functionName, std::span<char> result, const char* targetPath,
                           std::span<KivValue* const> arguments);
void KivSetVariableText(const char* name, const char* text);
void KivGetVariableText(const char* name, std::span<char> buffer);

}  // namespace kiv
