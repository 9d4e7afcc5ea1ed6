// The stream drivers that images are read from and written to: memory blocks, files and resource items.
#include "tdb/streams.h"

#include "core/file/file_system.h"
#include "core/resource/resource_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tdb {

namespace {

/// A block that the image must use up exactly: a transfer past its end is misuse, a close before its end a failure.
class MemoryStream final : public DbIoOps {
public:
    MemoryStream(const uint8_t* source, uint8_t* target, size_t length)
        : source_(source), target_(target), length_(length)
    {}

    DbResult Open(DbAccess access, size_t) override
    {
        if ((access == DbAccess::Read && source_ == nullptr && length_ > 0) ||
            (access == DbAccess::Write && target_ == nullptr && length_ > 0))
            return DbResult::StreamFailure;
        access_ = access;
        position_ = 0;
        open_ = true;
        return DbResult::Ok;
    }
    DbResult Close() override
    {
        if (!open_)
            return DbResult::BadArgument;
        open_ = false;
        return position_ == length_ ? DbResult::Ok : DbResult::StreamFailure;
    }
    DbResult Read(std::span<uint8_t> bytes) override
    {
        if (!open_ || access_ != DbAccess::Read || bytes.size() > length_ - position_)
            return DbResult::BadArgument;
        if (!bytes.empty())
            std::memcpy(bytes.data(), source_ + position_, bytes.size());
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        if (!open_ || access_ != DbAccess::Write || bytes.size() > length_ - position_)
            return DbResult::BadArgument;
        if (!bytes.empty())
            std::memcpy(target_ + position_, bytes.data(), bytes.size());
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Skip(size_t count) override
    {
        if (!open_ || count > length_ - position_)
            return DbResult::BadArgument;
        position_ += count;
        return DbResult::Ok;
    }

private:
    const uint8_t* source_;
    uint8_t* target_;
    size_t length_;
    size_t position_ = 0;
    DbAccess access_ = DbAccess::Read;
    bool open_ = false;
};

/// Device of the game's file system that images are written to.
constexpr core::FsDevice kWriteDevice = core::FsDeviceOf(core::FsKind::Install) | core::kFsNewFile;

std::span<std::byte> AsBytes(std::span<uint8_t> bytes)
{
    return std::as_writable_bytes(bytes);
}

/// A file of the game's file system. Reading goes at the handle's position. Writing gathers the image and hands it
/// to the file system whole at the close, and only when it holds the length given at the open: a save that fails
/// half-way leaves the file that was there before, rather than the part that was written.
class FileStream final : public DbIoOps {
public:
    explicit FileStream(std::string_view name) : name_(name) {}
    ~FileStream() override
    {
        // A read left open holds nothing that closing can lose; an unclosed write is dropped unwritten.
        if (handle_ != core::kFsNoHandle)
            static_cast<void>(core::FsClose(handle_));
    }

    DbResult Open(DbAccess access, size_t length) override
    {
        if (handle_ != core::kFsNoHandle || writing_)
            return DbResult::BadArgument;
        if (access == DbAccess::Write) {
            writing_ = true;
            expected_ = length;
            gathered_.clear();
            gathered_.reserve(length);
            return DbResult::Ok;
        }
        handle_ = core::FsOpen(name_, core::kFsDefaultDevice);
        return handle_ != core::kFsNoHandle ? DbResult::Ok : DbResult::StreamFailure;
    }
    DbResult Close() override
    {
        if (writing_)
            return Commit();
        if (handle_ == core::kFsNoHandle)
            return DbResult::BadArgument;
        const core::ErrorCode closed = core::FsClose(handle_);
        handle_ = core::kFsNoHandle;
        return closed == core::ErrorCode::Ok ? DbResult::Ok : DbResult::StreamFailure;
    }
    DbResult Read(std::span<uint8_t> bytes) override
    {
        if (writing_)
            return DbResult::BadArgument;
        if (bytes.empty())
            return DbResult::Ok;
        const int64_t read = core::FsRead(handle_, AsBytes(bytes));
        return read == static_cast<int64_t>(bytes.size()) ? DbResult::Ok : DbResult::StreamFailure;
    }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        if (!writing_)
            return DbResult::BadArgument;
        gathered_.insert(gathered_.end(), bytes.begin(), bytes.end());
        return DbResult::Ok;
    }
    DbResult Skip(size_t count) override
    {
        if (writing_) {
            gathered_.resize(gathered_.size() + count);  // the bytes passed over read as zero
            return DbResult::Ok;
        }
        const core::ErrorCode moved = core::FsSeek(handle_, static_cast<int64_t>(count), core::FsOrigin::Position);
        return moved == core::ErrorCode::Ok ? DbResult::Ok : DbResult::StreamFailure;
    }

private:
    DbResult Commit()
    {
        writing_ = false;
        std::vector<uint8_t> image = std::move(gathered_);
        gathered_ = {};
        if (image.size() != expected_)
            return DbResult::StreamFailure;  // the save stopped short: the old file stays
        const int32_t handle = core::FsOpen(name_, kWriteDevice);
        if (handle == core::kFsNoHandle)
            return DbResult::StreamFailure;
        const int64_t written = image.empty() ? 0 : core::FsWrite(handle, std::as_bytes(std::span(image)));
        const core::ErrorCode closed = core::FsClose(handle);
        return written == static_cast<int64_t>(image.size()) && closed == core::ErrorCode::Ok ? DbResult::Ok
                                                                                              : DbResult::StreamFailure;
    }

    std::string name_;
    int32_t handle_ = core::kFsNoHandle;
    bool writing_ = false;
    size_t expected_ = 0;
    std::vector<uint8_t> gathered_;
};

/// An item of a resource file: read whole at the first read, written over whole at the close. A stream that was
/// read and then written, or the other way round, has failed. The file is left open or closed as it was found.
class ResourceStream final : public DbIoOps {
public:
    ResourceStream(std::string_view fileName, int32_t item) : fileName_(fileName), item_(item) {}
    ~ResourceStream() override
    {
        if (file_ != nullptr && !wasOpen_)
            static_cast<void>(core::ResClose(file_));
    }

    DbResult Open(DbAccess access, size_t length) override
    {
        if (file_ != nullptr || item_ < 0)
            return DbResult::BadArgument;
        wasOpen_ = core::ResIsFileOpen(fileName_);
        file_ = core::ResOpen(fileName_, core::kFsDefaultDevice);
        if (file_ == nullptr)
            return DbResult::StreamFailure;
        size_ = static_cast<uint32_t>(item_) < core::ResItemCount(file_)
                    ? core::ResGetItemSize(file_, static_cast<uint32_t>(item_))
                    : 0;
        if (static_cast<uint32_t>(item_) >= core::ResItemCount(file_) ||
            (access == DbAccess::Write && length != size_)) {
            // An open that fails leaves the file as it found it.
            if (!wasOpen_)
                static_cast<void>(core::ResClose(file_));
            file_ = nullptr;
            return DbResult::StreamFailure;
        }
        mode_ = Mode::Idle;
        position_ = 0;
        return DbResult::Ok;
    }
    DbResult Close() override
    {
        if (file_ == nullptr)
            return DbResult::BadArgument;
        DbResult result = mode_ == Mode::Failed ? DbResult::StreamFailure : DbResult::Ok;
        if (mode_ == Mode::Writing &&
            core::ResWriteItem(file_, static_cast<uint32_t>(item_), std::as_bytes(std::span(buffer_))) !=
                static_cast<int64_t>(buffer_.size()))
            result = DbResult::StreamFailure;
        const bool closed = wasOpen_ || core::ResClose(file_) == core::ErrorCode::Ok;
        file_ = nullptr;
        buffer_ = {};
        mode_ = Mode::Closed;
        return FirstFailure(result, closed ? DbResult::Ok : DbResult::StreamFailure);
    }
    DbResult Read(std::span<uint8_t> bytes) override
    {
        if (mode_ == Mode::Idle) {
            buffer_.resize(size_);
            mode_ = core::ResReadItem(file_, static_cast<uint32_t>(item_),
                                      std::as_writable_bytes(std::span(buffer_))) == core::ErrorCode::Ok
                        ? Mode::Reading
                        : Mode::Failed;
        } else if (mode_ == Mode::Writing) {
            mode_ = Mode::Failed;
        }
        if (mode_ != Mode::Reading)
            return DbResult::StreamFailure;
        if (bytes.size() > size_ - position_)
            return DbResult::BadArgument;
        std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(position_), bytes.size(), bytes.begin());
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        if (mode_ == Mode::Idle) {
            buffer_.assign(size_, 0);
            mode_ = Mode::Writing;
        } else if (mode_ == Mode::Reading) {
            mode_ = Mode::Failed;
        }
        if (mode_ != Mode::Writing)
            return DbResult::StreamFailure;
        if (bytes.size() > size_ - position_)
            return DbResult::BadArgument;
        std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Skip(size_t count) override
    {
        if (file_ == nullptr)
            return DbResult::BadArgument;
        position_ += count;
        return DbResult::Ok;
    }

private:
    enum class Mode { Idle, Reading, Writing, Closed, Failed };

    std::string fileName_;
    int32_t item_;
    core::ResFileT* file_ = nullptr;
    bool wasOpen_ = false;
    size_t size_ = 0;
    size_t position_ = 0;
    Mode mode_ = Mode::Idle;
    std::vector<uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<DbIoOps> DbMemorySource(std::span<const uint8_t> block)
{
    return std::make_unique<MemoryStream>(block.data(), nullptr, block.size());
}

std::unique_ptr<DbIoOps> DbMemoryTarget(std::span<uint8_t> block)
{
    return std::make_unique<MemoryStream>(nullptr, block.data(), block.size());
}

std::unique_ptr<DbIoOps> DbFileStream(std::string_view fileName)
{
    return std::make_unique<FileStream>(fileName);
}

std::unique_ptr<DbIoOps> DbResourceStream(std::string_view fileName, int32_t item)
{
    return std::make_unique<ResourceStream>(fileName, item);
}

}  // namespace tdb
