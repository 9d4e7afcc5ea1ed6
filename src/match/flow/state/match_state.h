// The match's state arena: one state-block group holding every block of a running match (up to 60), so that a
// snapshot, N frames, a restore and the same N frames give the same match again. The match's checksum is taken
// block by block, each by its own field-by-field checksum, never over padding or pointers; a block that gives none
// is summed over its bytes, which its owner keeps free of padding. The checksum is what two linked computers
// compare each frame.
#pragma once

#include "core/four_cc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace core {
struct StateBlockGroup;
}

namespace match {

inline constexpr size_t kMatchStateBlocks = 60;
inline constexpr size_t kMatchArenaBytes = 8u << 20;

/// Makes the match's group and opens it for registration; null when the arena or the registry can't be had.
[[nodiscard]] core::StateBlockGroup* MatchStateCreate();
void MatchStateDestroy();
[[nodiscard]] core::StateBlockGroup* MatchStateGroup();

/// The checksum of every block, in registration order, each folded with its tag.
[[nodiscard]] uint32_t MatchStateChecksum();
/// The checksum of one block; none when the match has no such block.
[[nodiscard]] bool MatchBlockChecksum(core::FourCc tag, uint32_t& checksum);
/// Visits every block's tag and checksum.
void MatchStateForEachBlock(const std::function<void(core::FourCc tag, uint32_t checksum)>& visit);

/// A snapshot of the whole arena, and its return. False when no room is left for it.
[[nodiscard]] bool MatchSnapshotTake();
void MatchSnapshotRestore();

/// A checksum over a record's fields: each field is folded in by its own size, so that padding never counts.
class FieldChecksum {
public:
    template <typename T>
    FieldChecksum& Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return AddBytes(&value, sizeof(T));
    }
    FieldChecksum& AddBytes(const void* data, size_t size);
    [[nodiscard]] uint32_t Value() const { return value_; }

private:
    uint32_t value_ = 0;
};

/// A block's compare-or-checksum callback from its field sum: with a second image, whether the sums differ.
template <typename T, uint32_t (*Sum)(const T&)>
uint32_t ChecksumCallback(const void* data, const void* other)
{
    const uint32_t mine = Sum(*static_cast<const T*>(data));
    if (other == nullptr)
        return mine;
    return mine != Sum(*static_cast<const T*>(other)) ? 1u : 0u;
}

}  // namespace match
