// Local scopes, the register file and script functions. A running script function keeps its locals in a frame
// stack linked to the scope current where the function was defined (the scope chain), may use a window of numbered
// registers in the one runtime-wide register file, and pushes on the interpreter's value stack. Windows nest in
// consecutive slots; a window that would pass the file's end is refused and ends the run that asked for it.
#pragma once

#include <cstdint>

#include "kiv/actions/action_block.h"
#include "kiv/values/objects.h"

namespace kiv {

inline constexpr uint32_t kFrameStackCapacity = 4;

class KivFrameStack final : public KivObjectBase {
public:
    explicit KivFrameStack(KivFrameStack* parent, uint32_t capacity = kFrameStackCapacity);
    void Unlink() override;
    void MarkChildren() override;
    [[nodiscard]] KivFrameStack* Parent() const { return parent_; }
    [[nodiscard]] bool ExistsInLocalScope(const QvStringC& name) const { return hash_.FindSlot(name) != nullptr; }
    void SetInLocalScope(const QvStringC& name, KivValue* value) { hash_.Set(name, value); }
    void ClearScope() { hash_.ClearScope(); }

private:
    KivFrameStack* parent_;
};

/// The innermost scope of the chain that has the name, or null; at most `kMaxScopeChain` links are followed.
inline constexpr uint32_t kMaxScopeChain = 1024;
[[nodiscard]] KivValue* KivScopeChainLookup(KivFrameStack* first, const QvStringC& name);
/// True when some scope of the chain had the name and now holds the value; nothing is set otherwise.
bool KivScopeChainSetWhereExists(KivFrameStack* first, const QvStringC& name, KivValue* value);

/// The runtime-wide current local scope (one reference held), or null.
[[nodiscard]] KivFrameStack* KivCurrentLocalScope();
void KivSetCurrentLocalScope(KivFrameStack* scope);

/// The register file: slots of the undefined value from the game heap; register n is window base + n.
[[nodiscard]] bool KivRegisterFileCreate(uint32_t count);
void KivRegisterFileDestroy();
/// The undefined value for a register outside the file.
[[nodiscard]] KivValue* KivRegisterGet(uint32_t index);
/// False when the register lies outside the file.
[[nodiscard]] bool KivRegisterSet(uint32_t index, KivValue* value);
/// A new window just above the used part of the current one; the previous base, or -1 when the file is full.
[[nodiscard]] int32_t KivRegisterOpenWindow();
void KivRegisterCloseWindow(int32_t previousBase);
[[nodiscard]] uint32_t KivRegisterWindowBase();
[[nodiscard]] uint32_t KivRegisterWindowUsed();
void KivMarkRegisters();

class KivCIH;
class KivActionProgram;

/// What a call saves for its end.
struct KivCallSave {
    KivFrameStack* scope = nullptr;
    int32_t registerBase = -1;
};

/// Script functions: kinds 43 (plain), 44 (with registers) and 45 (a clip-event block wrapped as a function).
class KivScriptFunctionBase final : public KivObjectBase {
public:
    /// A function defined by a record of a program; `target` is the clip or object it was defined on.
    KivScriptFunctionBase(KivValueType type, KivValue* target, KivActionProgram* program, KivFunctionDef* definition);
    /// A clip-event block wrapped as a function without parameters.
    KivScriptFunctionBase(KivValue* target, KivActionProgram* program, uint32_t bodyStart, uint32_t bodyLength,
                          const QvStringC& name, const KivValueList* pool);

    void ReleaseReferences() override;
    void MarkChildren() override;

    /// A copy bound to another target; none for event functions.
    [[nodiscard]] KivScriptFunctionBase* CloneForTarget(KivValue* target) const;
    [[nodiscard]] const QvStringC& Name() const;
    [[nodiscard]] uint32_t ParameterCount() const;
    [[nodiscard]] uint32_t BodyStart() const;
    [[nodiscard]] uint32_t BodyLength() const;
    [[nodiscard]] const KivValueList* SavedConstantPool() const;
    /// Returns false when the register window could not be opened.
    bool EnterCall(KivCallSave& save, KivValue* receiver);
    void SetArgument(KivValue* value, uint32_t index);
    void LeaveCall(KivCallSave& save);
    void EnsureLocalScope();

    [[nodiscard]] bool ExistsInLocalScope(const QvStringC& name) const;
    bool SetWhereExistsInScopeChain(const QvStringC& name, KivValue* value);
    [[nodiscard]] KivValue* GetInScopeChain(const QvStringC& name) const;
    void SetInLocalScope(const QvStringC& name, KivValue* value);

    [[nodiscard]] KivValue* Target() const { return target_; }
    void SetTarget(KivValue* target);
    [[nodiscard]] KivValue* TargetRoot() const { return targetRoot_; }
    [[nodiscard]] KivFrameStack* CapturedScope() const { return capturedScope_; }
    [[nodiscard]] KivActionProgram* Program() const { return program_; }
    [[nodiscard]] uint16_t ScopeSizeHint() const { return scopeSizeHint_; }
    [[nodiscard]] const KivFunctionDef* Definition() const { return definition_; }

private:
    void BindTarget(KivValue* target);
    void PreloadRegisters(KivValue* receiver);

    KivValue* target_ = nullptr;
    KivValue* targetRoot_ = nullptr;
    KivFrameStack* capturedScope_ = nullptr;
    uint16_t scopeSizeHint_ = 0;
    KivActionProgram* program_;
    KivFunctionDef* definition_ = nullptr;
    uint32_t eventBodyStart_ = 0;
    uint32_t eventBodyLength_ = 0;
    QvStringC eventName_;
    const KivValueList* eventPool_ = nullptr;
};

}  // namespace kiv
