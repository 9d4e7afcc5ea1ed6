// The table entries of the built-in codecs, one for each id of GcmpCodecId. Only the registry fills its table with
// them; everything else reaches a codec through its id.
#pragma once

#include "core/codec/codec_registry.h"

namespace core {

/// Copies bytes unchanged.
[[nodiscard]] const GcmpCodec& StoredCodec();

/// Three-byte records for runs of equal bytes.
[[nodiscard]] const GcmpCodec& RunLengthCodec();

/// Codes built from the rank of each byte value in a frequency-ordered list that the data carries.
[[nodiscard]] const GcmpCodec& RankHuffmanCodec();

/// Literal runs and matches over a 64 KB window, as plain bytes or bit-packed.
[[nodiscard]] const GcmpCodec& TokenCodec();

/// Intra-coded macroblocks of a 32-bit colour image.
[[nodiscard]] const GcmpCodec& ImageCodec();

/// LZ77 over a 32 KB window with Huffman-coded blocks and an Adler-32 check value.
[[nodiscard]] const GcmpCodec& BlockCodec();

}  // namespace core
