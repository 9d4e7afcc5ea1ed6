// The stream drivers that images are read from and written to: memory blocks, files and resource items.
#include "tdb/streams.h"

#include "pending/core_io.h"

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

/// A whole file or resource item, read at the first open and written at the close.
class WholeStream : public DbIoOps {
public:
    DbResult Open(DbAccess access, size_t length) override
    {
        access_ = access;
        position_ = 0;
        failed_ = false;
        bytes_.clear();
        if (access == DbAccess::Read)
            return Load(bytes_) ? DbResult::Ok : DbResult::StreamFailure;
        DB_TRY(PrepareWrite(length));
        bytes_.reserve(length);
        return DbResult::Ok;
    }
    DbResult Close() override
    {
        const bool commit = access_ == DbAccess::Write && !failed_;
        const bool failed = failed_;
        access_ = DbAccess::Read;
        failed_ = true;  // closed: nothing more moves
        if (commit)
            return Commit(bytes_) ? DbResult::Ok : DbResult::StreamFailure;
        return failed ? DbResult::StreamFailure : DbResult::Ok;
    }
    DbResult Read(std::span<uint8_t> bytes) override
    {
        if (failed_ || access_ != DbAccess::Read)
            return Fail();
        if (bytes.size() > bytes_.size() - std::min(position_, bytes_.size()))
            return DbResult::StreamFailure;
        if (!bytes.empty())
            std::memcpy(bytes.data(), bytes_.data() + position_, bytes.size());
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        if (failed_ || access_ != DbAccess::Write)
            return Fail();
        DB_TRY(CheckWrite(position_ + bytes.size()));
        if (bytes_.size() < position_)
            bytes_.resize(position_, 0);
        bytes_.resize(std::max(bytes_.size(), position_ + bytes.size()));
        if (!bytes.empty())
            std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
        position_ += bytes.size();
        return DbResult::Ok;
    }
    DbResult Skip(size_t count) override
    {
        if (failed_)
            return DbResult::StreamFailure;
        position_ += count;
        return DbResult::Ok;
    }

protected:
    virtual bool Load(std::vector<uint8_t>& bytes) = 0;
    virtual DbResult PrepareWrite(size_t length) = 0;
    virtual DbResult CheckWrite(size_t end) = 0;
    virtual bool Commit(std::span<const uint8_t> bytes) = 0;

private:
    DbResult Fail()
    {
        failed_ = true;
        return DbResult::StreamFailure;
    }

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    DbAccess access_ = DbAccess::Read;
    bool failed_ = false;
};

class FileStream final : public WholeStream {
public:
    explicit FileStream(std::string_view name) : name_(name) {}

private:
    bool Load(std::vector<uint8_t>& bytes) override { return pending::FileReadWhole(name_, bytes); }
    DbResult PrepareWrite(size_t) override { return DbResult::Ok; }
    DbResult CheckWrite(size_t) override { return DbResult::Ok; }
    bool Commit(std::span<const uint8_t> bytes) override { return pending::FileWriteWhole(name_, bytes); }

    std::string name_;
};

/// An item of a resource file: an image written over it must have the item's size.
class ResourceStream final : public WholeStream {
public:
    ResourceStream(std::string_view fileName, int32_t item) : fileName_(fileName), item_(item) {}

private:
    bool Load(std::vector<uint8_t>& bytes) override { return pending::ResourceItemRead(fileName_, item_, bytes); }
    DbResult PrepareWrite(size_t length) override
    {
        if (!pending::ResourceItemSize(fileName_, item_, size_) || size_ != length)
            return DbResult::StreamFailure;
        return DbResult::Ok;
    }
    DbResult CheckWrite(size_t end) override { return end <= size_ ? DbResult::Ok : DbResult::BadArgument; }
    bool Commit(std::span<const uint8_t> bytes) override { return pending::ResourceItemWrite(fileName_, item_, bytes); }

    std::string fileName_;
    int32_t item_;
    size_t size_ = 0;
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
