// Save kinds and save parts. A kind knows the name prefix, display name and part sizes of one kind of save; a
// streaming kind makes its second part from an ordered list of parts, each of which writes and reads one piece of the
// game's state, and a filler that pads the part to the kind's fixed size. A part that fails marks the whole save or
// load as failed, so a broken save is never reported as made. Every kind answers a checksum over its parts, with
// which the save and load screens tell whether the career has changed since the checksum was recorded.
#pragma once

#include "saves/save_file.h"
#include "tdb/image.h"
#include "tdb/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

/// The fixed facts of one kind of save.
struct SaveKindDescriptor {
    uint32_t secondSize = 0;  ///< a streaming kind's total
    uint32_t firstSize = 0;
    std::string_view namePrefix;
    std::string_view displayName;
    uint32_t flags = 0;
};

inline constexpr SaveKindDescriptor kCareerSaveKind{2'252'800, 48, "Career", "Skivor Career", 1};
inline constexpr SaveKindDescriptor kRosterSaveKind{512'000, 16, "Online Roster", "Online Roster", 0};
inline constexpr SaveKindDescriptor kExportSaveKind{7105, 0, "Brastow 01 Export", "Brastow KGL 01 Export", 0};

/// One piece of state in a streamed save. A part marks itself done with its last chunk, or by giving none.
class SavePart {
public:
    virtual ~SavePart() = default;
    /// False when the part can't start; the walk goes on with an empty part, and the save or load fails at its end.
    [[nodiscard]] virtual bool BeginSave() = 0;
    [[nodiscard]] virtual bool BeginLoad() = 0;
    [[nodiscard]] virtual bool EndSave() = 0;
    /// Applies what was read; false when it was refused.
    [[nodiscard]] virtual bool EndLoad() = 0;
    [[nodiscard]] virtual std::span<const std::byte> NextSaveChunk() = 0;
    [[nodiscard]] virtual std::span<std::byte> NextLoadBuffer() = 0;
    /// The most it writes.
    [[nodiscard]] virtual size_t MaximumSize() const = 0;
    /// The saves' CRC over the bytes the part would write now, unpacked; nothing when they can't be made.
    [[nodiscard]] virtual std::optional<uint32_t> Checksum() = 0;
    bool begun = false;
    bool done = false;
};

/// Whether a database that is not open is a failure of its part or simply not saved.
enum class DatabasePresence : uint8_t { Required, Optional };

/// A whole database image, packed, written and read through memory; the image checks itself before a table is
/// touched. The maximum size is that of the packed image with its two lengths. An optional database that is not open is
/// saved as an empty image, and an empty image loads nothing.
class DatabaseSavePart : public SavePart {
public:
    /// `loadMode` says what becomes of the database's tables when the image comes in: the franchise keeps the tables
    /// that its saves leave out, and takes the image's rows into the others.
    DatabaseSavePart(tdb::FourCc database, size_t maximumSize, DatabasePresence presence = DatabasePresence::Required,
                     tdb::DbLoadMode loadMode = tdb::DbLoadMode::Replace)
        : database_(database), maximumSize_(maximumSize), presence_(presence), loadMode_(loadMode)
    {}
    bool BeginSave() override;
    bool BeginLoad() override;
    bool EndSave() override;
    bool EndLoad() override;
    std::span<const std::byte> NextSaveChunk() override;
    std::span<std::byte> NextLoadBuffer() override;
    size_t MaximumSize() const override { return maximumSize_; }
    /// Over the image as the database writes it; a database that is not open and may be missing has no bytes.
    std::optional<uint32_t> Checksum() override;

private:
    tdb::FourCc database_;
    size_t maximumSize_;
    DatabasePresence presence_;
    tdb::DbLoadMode loadMode_;
    std::vector<std::byte> image_;
    bool given_ = false;
    bool ok_ = true;
};

/// The state blob: a checksum and the records of the game's state providers, applied only when the checksum holds.
class StateBlobPart : public SavePart {
public:
    static constexpr size_t kSize = 4096;
    /// Writes the providers' records into the blob from byte 4; false when they don't fit.
    using Writer = std::function<bool(std::span<std::byte> records)>;
    using Reader = std::function<bool(std::span<const std::byte> records)>;
    StateBlobPart(Writer writer, Reader reader) : writer_(std::move(writer)), reader_(std::move(reader)) {}
    bool BeginSave() override;
    bool BeginLoad() override;
    bool EndSave() override;
    bool EndLoad() override;
    std::span<const std::byte> NextSaveChunk() override;
    std::span<std::byte> NextLoadBuffer() override;
    size_t MaximumSize() const override { return kSize; }
    /// Over the whole block, its own checksum included.
    std::optional<uint32_t> Checksum() override;

private:
    /// The block as a save writes it; false when the providers' records don't fit.
    [[nodiscard]] bool Build(std::vector<std::byte>& blob) const;
    Writer writer_;
    Reader reader_;
    std::vector<std::byte> blob_;
    bool given_ = false;
    bool ok_ = true;
};

/// The blob's checksum over its bytes from byte 4: the saves' CRC register started at 0.
[[nodiscard]] uint32_t StateBlobChecksum(std::span<const std::byte> blob);

/// Fills what the parts before it left of the kind's total.
class FillerPart : public SavePart {
public:
    static constexpr std::byte kFill{0xCD};
    /// `remaining` is the kind's count of what is left of its total.
    explicit FillerPart(const size_t& remaining) : remaining_(remaining) {}
    bool BeginSave() override;
    bool BeginLoad() override;
    bool EndSave() override { return Release(); }
    bool EndLoad() override { return Release(); }
    std::span<const std::byte> NextSaveChunk() override;
    std::span<std::byte> NextLoadBuffer() override;
    size_t MaximumSize() const override { return remaining_; }
    /// Padding says nothing of the career: the bare seed.
    std::optional<uint32_t> Checksum() override { return kSaveCrcSeed; }

private:
    bool Release();
    const size_t& remaining_;
    std::vector<std::byte> buffer_;
    bool given_ = false;
};

/// A kind of save, as the save-data client calls it.
class SaveKind {
public:
    explicit SaveKind(const SaveKindDescriptor& descriptor) : descriptor_(descriptor) {}
    virtual ~SaveKind() = default;

    virtual void PrepareLoad(bool /*silent*/) {}
    /// Fills the first part (and a non-streamed second); false when nothing is to be written.
    [[nodiscard]] virtual bool FillSave(std::span<std::byte> first, std::span<std::byte> second) = 0;
    /// False when the loaded state was refused.
    [[nodiscard]] virtual bool LoadDone(std::span<const std::byte> /*first*/, std::span<const std::byte> /*second*/)
    {
        return true;
    }
    [[nodiscard]] virtual bool LoadDoneFirstOnly(std::span<const std::byte> /*first*/) { return true; }
    virtual void SaveDone() {}
    [[nodiscard]] virtual std::span<const std::byte> NextSaveChunk() { return {}; }
    [[nodiscard]] virtual std::span<std::byte> NextLoadBuffer() { return {}; }
    virtual void ChunkConsumed() {}
    /// True after a part failed in the save or load now running.
    [[nodiscard]] virtual bool PartFailed() const { return false; }
    [[nodiscard]] virtual bool Busy() const { return false; }
    [[nodiscard]] virtual bool Raw() const { return false; }
    /// The parts that a save of the kind streams, in order; none for a kind that streams nothing of its own.
    [[nodiscard]] virtual std::span<SavePart* const> Parts() const { return {}; }

    [[nodiscard]] const SaveKindDescriptor& Descriptor() const { return descriptor_; }
    /// "prefix-n"
    [[nodiscard]] std::string DisplayNameWithNumber(int number) const;
    /// "prefixn"
    [[nodiscard]] std::string NameForNumber(int number) const;
    /// The decimal number after the prefix; 0 when there is none.
    [[nodiscard]] int NumberFromName(std::string_view name) const;

private:
    const SaveKindDescriptor& descriptor_;
};

/// A kind whose second part is streamed from its parts, after which its own filler pads it to the kind's total.
class StreamingSaveKind : public SaveKind {
public:
    StreamingSaveKind(const SaveKindDescriptor& descriptor, std::vector<SavePart*> parts)
        : SaveKind(descriptor), parts_(std::move(parts))
    {
        parts_.push_back(&filler_);
    }
    void PrepareLoad(bool silent) override;
    bool FillSave(std::span<std::byte> first, std::span<std::byte> second) override;
    std::span<const std::byte> NextSaveChunk() override;
    std::span<std::byte> NextLoadBuffer() override;
    void ChunkConsumed() override;
    bool PartFailed() const override { return failed_; }
    std::span<SavePart* const> Parts() const override { return parts_; }

    /// What is left of the kind's total; the filler reads it.
    [[nodiscard]] const size_t& Remaining() const { return remaining_; }

protected:
    /// The kind's own first part; nothing by default.
    virtual void FillFirst(std::span<std::byte> /*first*/) {}
    /// Per-career state that a load replaces, reset once the file has passed its checks.
    virtual void ResetForLoad() {}

private:
    friend size_t SaveFilePrepare(StreamingSaveKind& kind);
    SavePart* Current() { return current_ < parts_.size() ? parts_[current_] : nullptr; }

    std::vector<SavePart*> parts_;
    size_t current_ = 0;
    size_t remaining_ = 0;
    FillerPart filler_{remaining_};
    bool failed_ = false;
    bool silent_ = false;
};

/// Readies a kind for a save or a load: back to its first part, every part's progress cleared, and the whole of the
/// kind's total left for the parts and the filler that pads them. Returns that total.
size_t SaveFilePrepare(StreamingSaveKind& kind);

/// The checksum of a kind's parts: the saves' CRC, begun with its seed, over each part's own checksum as four bytes,
/// lowest first. A kind without parts answers the seed; nothing when a part's bytes could not be made.
[[nodiscard]] std::optional<uint32_t> SaveFileChecksum(const SaveKind& kind);

}  // namespace saves
