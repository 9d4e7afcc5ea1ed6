// Listener lists and the current event word. The runtime keeps no keyboard state: every Key query answers from the
// input event that caused the running handler, whose packed word the action queue sets before each entry. Objects
// register with Key and Mouse to receive key and pointer events; clips with mouse handlers are listed for the
// pointer pass. Each list is a fixed set of slots holding one reference per object.
#pragma once

#include <cstdint>
#include <vector>

namespace kiv {

class KivValue;

/// Fields of the packed event word.
namespace kiv_event {
inline constexpr uint32_t kKindMask = 0x3;
inline constexpr uint32_t kButtonKind = 1;
inline constexpr uint32_t kDeviceShift = 2;
inline constexpr uint32_t kDeviceMask = 0xFF;
inline constexpr uint32_t kStateShift = 10;
inline constexpr uint32_t kStateMask = 0x7F;
inline constexpr uint32_t kCodeShift = 17;
inline constexpr uint32_t kPointerYShift = 2;
inline constexpr uint32_t kPointerYMask = 0x7FFF;
inline constexpr uint32_t kMouseDevice = 1;
inline constexpr int32_t kFirstControllerDevice = 2;
}  // namespace kiv_event

/// Slots of listener objects; the capacity is fixed when the list is made.
class KivListenerList {
public:
    explicit KivListenerList(uint32_t capacity) : slots_(capacity, nullptr) {}
    ~KivListenerList() { Clear(); }
    KivListenerList(const KivListenerList&) = delete;
    KivListenerList& operator=(const KivListenerList&) = delete;

    /// Stores the object in the first free slot from (use count) modulo capacity onward, with a reference; false
    /// when every slot is taken or the object is already listed.
    bool Add(KivValue* object);
    /// False when the object was not listed.
    bool Remove(KivValue* object);
    [[nodiscard]] bool Contains(const KivValue* object) const;
    [[nodiscard]] uint32_t UseCount() const { return useCount_; }
    [[nodiscard]] const std::vector<KivValue*>& Slots() const { return slots_; }
    void Mark() const;
    void Clear();

private:
    std::vector<KivValue*> slots_;
    uint32_t useCount_ = 0;
};

inline constexpr uint32_t kListenerListCapacity = 64;

[[nodiscard]] KivListenerList& KivKeyListeners();
[[nodiscard]] KivListenerList& KivMouseListeners();
[[nodiscard]] KivListenerList& KivMouseEventClips();
/// Releases every listed object of the three lists.
void KivClearListenerLists();
void KivMarkListenerLists();

/// The event word of the running handler; 0 outside any event.
[[nodiscard]] uint32_t KivCurrentEventWord();
void KivSetCurrentEventWord(uint32_t word);

}  // namespace kiv
