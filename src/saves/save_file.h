// A saved game on disk: one folder per save under a root folder, holding one file of the same name. The file is a
// header of 28 bytes, guarded by CRCs, and two payload parts. A save replaces the old file only once the new one is
// whole on disk, and a load hands out nothing before every check has passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

inline constexpr uint32_t kSaveMagic = 0x4D433032;  ///< the bytes "20CM"
inline constexpr size_t kSaveHeaderSize = 28;
inline constexpr size_t kMaxSaveNameLength = 31;
/// The seed of a CRC over a whole buffer.
inline constexpr uint32_t kSaveCrcSeed = 0xFFFFFFFF;

/// The saves' own CRC: the bytes go MSB first into a register that starts as the inverted seed, and the polynomial
/// 0x04C11DB7 divides out what leaves its top; the result is the inverted register. A part read in pieces passes each
/// piece's result as the next piece's seed, which gives the CRC of the whole.
[[nodiscard]] uint32_t SaveCrc(std::span<const std::byte> data, uint32_t seed = kSaveCrcSeed);

struct SaveParts {
    std::vector<std::byte> first;
    std::vector<std::byte> second;
};

enum class SaveResult {
    Ok,
    BadName,  ///< empty, too long, or a name that would leave its folder
    NotFound,
    Damaged,      ///< a wrong magic, size or CRC: nothing of it is used
    WriteFailed,  ///< the old save, if any, is left as it was
};

/// Letters, digits, blanks, '-' and '_', at most kMaxSaveNameLength; never a path.
[[nodiscard]] bool IsValidSaveName(std::string_view name);

/// The file's bytes: header, then the two parts.
[[nodiscard]] std::vector<std::byte> SaveImage(const SaveParts& parts);
/// Checks the whole image before it gives anything out.
[[nodiscard]] SaveResult ParseSaveImage(std::span<const std::byte> image, SaveParts& parts);

/// "root/name/name", in game path form.
[[nodiscard]] std::string SaveFilePath(std::string_view root, std::string_view name);
SaveResult WriteSave(std::string_view root, std::string_view name, const SaveParts& parts);
/// `parts` is changed only when the save is whole.
SaveResult ReadSave(std::string_view root, std::string_view name, SaveParts& parts);
/// The same for a save file named by its whole path.
SaveResult ReadSaveAt(std::string_view path, SaveParts& parts);
/// A file without a header, whole; NotFound or Damaged (it could not be read to its end) otherwise.
SaveResult ReadRawFile(std::string_view path, std::vector<std::byte>& bytes);

}  // namespace saves
