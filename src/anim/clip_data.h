// The rule data of a clip variant: what the match reads of a variant beside its event script. A variant is one source
// (bank entry) of an animation row; its record lies at the source's data offset in the bank image and says which
// situation the variant is for (four attribute bytes and a group), how far it turns and within which window of wanted
// turns it may be chosen, how far it steps, which entries blend by speed, where a partner stands for a paired
// animation (align items), and, for the rows of a pair class, which pair animation and roles the class offers.
//
// Layout, little-endian, all offsets relative to the record's first byte:
//   0  u8[4] attributes      4 u8 group      5 u8 flags      6 u16 point count
//   8  i32 own turn          12 i32 turn window minimum       16 i32 turn window maximum   (binary angles, 24 bits)
//  20  f32 factor            24 f32 step x    28 f32 step y   32 i32 end angle
//  36  u16 blend count       38 u16 align count               40 u16 pair count
//  42  u16 linked animation  44 u8[2] hand poses               46 u16 reaction count
//  48  points {f32 x, f32 y}; blend entries {u16 entry, u8 list kind, u8 0, f32 rate, f32 speed};
//      align entries {u16 animation, u16 item count, then items {u16 key, u16 flags, f32 x, f32 y, i32 angle}};
//      pair entries {u16 animation, u16 variant, u8[4] category, u16 role count, u16 0,
//                    then roles {u8 initiator, u8 slot, u16 0, f32 x, f32 y, i32 angle, u32 0}};
//      reaction entries {u8 kind, u8 condition, u8 requirement, u8 code, u8[3] 0, u8 hold}.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace anim {

inline constexpr uint32_t kClipDataHeaderBytes = 48;
inline constexpr uint32_t kClipPointBytes = 8;
inline constexpr uint32_t kClipBlendBytes = 12;
inline constexpr uint32_t kClipAlignHeadBytes = 4;
inline constexpr uint32_t kClipAlignItemBytes = 16;
inline constexpr uint32_t kClipPairHeadBytes = 12;
inline constexpr uint32_t kClipPairRoleBytes = 20;
inline constexpr uint32_t kClipReactionBytes = 8;
/// An attribute byte that matches any wanted value.
inline constexpr uint8_t kClipAnyAttribute = 255;

struct ClipPoint {
    float x = 0;
    float y = 0;
};

/// One entry of a blend list: a bank entry of the same bank, the list it belongs to (a variant may carry several
/// lists, told apart by kind), its playback rate and the speed it is made for.
struct ClipBlendEntry {
    uint16_t entry = 0;
    uint8_t kind = 1;
    float rate = 1.0f;
    float speed = 0;
};

/// Where a partner stands relative to this person for one key of a paired animation.
struct ClipAlignItem {
    uint16_t key = 0;
    uint16_t flags = 0;
    float x = 0;
    float y = 0;
    int32_t angle = 0;
};
struct ClipAlignEntry {
    uint16_t animation = 0;
    std::vector<ClipAlignItem> items;
};

/// A role of a pair animation: whether it is the initiator's, the slot it fills, its start offset and facing.
struct ClipPairRole {
    uint8_t initiator = 0;
    uint8_t slot = 0;
    float x = 0;
    float y = 0;
    int32_t angle = 0;
};
/// An entry of a pair class: the pair animation, its variant, the category codes (kind, the partner's lowest speed
/// class, a weight condition, an approach side) and its roles.
struct ClipPairEntry {
    uint16_t animation = 0;
    uint16_t variant = 0;
    std::array<uint8_t, 4> category{};
    std::vector<ClipPairRole> roles;
};

/// How a reaction variant is weighed when a reaction is drawn: its kind gives the weight, its condition a bit that
/// the asker must allow and a further factor, its requirement the equipment the player must wear (1: none), its code
/// what the reaction means to the one who asked, and its hold byte (2) that the reaction holds its pose.
struct ClipReaction {
    uint8_t kind = 0;
    uint8_t condition = 0;
    uint8_t requirement = 1;
    uint8_t code = 0;
    uint8_t hold = 0;
};

struct ClipData {
    std::array<uint8_t, 4> attributes{kClipAnyAttribute, kClipAnyAttribute, kClipAnyAttribute, kClipAnyAttribute};
    uint8_t group = 0;
    uint8_t flags = 0;
    int32_t ownTurn = 0;
    int32_t turnMin = 0;
    int32_t turnMax = 0;
    float factor = 1.0f;
    float stepX = 0;
    float stepY = 0;
    int32_t endAngle = 0;
    uint16_t linked = 0;             ///< an animation whose variants form this variant's own list (0 none)
    std::array<uint8_t, 2> hands{};  ///< hand poses of the left and right hand
    std::vector<ClipPoint> points;
    std::vector<ClipBlendEntry> blend;
    std::vector<ClipAlignEntry> align;
    std::vector<ClipPairEntry> pairs;
    std::vector<ClipReaction> reactions;  ///< the first is the variant's weighing as a reaction
};

[[nodiscard]] std::vector<std::byte> ClipDataEncode(const ClipData& data);
/// The record at the start of the bytes; none when a count runs past them.
[[nodiscard]] std::optional<ClipData> ClipDataDecode(std::span<const std::byte> bytes);

}  // namespace anim
