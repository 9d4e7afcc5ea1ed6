/*
 * Keeps the table of registered sound banks and turns their tag lists into regions.
 * SndPatchRegions follows one entry of a bank's offset table and has SndParseRegion read the tags
 * through a cursor; stream headers go through the same parser. SndRegisterBank checks the image,
 * claims a slot and tells the loader callbacks about the blocks inside; SndUnregisterBank stops
 * the voices that read the image before it clears the slot. Slots hold views, not copies, so the
 * caller's memory must stay in place until then. SndBanksInit sizes the table and comes first.
 */
#include "audio/banks.h"

#include "audio/mixer.h"

#include "audio/panning.h"
#include "audio/voices.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace {

constexpr uint8_t kLongLength = 255;
// Stops a region list that does not end: a patch with more regions than this is reported as
// damaged.
constexpr uint32_t kMaxRegionsPerPatch = 4096;
constexpr uint32_t kPatchHeaderBytes = 4;
constexpr uint16_t kFlagsRelativeOffsets = 0x0004;

// An empty image marks the slot as free; registering is true while the loaders are being told
// about a new bank.
struct BankSlot {
    std::span<const uint8_t> image;
    bool registering = false;
};

struct BankState {
    std::vector<BankSlot> slots;
    std::array<SndLoaderCallback, kSndLoaderListSize> loaders{};
    int loaderCount = 0;
};

BankState& B()
{
    static BankState state;
    return state;
}

// Does not check the range: at + 3 must lie inside the span. Bank headers use this byte order,
// while numbers in tags are big-endian.
uint32_t ReadLe32(std::span<const uint8_t> bytes, uint32_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t ReadLe16(std::span<const uint8_t> bytes, uint32_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A self-relative reference: the number counts from the start of the payload.
SndTableRef Reference(const SndTagCursor& cursor, const SndTagCursor::Tag& tag, int32_t number)
{
    // 64-bit arithmetic keeps a negative or huge number from wrapping. Payload offset 100 and
    // number -20 in a 500-byte image give byte 80 with 420 bytes left; a target outside the image
    // gives an empty reference.
    const int64_t at = static_cast<int64_t>(tag.payloadOffset) + number;
    if (at < 0 || at >= static_cast<int64_t>(cursor.Image().size()))
        return {};
    return {cursor.Image().data() + at, static_cast<uint32_t>(cursor.Image().size() - at)};
}

// In these four tables the position is the channel and the value is the tag id, so tag 148 sets
// the data offset of channel 2.
constexpr std::array<uint8_t, kSndMaxChannels> kDataOffsetTags{136, 137, 148, 149, 162, 163};
constexpr std::array<uint8_t, kSndMaxChannels> kDecoderTableTags{152, 153, 154, 155, 164, 165};
constexpr std::array<uint8_t, kSndMaxChannels> kAzimuthTags{156, 157, 158, 159, 166, 167};
constexpr std::array<uint8_t, kSndMaxChannels> kSecondOffsetTags{26, 38, 39, 40, 41, 42};

int ChannelOf(std::span<const uint8_t, kSndMaxChannels> tags, uint8_t id)
{
    for (int c = 0; c < kSndMaxChannels; ++c)
        if (tags[c] == id)
            return c;
    return -1;
}

// Applies one tag to a region; the table of tags and meanings is in the header's description.
void ApplyTag(SndRegion& r, const SndTagCursor& cursor, const SndTagCursor::Tag& tag)
{
    // The cursor renews its number only for payloads of 1 to 4 bytes; a tag of another length
    // leaves the previous one. Single-byte fields keep the low 8 bits: 300 is stored as 44.
    const int32_t v = cursor.Number();
    const auto byte = static_cast<uint8_t>(v);
    if (int c = ChannelOf(kDataOffsetTags, tag.id); c >= 0) {
        r.dataOffsets[c] = v;
        return;
    }
    if (int c = ChannelOf(kDecoderTableTags, tag.id); c >= 0) {
        r.decoderTables[c] = Reference(cursor, tag, v);
        return;
    }
    if (int c = ChannelOf(kAzimuthTags, tag.id); c >= 0) {
        r.azimuthOffsets[c] = v;
        return;
    }
    if (int c = ChannelOf(kSecondOffsetTags, tag.id); c >= 0) {
        r.secondOffsets[c] = v;
        return;
    }
    switch (tag.id) {
    case 1:
        r.keyLow = byte;
        break;
    case 2:
        r.keyHigh = byte;
        break;
    case 3:
        r.velocityLow = byte;
        break;
    case 4:
        r.velocityHigh = byte;
        break;
    case 6:
        r.priority = static_cast<uint8_t>(std::clamp(v, 0, 100));
        break;
    case 7:
        r.rootKey = byte;
        break;
    case 8:
        r.releaseSegment = static_cast<int8_t>(v);
        break;
    case 9:
        r.envelopeSegments = byte;
        break;
    case 10:
        r.bendSemitones = byte;
        break;
    case 12:
        r.pan = v;
        break;
    case 13:
        r.panSpread = v;
        break;
    case 14:
        r.volume = v;
        break;
    case 15:
        r.volumeSpread = v;
        break;
    case 16:
        r.finePitch = v;
        break;
    case 17:
        r.finePitchSpread = v;
        break;
    case 18:
        r.volumeCurve = Reference(cursor, tag, v);
        break;
    case 19:
        r.sendLevel = byte;
        break;
    // Here the payload itself is the value. The stored span points into the image, so it must not
    // be read after the bank's memory goes.
    case 20:
        // A fifth block would overrun the region's list: it is ignored.
        if (r.loaderBlockCount < kSndMaxLoaderBlocks)
            r.loaderBlocks[r.loaderBlockCount++] = cursor.Image().subspan(tag.payloadOffset, tag.length);
        break;
    case 23:
        r.pitchCurve = Reference(cursor, tag, v);
        break;
    case 25:
        r.envelope = Reference(cursor, tag, v);
        break;
    case 28:
        r.initialLevel = v;
        break;
    case 29:
        r.tremolo = Reference(cursor, tag, v);
        break;
    case 30:
        r.tremoloLength = byte;
        break;
    case 31:
        r.tremoloPhaseRange = byte;
        break;
    case 32:
        r.vibrato = Reference(cursor, tag, v);
        break;
    case 33:
        r.vibratoLength = byte;
        break;
    case 34:
        r.vibratoDepth = v;
        break;
    case 35:
        r.vibratoRandomPhase = byte;
        break;
    case 36:
        r.playPitchSpread = v;
        break;
    case 37:
        r.tag37 = byte;
        break;
    case 128:
        r.tag128 = byte;
        break;
    case 130:
        r.channels = static_cast<uint8_t>(std::clamp(v, 1, kSndMaxChannels));
        break;
    case 132:
        r.rate = static_cast<uint32_t>(std::max(v, 1));
        break;
    case 133:
        r.frames = static_cast<uint32_t>(v);
        break;
    case 134:
        r.loopStart = v;
        break;
    case 135:
        r.loopEnd = v;
        break;
    case 138:
        // The number counts from this tag's payload and may be negative: payload 200 with -50
        // gives image offset 150, through unsigned wrap-around.
        r.sampleStart = tag.payloadOffset + static_cast<uint32_t>(v);
        break;
    case 140:
        r.flags = static_cast<uint16_t>(v);
        break;
    case 160:
        r.codec = byte;
        break;
    default:
        break;  // tags outside the known set are ignored
    }
}

// Each channel's azimuth becomes the layout default plus the tag; a stereo region on stereo output keeps the
// defaults alone.
void ResolveAzimuths(std::array<int32_t, kSndMaxChannels>& offsets, int channels)
{
    const bool stereoOnStereo = channels == 2 && SndCurrentLayout() == SndSpeakerLayout::Stereo;
    for (int c = 0; c < kSndMaxChannels; ++c) {
        const int32_t tagValue = stereoOnStereo ? 0 : offsets[c];
        // The mask wraps the sum to 16 bits: 0xF000 plus 0x2000 gives 0x1000, and a negative sum
        // comes out positive.
        offsets[c] = (SndDefaultSourceAzimuth(channels, c) + tagValue) & 0xFFFF;
    }
}

}  // namespace

// Reads 1 to 4 bytes as a signed number; other lengths give 0. FF 38 has its top bit set and
// becomes -200, whereas 00 C8 stays 200.
int32_t SndReadBigEndian(std::span<const uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > 4)
        return 0;
    uint32_t value = 0;
    for (uint8_t b : bytes)
        value = value << 8 | b;
    const int bits = static_cast<int>(bytes.size()) * 8;
    if (bits < 32 && (value & (1u << (bits - 1))))
        value |= ~0u << bits;  // sign-extend
    return static_cast<int32_t>(value);
}

// An empty result means damage; the end of the list comes back as a tag. The length checks
// subtract position_ from the size, which cannot wrap because position_ has not passed the end by
// then.
std::optional<SndTagCursor::Tag> SndTagCursor::Next()
{
    for (;;) {
        if (position_ >= image_.size()) {
            damaged_ = true;
            return std::nullopt;
        }
        const uint8_t id = image_[position_++];
        if (id == kSndTagPadding)
            continue;
        if (id == kSndTagEnd)
            return Tag{id, position_, 0};
        if (id == kSndTagMarker || id == kSndTagNextRegion)
            return Tag{id, position_, 0};
        if (position_ >= image_.size()) {
            damaged_ = true;
            return std::nullopt;
        }
        // Lengths up to 254 take one byte; 255 announces four big-endian bytes, so FF 00 00 01 00
        // means 256. A long length with its top bit set turns into a huge unsigned value and fails
        // the range check below.
        uint32_t length = image_[position_++];
        if (length == kLongLength) {
            if (image_.size() - position_ < 4) {
                damaged_ = true;
                return std::nullopt;
            }
            length = static_cast<uint32_t>(SndReadBigEndian(image_.subspan(position_, 4)));
            position_ += 4;
        }
        // A length that reaches past the image is damage, not something to read.
        if (length > image_.size() - position_) {
            damaged_ = true;
            return std::nullopt;
        }
        Tag tag{id, position_, length};
        if (length >= 1 && length <= 4)
            number_ = SndReadBigEndian(image_.subspan(position_, length));
        position_ += length;
        return tag;
    }
}

SndRegionEnd SndParseRegion(SndTagCursor& cursor, SndRegion& region)
{
    region = SndRegion{};
    for (;;) {
        const auto tag = cursor.Next();
        if (!tag)
            return SndRegionEnd::Damaged;
        if (tag->id == kSndTagEnd || tag->id == kSndTagNextRegion) {
            // Waits for the end of the region, because the channel count may follow the azimuth
            // tags, and channels without such a tag still need the layout's default.
            ResolveAzimuths(region.azimuthOffsets, region.channels);
            return tag->id == kSndTagEnd ? SndRegionEnd::LastRegion : SndRegionEnd::MoreRegions;
        }
        if (tag->id == kSndTagMarker)
            continue;
        ApplyTag(region, cursor, *tag);
    }
}

// kSndBadHandle means there is no such patch or its table entry is empty. After kSndDamagedData
// the list may still hold the regions read before the damage.
int SndPatchRegions(std::span<const uint8_t> bank, uint32_t patch, std::vector<SndRegion>& regions)
{
    regions.clear();
    if (bank.size() < kSndBankHeaderSize)
        return kSndDamagedData;
    const uint16_t count = ReadLe16(bank, 6);
    if (patch >= count)
        return kSndBadHandle;
    const uint64_t entry = kSndBankHeaderSize + static_cast<uint64_t>(patch) * 4;
    if (entry + 4 > bank.size())
        return kSndDamagedData;
    const uint32_t offset = ReadLe32(bank, static_cast<uint32_t>(entry));
    if (offset == 0)
        return kSndBadHandle;
    // The offset counts from its own table entry, not from the bank's start: an entry at byte 28
    // with offset 100 puts the first tag at 28 + 100 + 4 = 132. The sum is 64-bit, so a huge
    // offset fails the test below instead of wrapping.
    const uint64_t start = entry + offset + kPatchHeaderBytes;
    if (start >= bank.size())
        return kSndDamagedData;
    SndTagCursor cursor(bank, static_cast<uint32_t>(start));
    for (uint32_t n = 0; n < kMaxRegionsPerPatch; ++n) {
        SndRegion region;
        const SndRegionEnd end = SndParseRegion(cursor, region);
        if (end == SndRegionEnd::Damaged)
            return kSndDamagedData;
        regions.push_back(region);
        if (end == SndRegionEnd::LastRegion)
            return kSndOk;
    }
    return kSndDamagedData;
}

int SndValidateBank(std::span<const uint8_t> bank)
{
    if (bank.size() < kSndBankHeaderSize || std::memcmp(bank.data(), "BNKl", 4) != 0)
        return kSndDamagedData;
    const uint16_t count = ReadLe16(bank, 6);
    if (kSndBankHeaderSize + static_cast<uint64_t>(count) * 4 > bank.size())
        return kSndDamagedData;
    std::vector<SndRegion> regions;
    for (uint32_t p = 0; p < count; ++p) {
        const int result = SndPatchRegions(bank, p, regions);
        // An empty table entry gives kSndBadHandle, which is allowed; only damage rejects the
        // bank.
        if (result == kSndDamagedData)
            return result;
    }
    return kSndOk;
}

int SndAddLoader(SndLoaderCallback callback)
{
    BankState& b = B();
    // A fifth loader would write past the list: it is refused.
    if (b.loaderCount >= kSndLoaderListSize)
        return kSndNoFreeVoice;
    b.loaders[b.loaderCount++] = callback;
    return kSndOk;
}

// Shifts the later loaders down, which keeps their order and leaves no gap. One entry goes per
// call, and an unknown callback changes nothing.
void SndRemoveLoader(SndLoaderCallback callback)
{
    BankState& b = B();
    auto end = b.loaders.begin() + b.loaderCount;
    if (auto found = std::find(b.loaders.begin(), end, callback); found != end) {
        std::copy(found + 1, end, found);
        b.loaders[--b.loaderCount] = nullptr;
    }
}

void SndAnnounceBlocks(const SndRegion& region, SndLoaderEventKind kind, int32_t owner)
{
    BankState& b = B();
    for (int i = 0; i < region.loaderBlockCount; ++i)
        for (int l = 0; l < b.loaderCount; ++l)
            b.loaders[l]({kind, region.loaderBlocks[i], owner});
}

namespace {
// Expects an image that passed SndValidateBank, since the patch count is read without a size
// check. Empty patches are skipped, and the owner passed on is -1.
void AnnounceBank(std::span<const uint8_t> image, SndLoaderEventKind kind)
{
    if (B().loaderCount == 0)
        return;
    std::vector<SndRegion> regions;
    const uint16_t count = ReadLe16(image, 6);
    for (uint32_t p = 0; p < count; ++p) {
        if (SndPatchRegions(image, p, regions) != kSndOk)
            continue;
        for (const SndRegion& region : regions)
            SndAnnounceBlocks(region, kind, -1);
    }
}
}  // namespace

int SndRegisterBank(int& slot, std::span<const uint8_t> image)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    // The image is checked whole before it is trusted: every tag length and patch offset inside its bytes.
    if (const int valid = SndValidateBank(image); valid != kSndOk)
        return valid;
    BankState& b = B();
    SndLock();
    auto free = std::find_if(b.slots.begin(), b.slots.end(), [](const BankSlot& s) { return s.image.empty(); });
    if (free == b.slots.end()) {
        SndUnlock();
        return kSndNoFreeVoice;
    }
    // Claiming the slot and clearing the flag each take the lock, but the loaders are called
    // between them without it. By then the slot number is stored, and SndBankImage reports the
    // bank as still registering.
    free->image = image;
    free->registering = true;
    slot = static_cast<int>(free - b.slots.begin());
    SndUnlock();
    AnnounceBank(image, SndLoaderEventKind::Registered);
    SndLock();
    b.slots[slot].registering = false;
    SndUnlock();
    return kSndOk;
}

int SndUnregisterBank(int slot)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    BankState& b = B();
    if (slot == -1) {
        int result = kSndOk;
        for (int s = 0; s < static_cast<int>(b.slots.size()); ++s) {
            // An empty slot would otherwise return kSndBadHandle and be reported as the first
            // failure.
            if (b.slots[s].image.empty())
                continue;
            const int removed = SndUnregisterBank(s);
            if (result == kSndOk)
                result = removed;  // the first failure is the one reported; the other banks still go
        }
        return result;
    }
    if (slot < 0 || slot >= static_cast<int>(b.slots.size()) || b.slots[slot].image.empty())
        return kSndBadHandle;
    SndLock();
    // Every voice that reads this image stops, also a channel voice that outlived the head of its sound.
    auto voices = SndVoices();
    for (int v = 0; v < static_cast<int>(voices.size()); ++v) {
        if (voices[v].active == SndVoiceActive::Free || voices[v].bankSlot != slot)
            continue;
        // A voice with a handle stops through it; one whose stop is refused is freed here all the same, so that no
        // voice is left reading the image about to go.
        if (voices[v].handle >= 0 && SndLibVoiceStop(voices[v].handle) == kSndOk)
            continue;
        SndFinishVoiceMix(v);
        SndVoiceFree(v);
    }
    // The loaders hear of the removal while the slot still holds the image and, unlike at
    // registration, under the lock.
    const auto image = b.slots[slot].image;
    AnnounceBank(image, SndLoaderEventKind::Removed);
    b.slots[slot] = {};
    SndUnlock();
    return kSndOk;
}

// The size the header states, as the sum of its words at bytes 8 and 12, and not the length of the
// registered span; 0 for an empty or unknown slot.
uint32_t SndLibBankSize(int slot)
{
    const auto image = SndBankImage(slot);
    if (image.size() < kSndBankHeaderSize)
        return 0;
    return ReadLe32(image, 8) + ReadLe32(image, 12);
}

int SndRelocateBank(std::span<uint8_t> destination, int slot)
{
    const auto image = SndBankImage(slot);
    if (image.empty())
        return kSndBadHandle;
    if (destination.size() < image.size())
        return kSndNoMemory;
    SndLock();
    // memmove allows the destination to overlap the old place. The slot then refers to the
    // caller's new memory, while regions parsed before still point at the old bytes.
    std::memmove(destination.data(), image.data(), image.size());
    B().slots[slot].image = destination.first(image.size());
    SndUnlock();
    return kSndOk;
}

std::span<const uint8_t> SndBankImage(int slot, bool* registering)
{
    const BankState& b = B();
    if (slot < 0 || slot >= static_cast<int>(b.slots.size()))
        return {};
    if (registering)
        *registering = b.slots[slot].registering;
    return b.slots[slot].image;
}

// Also empties the loader list, so loaders have to be added after this call.
void SndBanksInit(uint16_t slots)
{
    B().slots.assign(slots, {});
    B().loaders = {};
    B().loaderCount = 0;
}
void SndBanksFree()
{
    B().slots.clear();
}

namespace {
bool IsGstrHeader(std::span<const uint8_t> header)
{
    return header.size() >= 4 && std::memcmp(header.data(), "GSTR", 4) == 0;
}
}  // namespace

// Reads the first region alone. Tags start after 8 bytes in a GSTR header and after 4 in others; a
// header with nothing beyond that counts as damaged.
int SndStreamHeaderRegion(std::span<const uint8_t> header, SndRegion& region)
{
    region = {};
    const uint32_t start = IsGstrHeader(header) ? 8 : kPatchHeaderBytes;
    if (header.size() <= start)
        return kSndDamagedData;
    SndTagCursor cursor(header, start);
    return SndParseRegion(cursor, region) == SndRegionEnd::Damaged ? kSndDamagedData : kSndOk;
}

int SndParseStreamHeader(std::span<const uint8_t> header, SndStreamFormat& format, SndStreamDetails& details,
                         SndStreamOffsets& offsets)
{
    format = {};
    details = {};
    offsets = {};
    const bool gstr = IsGstrHeader(header);
    SndRegion region;
    if (SndStreamHeaderRegion(header, region) != kSndOk)
        return kSndDamagedData;
    // For a GSTR header the frame count is the one value taken from the tags; the rest is set here
    // or stays at its default.
    if (gstr) {
        format.rate = 48000;
        details.flags = kFlagsRelativeOffsets;
        details.tag128 = 2;
    }
    offsets.frames = region.frames;
    if (gstr) {
        ResolveAzimuths(details.azimuthOffsets = {}, format.channels);
        return kSndOk;
    }
    // The format holds 16 bits, so a rate of 96000 is held at 65535 instead of wrapping to 30464.
    format.rate = static_cast<uint16_t>(std::min<uint32_t>(region.rate, 0xFFFF));
    format.channels = region.channels;
    format.codec = region.codec;
    details.priority = region.priority;
    details.sendLevel = region.sendLevel;
    details.bendSemitones = region.bendSemitones;
    details.tag128 = region.tag128;
    details.flags = region.flags;
    details.azimuthOffsets = region.azimuthOffsets;
    offsets.dataOffsets = region.dataOffsets;
    return kSndOk;
}

int SndGetPatchInfo(int slot, uint32_t patch, SndStreamFormat& format, SndStreamDetails& details,
                    SndStreamOffsets& offsets)
{
    const auto image = SndBankImage(slot);
    if (image.size() < kSndBankHeaderSize || patch >= ReadLe16(image, 6))
        return kSndBadHandle;
    const uint32_t entry = kSndBankHeaderSize + patch * 4;
    const uint32_t offset = ReadLe32(image, entry);
    if (offset == 0)
        return kSndBadHandle;
    SndLock();
    // Registration already parsed this patch, so entry plus offset lies inside the image.
    const int result = SndParseStreamHeader(image.subspan(entry + offset), format, details, offsets);
    SndUnlock();
    return result;
}

uint32_t SndBytesPerSecond(const SndStreamFormat& format)
{
    // k is the bytes per sample times 256, which keeps fractions in whole numbers: Pcm16 at 48000
    // Hz stereo gives 48000 * 2 * 512 / 256 = 192000, and Adpcm at 44100 Hz mono gives 23428,
    // rounded down. A codec without a case gives 0.
    uint32_t k = 0;
    switch (static_cast<SndCodec>(format.codec)) {
    case SndCodec::Pcm8:
        k = 256;
        break;
    case SndCodec::Pcm16:
        k = 512;
        break;
    case SndCodec::Adpcm:
        k = 136;
        break;
    case SndCodec::Speech:
        k = 51;
        break;
    case SndCodec::Speech2:
        k = 102;
        break;
    case SndCodec::Other16:
    case SndCodec::Other23:
        return 8u * format.channels;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(format.rate) * format.channels * k / 256);
}

}  // namespace audio
