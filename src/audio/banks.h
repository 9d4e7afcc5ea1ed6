// Sound banks and the tag language of patch, region and stream headers. A bank image ("BNKl") holds patches; a patch
// is a list of regions, each a tag stream. The bank table holds one image pointer per configured slot; images stay
// the caller's. Every tag length, offset and reference is checked against the image's bounds before it is read:
// a damaged image fails to register rather than being trusted.
#pragma once

#include "audio/library.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace audio {

inline constexpr uint32_t kSndBankHeaderSize = 20;
inline constexpr uint8_t kSndTagPadding = 252;
inline constexpr uint8_t kSndTagMarker = 253;
inline constexpr uint8_t kSndTagNextRegion = 254;
inline constexpr uint8_t kSndTagEnd = 255;
inline constexpr int kSndMaxLoaderBlocks = 4;

enum class SndCodec : uint8_t { Pcm8 = 9, Pcm16 = 8, Adpcm = 10, Speech = 4, Speech2 = 22, Other16 = 16, Other23 = 23 };

/// A byte range inside an image, found by a self-relative reference.
struct SndTableRef {
    const uint8_t* data = nullptr;
    uint32_t size = 0;  // bytes up to the end of the image
};

/// A region as its tags describe it, with the stated defaults.
struct SndRegion {
    uint8_t keyLow = 0, keyHigh = 127, velocityLow = 0, velocityHigh = 127;
    uint8_t priority = 0;
    uint8_t rootKey = 60;
    int8_t releaseSegment = -1;
    uint8_t envelopeSegments = 1;
    uint8_t bendSemitones = 0;
    int32_t pan = 64, panSpread = 0;
    int32_t volume = 127, volumeSpread = 0;
    int32_t finePitch = 0, finePitchSpread = 0;
    SndTableRef volumeCurve, pitchCurve, envelope, tremolo, vibrato;
    uint8_t sendLevel = 0;
    std::array<std::span<const uint8_t>, kSndMaxLoaderBlocks> loaderBlocks{};
    uint8_t loaderBlockCount = 0;
    std::array<int32_t, kSndMaxChannels> secondOffsets{};
    int32_t initialLevel = 127;
    uint8_t tremoloLength = 0, tremoloPhaseRange = 0;
    uint8_t vibratoLength = 0, vibratoRandomPhase = 0;
    int32_t vibratoDepth = 0;
    int32_t playPitchSpread = 0;
    uint8_t tag37 = 1, tag128 = 0;
    uint8_t channels = 1;
    uint32_t rate = 22050;
    uint32_t frames = 0;
    int32_t loopStart = -1, loopEnd = -1;
    std::array<int32_t, kSndMaxChannels> dataOffsets{};
    std::optional<uint32_t> sampleStart;  // offset in the image of the sample data
    uint16_t flags = 0;                   // voice-class bits and format flags
    std::array<SndTableRef, kSndMaxChannels> decoderTables{};
    std::array<int32_t, kSndMaxChannels> azimuthOffsets{};
    uint8_t codec = static_cast<uint8_t>(SndCodec::Adpcm);
};

/// Reads tags of one image: every read is bounded by the image.
class SndTagCursor {
public:
    SndTagCursor(std::span<const uint8_t> image, uint32_t position) : image_(image), position_(position) {}
    [[nodiscard]] uint32_t Position() const { return position_; }
    [[nodiscard]] std::span<const uint8_t> Image() const { return image_; }

    struct Tag {
        uint8_t id = 0;
        uint32_t payloadOffset = 0;
        uint32_t length = 0;
    };
    /// The next tag, skipping padding; none when the stream ends at tag 255 or the bytes run out (`Damaged`).
    [[nodiscard]] std::optional<Tag> Next();
    [[nodiscard]] bool Damaged() const { return damaged_; }
    /// The running number: payloads of 1..4 bytes replace it, longer ones leave it.
    [[nodiscard]] int32_t Number() const { return number_; }

private:
    std::span<const uint8_t> image_;
    uint32_t position_ = 0;
    int32_t number_ = 0;
    bool damaged_ = false;
};

/// A signed big-endian number of 1 to 4 bytes.
[[nodiscard]] int32_t SndReadBigEndian(std::span<const uint8_t> bytes);

enum class SndRegionEnd : int { LastRegion = 0, MoreRegions = 1, Damaged = kSndDamagedData };
/// Fills `region` from the cursor's tags with the defaults; applies the layout's azimuth defaults.
[[nodiscard]] SndRegionEnd SndParseRegion(SndTagCursor& cursor, SndRegion& region);

/// The regions of one patch of a bank, or kSndBadHandle / kSndDamagedData.
[[nodiscard]] int SndPatchRegions(std::span<const uint8_t> bank, uint32_t patch, std::vector<SndRegion>& regions);
/// Checks the header and every patch's regions; used by registration.
[[nodiscard]] int SndValidateBank(std::span<const uint8_t> bank);

/// Kinds of loader events.
enum class SndLoaderEventKind : int { Registered = 0, Removed = 2, StreamedBlock = 3 };
struct SndLoaderEvent {
    SndLoaderEventKind kind = SndLoaderEventKind::Registered;
    std::span<const uint8_t> block;
    int32_t owner = -1;  // -1 for banks, the chunk id for streams
};
using SndLoaderCallback = void (*)(const SndLoaderEvent& event);
/// At most four; kSndNoFreeVoice beyond.
[[nodiscard]] int SndAddLoader(SndLoaderCallback callback);
void SndRemoveLoader(SndLoaderCallback callback);
void SndAnnounceBlocks(const SndRegion& region, SndLoaderEventKind kind, int32_t owner);

/// Registers a caller's image; the slot is returned. kSndNoFreeVoice when every slot is taken, kSndDamagedData for a
/// damaged image. The image must outlive its registration.
[[nodiscard]] int SndRegisterBank(int& slot, std::span<const uint8_t> image);
/// Slot -1 unregisters all. Stops the slot's voices first.
[[nodiscard]] int SndUnregisterBank(int slot);
[[nodiscard]] uint32_t SndLibBankSize(int slot);
/// Copies the image to `destination` and makes the slot point there.
[[nodiscard]] int SndRelocateBank(std::span<uint8_t> destination, int slot);
/// The image of a registered slot, or an empty span; `registering` tells a slot that is being registered.
[[nodiscard]] std::span<const uint8_t> SndBankImage(int slot, bool* registering = nullptr);
void SndBanksInit(uint16_t slots);
void SndBanksFree();

/// A stream header's parsed format and details.
struct SndStreamFormat {
    uint16_t rate = 22050;
    uint8_t channels = 1;
    uint8_t codec = static_cast<uint8_t>(SndCodec::Adpcm);
};
/// A format flag (tag 140) of a stream header: the 32-bit words of its data chunks (the frame count and the channel
/// offsets) are big-endian, as a big-endian machine writes them.
inline constexpr uint16_t kSndFlagBigEndianChunks = 0x0800;
struct SndStreamDetails {
    uint8_t priority = 0, sendLevel = 0, bendSemitones = 0, tag128 = 0;
    uint16_t flags = 0;
    std::array<int32_t, kSndMaxChannels> azimuthOffsets{};
    bool operator==(const SndStreamDetails&) const = default;
};
struct SndStreamOffsets {
    uint32_t frames = 0;
    std::array<int32_t, kSndMaxChannels> dataOffsets{};
};
/// The tags of a "PT" or "GSTR" header as one region, its loader blocks among them; kSndDamagedData when its tags
/// overrun the bytes.
[[nodiscard]] int SndStreamHeaderRegion(std::span<const uint8_t> header, SndRegion& region);
/// Parses a "PT" or "GSTR" header; kSndDamagedData when its tags overrun the bytes.
[[nodiscard]] int SndParseStreamHeader(std::span<const uint8_t> header, SndStreamFormat& format,
                                       SndStreamDetails& details, SndStreamOffsets& offsets);
[[nodiscard]] int SndGetPatchInfo(int slot, uint32_t patch, SndStreamFormat& format, SndStreamDetails& details,
                                  SndStreamOffsets& offsets);
/// Bytes a second of a format, for rate estimates.
[[nodiscard]] uint32_t SndBytesPerSecond(const SndStreamFormat& format);

}  // namespace audio
