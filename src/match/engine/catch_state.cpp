#include "match/engine/catch_state.h"

namespace match {
namespace {

constexpr uint8_t kBallIndexShift = 6;
constexpr uint8_t kMirroredBit = 0x20;
constexpr uint8_t kHighIndexMask = 0x1F;

}  // namespace

void DecodeAnimOperand(uint8_t byte1, uint8_t byte2, int32_t& ballIndex, CatchMoveRef& ref)
{
    ballIndex = byte1 >> kBallIndexShift;
    const int32_t index = (static_cast<int32_t>(byte1 & kHighIndexMask) << 8) | byte2;
    ref = (byte1 & kMirroredBit) != 0 ? static_cast<CatchMoveRef>(static_cast<uint32_t>(index) | kCatchMoveMirrored)
                                      : index;
}

std::array<uint8_t, 2> EncodeAnimOperand(CatchMoveRef ref, int32_t ballIndex)
{
    const auto bits = static_cast<uint32_t>(ref);
    const bool mirrored = (bits & kCatchMoveMirrored) != 0;
    const uint32_t index = bits & 0x1FFF;
    const auto byte1 = static_cast<uint8_t>((static_cast<uint32_t>(ballIndex & 3) << kBallIndexShift) |
                                            (mirrored ? kMirroredBit : 0) | ((index >> 8) & kHighIndexMask));
    return {byte1, static_cast<uint8_t>(index & 0xFF)};
}

}  // namespace match
