/*
 * Checks saves from the checksum up to the file on disk. SaveCrc is compared with a slow bitwise
 * model, and images from SaveImage are damaged, cut and lengthened before ParseSaveImage sees
 * them. The SaveFiles tests then send WriteSave and ReadSave through a temporary folder, which has
 * to be set before the first path is used. The last test forks children that are stopped partway
 * through a write, while the parent reads the folder they share, so it needs a POSIX system.
 */
#include "saves/save_file.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace saves {
namespace {

std::vector<std::byte> Bytes(std::string_view text)
{
    std::vector<std::byte> bytes;
    for (const char c : text)
        bytes.push_back(static_cast<std::byte>(c));
    return bytes;
}

// The parts are 22 and 26 bytes long. The lengths differ, so swapped parts would be noticed, and
// the image stays short enough to damage at every byte.
const SaveParts kParts{Bytes("the franchise's tables"), Bytes("the season manager's block")};

/// The definition, a bit at a time: each bit enters the register at the bottom, and the bit that leaves the top
/// brings the polynomial in.
uint32_t BitwiseCrc(std::span<const std::byte> data, uint32_t seed = 0xFFFFFFFF)
{
    // The seed is inverted on the way in and the result on the way out, so a result can be passed
    // as the next seed and the register carries on where it stopped. The default seed starts it at
    // 0. No zero bits are appended: the single byte 0x0B leaves 0x0000000B in the register and
    // gives 0xFFFFFFF4.
    uint32_t crc = ~seed;
    for (const std::byte b : data) {
        for (int bit = 7; bit >= 0; --bit) {
            // Read before the shift, which pushes this bit out.
            const bool top = crc & 0x80000000;
            crc = (crc << 1) | ((std::to_integer<uint32_t>(b) >> bit) & 1);
            if (top)
                crc ^= 0x04C11DB7;
        }
    }
    return ~crc;
}

TEST(SaveCrc, FollowsItsDefinitionAndChainsOverPieces)
{
    std::vector<std::byte> data;
    for (int i = 0; i < 600; ++i)
        data.push_back(static_cast<std::byte>((i * 37 + 11) & 0xFF));
    // The lengths cover no data, less than the 32-bit register holds, exactly its four bytes, and
    // more.
    for (const size_t length : {0u, 1u, 4u, 9u, 255u, 600u}) {
        const std::span<const std::byte> piece = std::span(data).first(length);
        EXPECT_EQ(SaveCrc(piece), BitwiseCrc(piece)) << length;
    }
    // 123 is not a multiple of 4, so the split would fall inside a word for a checksum that takes
    // four bytes at a time.
    const uint32_t head = SaveCrc(std::span(data).first(123));
    EXPECT_EQ(SaveCrc(std::span(data).subspan(123), head), SaveCrc(data));
    EXPECT_EQ(SaveCrc({}), kSaveCrcSeed) << "an empty piece passes its seed on";
}

TEST(SaveImage, HasTheStatedHeader)
{
    const std::vector<std::byte> image = SaveImage(kParts);
    ASSERT_EQ(image.size(), kSaveHeaderSize + kParts.first.size() + kParts.second.size());
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(image.data()), 4), "20CM");
    // 22 fits in one byte, so byte 8 alone shows the first part's length.
    EXPECT_EQ(std::to_integer<size_t>(image[8]), kParts.first.size());
    SaveParts parts;
    ASSERT_EQ(ParseSaveImage(image, parts), SaveResult::Ok);
    EXPECT_EQ(parts.first, kParts.first);
    EXPECT_EQ(parts.second, kParts.second);
}

TEST(SaveImage, EveryFlippedByteAndEveryCutIsRefused)
{
    const std::vector<std::byte> image = SaveImage(kParts);
    for (size_t at = 0; at < image.size(); ++at) {
        std::vector<std::byte> damaged = image;
        // An exclusive or with a nonzero value always changes the byte, whatever it held. The loop
        // reaches the header as well as both parts.
        damaged[at] ^= std::byte{0x10};
        SaveParts parts{Bytes("untouched"), {}};
        ASSERT_EQ(ParseSaveImage(damaged, parts), SaveResult::Damaged) << "byte " << at;
        ASSERT_EQ(parts.first, Bytes("untouched")) << "nothing is handed out from a damaged save";
    }
    for (size_t length = 0; length < image.size(); ++length) {
        SaveParts parts;
        ASSERT_EQ(ParseSaveImage(std::span(image).first(length), parts), SaveResult::Damaged) << length;
    }
    // One byte too many is refused as well, so the image's size has to match its contents exactly.
    std::vector<std::byte> longer = image;
    longer.push_back(std::byte{0});
    SaveParts parts;
    EXPECT_EQ(ParseSaveImage(longer, parts), SaveResult::Damaged);
}

TEST(SaveNames, OnlyPlainNamesAreTaken)
{
    for (const std::string_view name : {"franchise01", "My Career", "a-b_c", "x"})
        EXPECT_TRUE(IsValidSaveName(name)) << name;
    // Empty names, dots, separators and a leading space are all refused, which keeps a name from
    // leading out of the save folder. The last name has only letters and digits, so it is its
    // length of 32 that rules it out.
    for (const std::string_view name : {"", "..", "../settings", "a/b", "a\\b", " lead", "name.fra",
                                        "a name of thirty-two characters!", "abcdefghijklmnopqrstuvwxyz012345"})
        EXPECT_FALSE(IsValidSaveName(name)) << name;
}

class SaveFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. The folder is cleared
        // first because an earlier process with the same id may have left files there.
        folder_ = std::filesystem::temp_directory_path() / ("strandel_saves_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        platform::SetHostFolders(folder_, folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SaveFiles, ASaveReadsBackAndReplacesTheOldOne)
{
    ASSERT_EQ(WriteSave("Saved", "career", kParts), SaveResult::Ok);
    SaveParts read;
    ASSERT_EQ(ReadSave("Saved", "career", read), SaveResult::Ok);
    EXPECT_EQ(read.second, kParts.second);

    // The new save is shorter and its second part is empty, so anything left of the old file would
    // show when it is read back.
    const SaveParts newer{Bytes("next year"), Bytes("")};
    ASSERT_EQ(WriteSave("Saved", "career", newer), SaveResult::Ok);
    ASSERT_EQ(ReadSave("Saved", "career", read), SaveResult::Ok);
    EXPECT_EQ(read.first, newer.first);
    EXPECT_TRUE(read.second.empty());
}

TEST_F(SaveFiles, ADamagedFileIsRefusedAndNothingIsLoaded)
{
    ASSERT_EQ(WriteSave("Saved", "career", kParts), SaveResult::Ok);
    const std::string path = SaveFilePath("Saved", "career");
    std::optional<platform::File> file = platform::File::Open(path, platform::FileMode::ReadWrite);
    ASSERT_TRUE(file);
    const std::byte flipped{0x5A};
    // Lands on the fourth byte of the first part, the space after "the", and turns 0x20 into 0x5A.
    // The header stays as it was, so the damage has to be found through the contents.
    ASSERT_EQ(file->WriteAt(kSaveHeaderSize + 3, std::span(&flipped, 1)), 1u);
    ASSERT_TRUE(file->Commit());

    SaveParts read{Bytes("running career"), {}};
    EXPECT_EQ(ReadSave("Saved", "career", read), SaveResult::Damaged);
    EXPECT_EQ(read.first, Bytes("running career"));
    EXPECT_EQ(ReadSave("Saved", "nothing", read), SaveResult::NotFound);
    EXPECT_EQ(WriteSave("Saved", "../escape", kParts), SaveResult::BadName);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape"));
}

/// Parts of a size like a career's, filled so that the old and the new save differ everywhere.
SaveParts BigParts(uint8_t seed)
{
    // 98304 bytes and a third of that, 32768, make 128 KiB for both parts together.
    constexpr size_t kPartSize = 96 << 10;
    SaveParts parts;
    parts.first.resize(kPartSize);
    parts.second.resize(kPartSize / 3);
    uint32_t state = seed + 1u;
    for (std::vector<std::byte>* part : {&parts.first, &parts.second}) {
        for (std::byte& b : *part) {
            // The unsigned arithmetic wraps at 32 bits by design. The top byte is used because the
            // low bits of such a generator repeat after very few steps.
            state = state * 1664525u + 1013904223u;
            b = static_cast<std::byte>(state >> 24);
        }
    }
    return parts;
}

// Killed means ended by a signal, Saved means an exit code of 0, and Failed covers every other
// end.
enum class WriteEnd { Killed, Failed, Saved };

/// Writes the save in a child process whose files may not grow past `limit` bytes. With the signal left alone the
/// child dies at that byte, as a killed process would; ignored, each write past it fails, as on a full disk.
WriteEnd WriteInChild(const SaveParts& parts, rlim_t limit, bool diskFull)
{
    const pid_t child = ::fork();
    // The child inherits the folders set by the parent and so writes to the same save. The limit
    // and the signal setting are made here, where they cannot affect the parent, and _exit skips
    // the exit handlers and stream buffers copied from the test program.
    if (child == 0) {
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, diskFull ? SIG_IGN : SIG_DFL);
        ::_exit(WriteSave("Saved", "career", parts) == SaveResult::Ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return WriteEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? WriteEnd::Saved : WriteEnd::Failed;
}

TEST_F(SaveFiles, AProcessKilledAnywhereInASaveOrAFullDiskLeavesTheOldSaveWhole)
{
    const SaveParts old = BigParts(1);
    const SaveParts newer = BigParts(2);
    ASSERT_EQ(WriteSave("Saved", "career", old), SaveResult::Ok);
    const size_t imageSize = SaveImage(newer).size();

    constexpr size_t kKillPoints = 200;
    for (size_t point = 0; point < kKillPoints; ++point) {
        // The limits run from 0 to 199/200 of the image in steps of roughly 655 bytes. They always
        // stay below the full size, so a child that writes the whole image must hit its limit.
        const auto limit = static_cast<rlim_t>(imageSize * point / kKillPoints);
        ASSERT_EQ(WriteInChild(newer, limit, false), WriteEnd::Killed) << "at byte " << limit;
        SaveParts read;
        // Read after every kill, so each child also starts among whatever the ones before it left
        // in the folder.
        ASSERT_EQ(ReadSave("Saved", "career", read), SaveResult::Ok) << "at byte " << limit;
        ASSERT_EQ(read.first, old.first) << "at byte " << limit;
        ASSERT_EQ(read.second, old.second) << "at byte " << limit;
    }

    const auto halfway = static_cast<rlim_t>(imageSize / 2);
    // With the signal ignored the write returns an error instead, and WriteSave has to report it:
    // the child then exits with 1.
    EXPECT_EQ(WriteInChild(newer, halfway, true), WriteEnd::Failed);
    SaveParts read;
    ASSERT_EQ(ReadSave("Saved", "career", read), SaveResult::Ok);
    EXPECT_EQ(read.first, old.first);

    // What the dead writers left beside the save keeps nobody from saving again.
    ASSERT_EQ(WriteInChild(newer, RLIM_INFINITY, false), WriteEnd::Saved);
    ASSERT_EQ(ReadSave("Saved", "career", read), SaveResult::Ok);
    EXPECT_EQ(read.first, newer.first);
    EXPECT_EQ(read.second, newer.second);
}

}  // namespace
}  // namespace saves
