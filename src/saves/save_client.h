// The save-data client: the game's side of the save-data manager. It owns the manager, gives it the message texts and
// the payload of each save from the three registered save kinds, and turns the manager's reports into calls on the
// prompt listener and the event listener that the save screens install. Part buffers live only while a save or load
// of the client runs.
#pragma once

#include "saves/save_kinds.h"
#include "saves/save_manager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

/// The texts of the prompts: item 0 of the message table file, one block of wide strings per language.
class MessageTable {
public:
    /// Nothing when an offset or count of the item leaves it.
    [[nodiscard]] static std::optional<MessageTable> Parse(std::vector<std::byte> item);
    /// No text for an id that the table lacks.
    [[nodiscard]] std::u16string Lookup(uint16_t messageId) const;

private:
    std::vector<std::byte> item_;
};

/// The message table file and the item of it that holds the texts.
inline constexpr std::string_view kMessageTableFile = "mcdata.dat";

/// Loads the table that the client's prompts read, for the rest of the run; false names a missing or damaged file.
[[nodiscard]] bool LoadMessageTable(uint32_t item);
void FreeMessageTable();
/// The manager's text callback.
[[nodiscard]] std::u16string LookupMessageText(SaveMessage message);

/// Wide text as the game shows it: characters above 255 and a "\x" become "\x%04x", then upper case, and the
/// no-break space becomes a space.
[[nodiscard]] std::string NarrowForDisplay(std::u16string_view text);
/// The reverse: "\x" and up to four hexadecimal digits become that character.
[[nodiscard]] std::u16string WidenName(std::string_view text);

class SavePromptListener {
public:
    virtual ~SavePromptListener() = default;
    virtual void Show(const std::string& title, const std::string& text, const std::vector<std::string>& labels) = 0;
    virtual void Close() = 0;
};

class SaveEventListener {
public:
    virtual ~SaveEventListener() = default;
    virtual void Frame() {}
    virtual void Saved() {}
    virtual void Loaded() {}
    virtual void Failed(SaveOperation /*operation*/, SaveStatus /*status*/, SaveError /*error*/) {}
    virtual void OverwriteAnswered(SaveStatus /*status*/, SaveError /*error*/) {}
    virtual void Deleted() {}
    virtual void EntryFound(size_t /*kind*/, const SaveEntry& /*entry*/) {}
    virtual void EnumerationCompleted(SaveError /*error*/) {}
    virtual void DeviceInformation(const SaveDeviceInfo& /*info*/) {}
    virtual void SilentModeSet(SaveStatus /*status*/, SaveError /*error*/, bool /*silent*/) {}
    virtual void FirstDeviceStatus(const SaveDeviceInfo& /*info*/) {}
    virtual void DeviceStatusChanged(const SaveDeviceInfo& /*info*/) {}
    virtual void LoadAllFinished(SaveError /*error*/, uint32_t /*deviceWord*/) {}
};

inline constexpr size_t kSaveKindCount = 3;

class SaveDataClient final : public SaveManagerClient {
public:
    /// Creates the manager with the saves' root in "Saved" beside the executable.
    void Init();
    void Shutdown();
    /// Runs the manager one step; nothing while paused.
    void Tick();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    void SetEnabled(bool on);
    void SetFileMask(uint32_t bits, int mode);
    void RegisterKind(size_t index, std::unique_ptr<SaveKind> kind);
    void UnregisterKind(size_t index);

    enum class Overwrite : uint8_t { Ask, Answer };
    /// False when the kind had nothing to write: no save is started and nothing reports it.
    [[nodiscard]] bool SaveKindNow(size_t index, int saveNumber, SaveStreaming streaming, Overwrite overwrite,
                                   std::span<std::byte> copyBack = {});
    enum class Silence : uint8_t { Off, On };
    void LoadKind(size_t index, std::string_view name, SaveStreaming streaming, Silence silence,
                  std::span<std::byte> copyBack = {});
    void AskOverwrite(size_t index);
    void DeleteKind(size_t index, std::string_view name);
    void EnumerateKind(size_t index);
    void EnumerateAll();
    void SetSilentFor(bool silent);
    void QueryDevice();
    /// The checksum of the kind registered at that index (`SaveFileChecksum`); nothing when none is registered or a
    /// part's bytes could not be made, which a caller takes as a changed career.
    [[nodiscard]] std::optional<uint32_t> DescriptorChecksum(size_t index) const;
    [[nodiscard]] bool KindBusy(size_t index) const { return kinds_[index] && kinds_[index]->Busy(); }
    void SetPromptListener(SavePromptListener* listener) { promptListener_ = listener; }
    [[nodiscard]] SavePromptListener* PromptListener() const { return promptListener_; }
    void SetEventListener(SaveEventListener* listener) { eventListener_ = listener; }
    [[nodiscard]] SaveDataManager& Manager() { return *manager_; }

    // The manager's callbacks.
    void ShowPrompt(const SavePrompt& prompt) override;
    void ClosePrompt() override;
    void LoadAllFinished(SaveError error, uint32_t deviceWord) override;
    void OverwriteAnswered(SaveStatus status, SaveError error) override;
    void SaveCompleted() override;
    std::span<const std::byte> NextSaveChunk() override;
    bool SecondPartWhole() override;
    bool ProvideLoadBuffers(std::string_view name, size_t firstSize, size_t secondSize, std::span<std::byte>& first,
                            std::span<std::byte>& second) override;
    bool RawLoadCompleted(std::span<const std::byte> bytes) override;
    void LoadCompleted() override;
    void LoadChunkConsumed(size_t length) override;
    std::span<std::byte> NextLoadBuffer() override;
    void DeleteCompleted() override;
    void EntryFound(const SaveEntry& entry) override;
    void EnumerationCompleted(SaveError error) override;
    void OperationFailed(SaveOperation operation, SaveStatus status, SaveError error) override;
    void DeviceInformation(const SaveDeviceInfo& info) override;
    void SilentModeSet(SaveStatus status, SaveError error, bool silent) override;
    void FirstDeviceStatus(const SaveDeviceInfo& info) override;
    void DeviceStatusChanged(const SaveDeviceInfo& info) override;

private:
    void FreeBuffers();
    [[nodiscard]] std::u16string DisplayName(size_t index) const;

    SaveDataManager* manager_ = nullptr;
    std::array<std::unique_ptr<SaveKind>, kSaveKindCount> kinds_;
    std::array<std::u16string, kSaveKindCount> displayNames_;
    SaveKind* current_ = nullptr;
    std::string saveName_;
    std::vector<std::byte> first_;
    std::vector<std::byte> second_;
    std::span<std::byte> copyBack_;
    bool silentLoad_ = false;
    bool enablePending_ = false;
    bool paused_ = false;
    SavePromptListener* promptListener_ = nullptr;
    SaveEventListener* eventListener_ = nullptr;
};

/// The one client; a second call gives the first back.
SaveDataClient& SaveDataClientCreate();
void SaveDataClientDestroy();

}  // namespace saves
