// The save-data manager: the one keeper of the player's saves, one folder per save under a root folder (see
// save_file.h for the file). It runs one operation at a time, one step per call of SaveManagerTick, asks the player
// through prompts whose texts come from a callback, and tells its client every outcome. A save takes the place of the
// old one only when it is whole on disk; a load checks the whole file before the client is given a byte of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

enum class SaveOperation : uint32_t {
    None = 0,
    QueryDevice = 1,
    OpenDevice = 2,
    AskOverwrite = 4,
    Save = 8,
    Load = 16,
    Delete = 32,
    Enumerate = 64,
    SilentMode = 128,
};
/// What the tick reports while monitoring runs the device query.
inline constexpr uint32_t kSaveMonitoringCode = 256;

enum class SaveStatus : int32_t { Ok = 0, Failed = 1, Cancelled = 2, Running = 4 };
enum class SaveError : int32_t { Running = -1, None = 0, Disk = 7, Damaged = 8, NotFound = 9 };

/// The message ids of the prompts and of their buttons.
enum class SaveMessage : uint16_t {
    Decline = 4,
    Accept = 3,
    Ok = 5,
    DeviceName = 6,
    FolderExists = 7,
    SaveSucceeded = 8,
    SaveFailed = 9,
    LoadSucceeded = 10,
    LoadFailed = 11,
    ConfirmDelete = 12,
    DeleteSucceeded = 13,
    DeleteFailed = 14,
};

/// Bits of the auto-answer and suppress masks, one for each prompt.
inline constexpr uint32_t kOverwriteQuestionBit = 1u << 8;
inline constexpr uint32_t kLoadResultBits = (1u << 14) | (1u << 15);

/// The answer to a prompt: the first button (decline on a question) or the second (accept).
enum class SaveAnswer : uint8_t { None = 0, First = 1, Second = 2 };

struct SavePrompt {
    SaveMessage message = SaveMessage::DeviceName;
    std::u16string text;
    std::vector<SaveMessage> buttons;
};

struct SaveDeviceInfo {
    SaveError status = SaveError::None;  ///< Disk when the free space can't be read
    uint32_t freeClusters = 0;
    uint32_t totalClusters = 0;
};

/// A save that an enumeration found. Times are seconds from 1 January 2000, local time (see SaveTimeFromLocal).
struct SaveEntry {
    std::string name;
    SaveError status = SaveError::None;  ///< Damaged when the file is shorter than a header
    uint64_t fileSize = 0;
    uint64_t payloadSize = 0;
    uint32_t created = 0;
    uint32_t written = 0;
    uint32_t accessed = 0;
};

/// The manager's client, in the order of its callbacks.
class SaveManagerClient {
public:
    virtual ~SaveManagerClient() = default;
    virtual void ShowPrompt(const SavePrompt& prompt) = 0;
    virtual void ClosePrompt() = 0;
    virtual void LoadAllFinished(SaveError error, uint32_t deviceWord) = 0;
    virtual void OverwriteAnswered(SaveStatus status, SaveError error) = 0;
    virtual void SaveCompleted() = 0;
    /// The next piece of a streamed second part; an empty span ends it. The bytes stay valid until the next call.
    virtual std::span<const std::byte> NextSaveChunk() = 0;
    /// Asked once a streamed second part has ended: false when a piece of it failed, and the save is not made.
    virtual bool SecondPartWhole() = 0;
    /// Buffers for a load that came without them; false refuses the load.
    virtual bool ProvideLoadBuffers(std::string_view name, size_t firstSize, size_t secondSize,
                                    std::span<std::byte>& first, std::span<std::byte>& second) = 0;
    /// False refuses the raw file.
    virtual bool RawLoadCompleted(std::span<const std::byte> bytes) = 0;
    virtual void LoadCompleted() = 0;
    virtual void LoadChunkConsumed(size_t length) = 0;
    /// Where the next piece of a streamed second part goes; an empty span ends the stream.
    virtual std::span<std::byte> NextLoadBuffer() = 0;
    virtual void DeleteCompleted() = 0;
    virtual void EntryFound(const SaveEntry& entry) = 0;
    virtual void EnumerationCompleted(SaveError error) = 0;
    virtual void OperationFailed(SaveOperation operation, SaveStatus status, SaveError error) = 0;
    virtual void DeviceInformation(const SaveDeviceInfo& info) = 0;
    virtual void SilentModeSet(SaveStatus status, SaveError error, bool silent) = 0;
    virtual void FirstDeviceStatus(const SaveDeviceInfo& info) = 0;
    virtual void DeviceStatusChanged(const SaveDeviceInfo& info) = 0;
};

/// Maps a message id to its wide template; "%1" to "%9" stand for the prompt's arguments.
using SaveTextLookup = std::function<std::u16string(SaveMessage message)>;

enum class SaveStreaming : uint8_t { Off, On };
/// A load's name: a save's name, or "folder/file"; and whether the file has no header.
struct SaveLoadOptions {
    bool folderAndFile = false;
    bool raw = false;
};

class SaveDataManager {
public:
    virtual ~SaveDataManager() = default;

    virtual void QueryDevice() = 0;
    /// Opens the device, enumerates the saves, and loads each of `names` that is there, into buffers asked of the
    /// client. No names only opens the device.
    virtual void LoadAll(std::span<const std::string> names) = 0;
    virtual void AskOverwrite(std::string_view name, std::u16string displayName) = 0;
    /// With streaming on, `second` is ignored and the client gives the second part piece by piece.
    virtual void Save(std::string_view name, std::span<const std::byte> first, std::span<const std::byte> second,
                      std::u16string displayName, SaveStreaming streaming) = 0;
    /// Empty buffers are asked of the client once the file has passed its checks.
    virtual void Load(std::string_view name, std::span<std::byte> first, std::span<std::byte> second,
                      std::u16string displayName, SaveLoadOptions options, SaveStreaming streaming) = 0;
    virtual void Delete(std::span<const std::string> names, std::u16string displayName) = 0;
    /// A folder pattern such as "*" or "Career*".
    virtual void Enumerate(std::string_view pattern) = 0;
    virtual void SetSilent(bool silent) = 0;
    virtual void Answer(SaveAnswer answer) = 0;
    virtual void SetMonitoring(bool on) = 0;
    /// Mode 1 adds the bits to the auto-answer mask and takes them from the suppress mask, mode 2 the reverse, any
    /// other mode takes them from both.
    virtual void SetAutoAnswerMask(int mode, uint32_t bits) = 0;
    [[nodiscard]] virtual std::u16string DeviceName() const = 0;
    /// A game path; saves go to "root/name/name".
    virtual void SetRootDirectory(std::string_view path) = 0;
    [[nodiscard]] virtual const std::string& RootDirectory() const = 0;
};

/// The one manager; a second call gives the first one back.
SaveDataManager& SaveDataManagerCreate(SaveManagerClient& client, SaveTextLookup texts);
void SaveDataManagerDestroy();

/// Runs one step of the current operation; the code of that operation, kSaveMonitoringCode while monitoring, or 0
/// when idle.
uint32_t SaveManagerTick();

/// The saves' clock: seconds from 1 January 2000 by the local calendar, with its leap-day count, which is one day
/// ahead after February of a leap year. A time before 1970 gives 0.
[[nodiscard]] uint32_t SaveTimeFromLocal(int64_t secondsSince1970);

/// Puts the prompt's arguments into a template: %N takes the N-th argument, '"' is dropped.
[[nodiscard]] std::u16string FillPromptText(std::u16string_view format, std::span<const std::u16string> arguments);

}  // namespace saves
