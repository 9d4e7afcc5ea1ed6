/*
 * Turns pieces of game state into the byte chunks of a save's second part and back. A streaming
 * kind walks its ordered parts: it begins one, passes on its chunks or buffers until the part is
 * done, ends it and moves to the next. The parts keep their bytes in a member buffer and return
 * spans into it, so a caller must be finished with one span before asking for another. The filler
 * reads the kind's remaining count by reference and therefore has to come last. A part's failure
 * only sets a flag; the walk stops early only when a piece outgrows the total.
 */
#include "saves/save_kinds.h"

#include "core/resource/item_codec.h"
#include "saves/image_worker.h"
#include "saves/save_file.h"
#include "tdb/database.h"
#include "tdb/image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace saves {
namespace {

/// A database part's chunks: the packed and the unpacked length of the image, then the packed image.
constexpr size_t kLengthBytes = sizeof(uint32_t);
constexpr size_t kImageHeaderBytes = 2 * kLengthBytes;
constexpr uint8_t kImageCodec = static_cast<uint8_t>(core::GcmpCodecId::Lzh1);
/// No database of the game comes near this; a length above it is damage.
constexpr uint32_t kMaxUnpackedImage = 256u << 20;
constexpr size_t kBlobChecksumBytes = sizeof(uint32_t);
constexpr int kBitsPerByte = 8;

// Lowest byte first whatever the host's own order, so 0x0102 is stored as 02 01 00 00. The span
// must hold at least four bytes; those after them are left alone.
void PutLength(std::span<std::byte> out, uint32_t value)
{
    for (size_t i = 0; i < kLengthBytes; ++i)
        out[i] = static_cast<std::byte>(value >> (kBitsPerByte * i));
}

uint32_t GetLength(std::span<const std::byte> in)
{
    uint32_t value = 0;
    for (size_t i = 0; i < kLengthBytes; ++i)
        value |= std::to_integer<uint32_t>(in[i]) << (kBitsPerByte * i);
    return value;
}

}  // namespace

bool DatabaseSavePart::BeginSave()
{
    given_ = false;
    // When nothing is packed, these eight zero bytes are the whole chunk: both lengths read back
    // as 0, which EndLoad takes for an empty image.
    image_.assign(kImageHeaderBytes, std::byte{0});
    if (presence_ == DatabasePresence::Optional && !tdb::DbIsOpen(database_)) {
        ok_ = true;
        return true;
    }
    // The engine writes the image on the worker's thread; its pieces are gathered here.
    std::vector<std::byte> image;
    ok_ = WorkerSaveImage(database_, image) == tdb::DbResult::Ok && image.size() <= kMaxUnpackedImage;
    if (!ok_)
        return false;
    // Images are mostly empty record slots, and pack to a small share of their size.
    const std::optional<std::vector<std::byte>> packed = core::ItemCompress(kImageCodec, image);
    // The maximum counts the two lengths as well: a maximum of 1000 leaves 992 bytes for the
    // packed image. It must be at least 8, or the subtraction wraps.
    ok_ = packed && packed->size() <= maximumSize_ - kImageHeaderBytes;
    if (!ok_)
        return false;
    PutLength(std::span(image_).first(kLengthBytes), static_cast<uint32_t>(packed->size()));
    PutLength(std::span(image_).subspan(kLengthBytes), static_cast<uint32_t>(image.size()));
    image_.insert(image_.end(), packed->begin(), packed->end());
    return true;
}

// Taken over the unpacked image in a local buffer, so a save under way keeps its own image_.
std::optional<uint32_t> DatabaseSavePart::Checksum()
{
    if (presence_ == DatabasePresence::Optional && !tdb::DbIsOpen(database_))
        return kSaveCrcSeed;
    std::vector<uint8_t> image;
    if (tdb::DbSaveToMemory(database_, image) != tdb::DbResult::Ok)
        return std::nullopt;
    return SaveCrc(std::as_bytes(std::span(image)));
}

std::span<const std::byte> DatabaseSavePart::NextSaveChunk()
{
    if (given_)
        return {};
    given_ = true;
    // Set together with the chunk, so the walk ends the part at its next call. The bytes must
    // outlive this call, which is why only EndSave frees them.
    done = true;
    return image_;
}

bool DatabaseSavePart::EndSave()
{
    image_.clear();
    return ok_;
}

bool DatabaseSavePart::BeginLoad()
{
    given_ = false;
    ok_ = true;
    image_.assign(kImageHeaderBytes, std::byte{0});
    return true;
}

// Hands out two buffers: first the eight bytes of lengths, then, once the caller has filled them,
// room for the packed image. Only the second marks the part done, so ChunkConsumed does not end it
// after the lengths.
std::span<std::byte> DatabaseSavePart::NextLoadBuffer()
{
    if (!given_) {
        given_ = true;
        return image_;
    }
    if (image_.size() > kImageHeaderBytes)
        return {};
    const uint32_t packed = GetLength(image_);
    if (packed > maximumSize_ - kImageHeaderBytes ||
        GetLength(std::span(image_).subspan(kLengthBytes)) > kMaxUnpackedImage) {
        ok_ = false;  // no image of this part can be that long
        return {};
    }
    image_.resize(kImageHeaderBytes + packed);
    // A packed length of 0 makes the span below empty, and the walk then ends the part without
    // waiting for ChunkConsumed.
    done = true;
    return std::span(image_).subspan(kImageHeaderBytes);
}

bool DatabaseSavePart::EndLoad()
{
    const uint32_t packed = image_.size() >= kImageHeaderBytes ? GetLength(image_) : 0;
    if (!ok_ || packed == 0) {
        // A length of 0 is accepted for an optional database alone. Testing ok_ keeps it apart
        // from lengths that NextLoadBuffer refused.
        const bool empty = ok_ && image_.size() == kImageHeaderBytes;
        image_.clear();
        return empty && presence_ == DatabasePresence::Optional;
    }
    // NextLoadBuffer has already held this length to kMaxUnpackedImage, so a damaged one can't ask
    // for more memory than that.
    std::vector<std::byte> image(GetLength(std::span(image_).subspan(kLengthBytes)));
    const bool unpacked = core::ItemDecode(kImageCodec, std::span(image_).subspan(kImageHeaderBytes), image,
                                           "save part") == core::ErrorCode::Ok;
    image_.clear();
    if (!unpacked)
        return false;
    // The whole file has passed its checks before any part is loaded; the engine reads the image on the worker's
    // thread.
    return WorkerLoadImage(database_, image, loadMode_) == tdb::DbResult::Ok;
}

// A blob shorter than four bytes is treated as having nothing to check, instead of being cut past
// its end.
uint32_t StateBlobChecksum(std::span<const std::byte> blob)
{
    // A register that starts at 0 is the saves' CRC with its usual seed.
    return SaveCrc(blob.subspan(std::min(kBlobChecksumBytes, blob.size())));
}

bool StateBlobPart::Build(std::vector<std::byte>& blob) const
{
    // The fill gives bytes that the writer leaves alone a fixed value, so equal records make an
    // equal blob and an equal checksum. The writer has 4092 of the 4096 bytes.
    blob.assign(kSize, FillerPart::kFill);
    std::fill_n(blob.begin(), kBlobChecksumBytes, std::byte{0});
    const bool ok = writer_(std::span(blob).subspan(kBlobChecksumBytes));
    PutLength(blob, StateBlobChecksum(blob));
    return ok;
}

bool StateBlobPart::BeginSave()
{
    given_ = false;
    ok_ = Build(blob_);
    return ok_;
}

std::optional<uint32_t> StateBlobPart::Checksum()
{
    std::vector<std::byte> blob;
    if (!Build(blob))
        return std::nullopt;
    return SaveCrc(blob);
}

std::span<const std::byte> StateBlobPart::NextSaveChunk()
{
    if (given_)
        return {};
    given_ = true;
    done = true;
    return blob_;
}

bool StateBlobPart::EndSave()
{
    blob_.clear();
    return ok_;
}

bool StateBlobPart::BeginLoad()
{
    given_ = false;
    blob_.assign(kSize, std::byte{0});
    return true;
}

std::span<std::byte> StateBlobPart::NextLoadBuffer()
{
    if (given_)
        return {};
    given_ = true;
    done = true;
    return blob_;
}

bool StateBlobPart::EndLoad()
{
    // A blob whose checksum fails is left out silently: the state it holds is a convenience, not the career.
    bool applied = true;
    if (blob_.size() == kSize && GetLength(blob_) == StateBlobChecksum(blob_))
        applied = reader_(std::span<const std::byte>(blob_).subspan(kBlobChecksumBytes));
    blob_.clear();
    return applied;
}

bool FillerPart::BeginSave()
{
    given_ = false;
    // The count is live: the earlier parts have already been taken off it. With a total of 7105
    // and 7000 bytes handed out, the filler makes 105.
    buffer_.assign(remaining_, kFill);
    return true;
}

bool FillerPart::BeginLoad()
{
    given_ = false;
    // The padding is read too and then dropped, so that the load's buffers add up to the kind's
    // total.
    buffer_.assign(remaining_, std::byte{0});
    return true;
}

std::span<const std::byte> FillerPart::NextSaveChunk()
{
    if (given_ || buffer_.empty())
        return {};
    given_ = true;
    done = true;
    return buffer_;
}

std::span<std::byte> FillerPart::NextLoadBuffer()
{
    if (given_ || buffer_.empty())
        return {};
    given_ = true;
    done = true;
    return buffer_;
}

bool FillerPart::Release()
{
    buffer_.clear();
    return true;
}

std::string SaveKind::DisplayNameWithNumber(int number) const
{
    return std::string(descriptor_.displayName) + "-" + std::to_string(number);
}

std::string SaveKind::NameForNumber(int number) const
{
    return std::string(descriptor_.namePrefix) + std::to_string(number);
}

// With the prefix "Career", "Career12" and "Career+12" give 12, and so does "Career12b", as
// parsing stops at the first character that is no digit. A number too large for an int gives 0.
int SaveKind::NumberFromName(std::string_view name) const
{
    if (!name.starts_with(descriptor_.namePrefix))
        return 0;
    const std::string_view rest = name.substr(descriptor_.namePrefix.size());
    int number = 0;
    const char* end = rest.data() + rest.size();
    const char* start = rest.data();
    if (start != end && *start == '+')
        ++start;
    const std::from_chars_result result = std::from_chars(start, end, number);
    return result.ec == std::errc() ? number : 0;
}

// Leaves failed_ alone: the walks call this as they finish, and PartFailed must still answer for
// the walk that just ended.
size_t SaveFilePrepare(StreamingSaveKind& kind)
{
    kind.current_ = 0;
    for (SavePart* part : kind.parts_) {
        part->begun = false;
        part->done = false;
    }
    kind.remaining_ = kind.Descriptor().secondSize;
    return kind.remaining_;
}

std::optional<uint32_t> SaveFileChecksum(const SaveKind& kind)
{
    uint32_t checksum = kSaveCrcSeed;
    for (SavePart* part : kind.Parts()) {
        const std::optional<uint32_t> own = part->Checksum();
        if (!own)
            return std::nullopt;
        std::array<std::byte, sizeof(uint32_t)> bytes{};
        PutLength(bytes, *own);
        // Each step starts from the checksum so far, so the order of the parts counts as well as
        // their contents.
        checksum = SaveCrc(bytes, checksum);
    }
    return checksum;
}

void StreamingSaveKind::PrepareLoad(bool silent)
{
    SaveFilePrepare(*this);
    failed_ = false;
    silent_ = silent;
}

bool StreamingSaveKind::FillSave(std::span<std::byte> first, std::span<std::byte> /*second*/)
{
    FillFirst(first);
    SaveFilePrepare(*this);
    failed_ = false;
    return true;
}

// A part is ended one call after it gave its last chunk, because its buffer must live until the
// caller has copied it. The empty span that closes the walk also resets it, so one more call would
// start again at the first part.
std::span<const std::byte> StreamingSaveKind::NextSaveChunk()
{
    while (SavePart* part = Current()) {
        if (part->done) {
            if (!part->EndSave())
                failed_ = true;
            ++current_;
            continue;
        }
        if (!part->begun) {
            part->begun = true;
            if (!part->BeginSave())
                failed_ = true;
        }
        const std::span<const std::byte> chunk = part->NextSaveChunk();
        if (chunk.empty()) {
            part->done = true;
            continue;
        }
        if (chunk.size() > remaining_) {
            failed_ = true;  // the parts outgrew the kind's total
            break;
        }
        remaining_ -= chunk.size();
        return chunk;
    }
    SaveFilePrepare(*this);
    return {};
}

std::span<std::byte> StreamingSaveKind::NextLoadBuffer()
{
    while (SavePart* part = Current()) {
        if (part->done) {
            if (!part->EndLoad())
                failed_ = true;
            ++current_;
            continue;
        }
        if (!part->begun) {
            // Holds once in a walk, before the first part begins, so the reset can't wipe what a
            // part has already loaded.
            if (current_ == 0 && !silent_)
                ResetForLoad();  // the file has passed its checks before the first buffer is asked
            part->begun = true;
            if (!part->BeginLoad())
                failed_ = true;
        }
        const std::span<std::byte> buffer = part->NextLoadBuffer();
        if (buffer.empty()) {
            part->done = true;
            continue;
        }
        if (buffer.size() > remaining_) {
            failed_ = true;
            break;
        }
        remaining_ -= buffer.size();
        return buffer;
    }
    SaveFilePrepare(*this);
    return {};
}

// Ends a part as soon as its last buffer is filled. NextLoadBuffer ends the others, such as a part
// that gave an empty buffer; as current_ moves on here, no part is ended twice.
void StreamingSaveKind::ChunkConsumed()
{
    SavePart* part = Current();
    if (part && part->done) {
        if (!part->EndLoad())
            failed_ = true;
        ++current_;
    }
}

}  // namespace saves
