// The built-in classes' members. A built-in value answers member names itself: a name yields a constant, a
// property read from the value's native state, or a native function value shared by every value of the class.
// Each class has a member table that maps exact names to ids and a getter and setter that the value operations
// reach by value type. Native function values live in cache slots, made on first lookup and kept as collector
// roots until the runtime stops; natives read their arguments from the interpreter's stack without taking them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "kiv/values/objects.h"

namespace kiv {

/// Not-a-member answer of a member table.
inline constexpr int32_t kNotAMember = 0;

struct KivMemberName {
    std::string_view name;
    int32_t id;
};

/// Exact, case-sensitive, whole-name map from member names to ids; names outside the length bounds are never
/// members.
class KivMemberTable {
public:
    constexpr KivMemberTable(std::span<const KivMemberName> names, uint32_t shortest, uint32_t longest)
        : names_(names), shortest_(shortest), longest_(longest)
    {}
    [[nodiscard]] int32_t Find(const QvStringC& name) const;

private:
    std::span<const KivMemberName> names_;
    uint32_t shortest_;
    uint32_t longest_;
};

/// One shared native function value of a member.
struct KivNativeCache {
    KivNativeFunction* value = nullptr;
};
/// The slot's value, made on first use with one reference and one root; null when it cannot be made.
[[nodiscard]] KivValue* KivCachedNative(KivNativeCache& slot, KivHostFunction function);
/// Empties every cache slot filled since start, dropping the values' references and roots.
void KivReleaseNativeCaches();
/// The built-ins' release step at runtime stop and reset: caches emptied, listener lists released.
void KivBuiltinsStop();

/// Argument k (from 1) of the native being served; undefined beyond the arguments it got.
[[nodiscard]] KivValue* KivArg(int32_t k);
/// The argument count of the native being served.
[[nodiscard]] int32_t KivArgCount();
/// Truncates toward zero into 32 bits, saturating; NaN gives 0.
[[nodiscard]] int32_t KivTruncate(double value);
[[nodiscard]] float KivArgFloat(int32_t k);

/// The member operations of the built-in classes, by value type; null when the type has none.
using KivMemberGetter = KivValue* (*)(KivValue* self, const QvStringC& name);
using KivMemberSetter = bool (*)(KivValue* self, const QvStringC& name, KivValue* value);
/// The built-in member of a value, or null to let the ordinary lookup run.
[[nodiscard]] KivValue* KivBuiltinGetMember(KivValue* self, const QvStringC& name);
/// The members a built-in class has answered since the process started.
[[nodiscard]] uint64_t KivBuiltinAnswers(KivValueType type);
/// Whether values of a type answer members of their own.
[[nodiscard]] bool KivHasBuiltinMembers(KivValueType type);
/// True when the class stored or ignored the member itself.
bool KivBuiltinSetMember(KivValue* self, const QvStringC& name, KivValue* value);

/// Per-class getters and setters (each class's own source).
KivValue* KivMathGetMember(KivValue* self, const QvStringC& name);
KivValue* KivStringGetMember(KivValue* self, const QvStringC& name);
KivValue* KivArrayGetMember(KivValue* self, const QvStringC& name);
bool KivArraySetMember(KivValue* self, const QvStringC& name, KivValue* value);
KivValue* KivColourGetMember(KivValue* self, const QvStringC& name);
KivValue* KivSoundGetMember(KivValue* self, const QvStringC& name);
KivValue* KivKeyGetMember(KivValue* self, const QvStringC& name);
KivValue* KivMouseGetMember(KivValue* self, const QvStringC& name);
KivValue* KivGlobalGetMember(KivValue* self, const QvStringC& name);
bool KivGlobalSetMember(KivValue* self, const QvStringC& name, KivValue* value);
KivValue* KivErrorGetMember(KivValue* self, const QvStringC& name);
bool KivErrorSetMember(KivValue* self, const QvStringC& name, KivValue* value);

}  // namespace kiv
