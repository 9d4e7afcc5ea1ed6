// The save and load flow: the one object through which the save and load screens list, write, read and remove the
// user's files. It keeps one list of at most ten entries per file type (careers, online rosters, league exports),
// filled from what the save-data client finds, drives the client one operation at a time, and tells the listener of
// the running operation and the screen listener how each ended. A file's slot is the number in its name, so a list
// never holds two entries of one slot, and a new file goes into the lowest free slot: a full list takes no new file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "saves/save_client.h"
#include "ui/screens/overlay_bridge.h"

namespace ui {

enum class FileType : int32_t { Career = 0, Roster = 1, Export = 2 };
inline constexpr int32_t kFileTypeCount = 3;
inline constexpr int32_t kFileListSlots = 10;
inline constexpr size_t kEntryNameLength = 32;
inline constexpr size_t kCareerExtraSize = 48;
inline constexpr size_t kRosterExtraSize = 16;

/// Whether the storage can be used: lost and unready after failures, set up before the lists are read, listed after.
enum class StorageState : int32_t { Lost = 1, Unready = 2, SetUp = 3, Listed = 4 };
enum class StepState : int32_t { Idle = 0, Running = 1, Halted = 2, Ending = 3, Ended = 4 };
/// The operation that runs; its code is also the step code while it runs, except that a listing steps as 6.
enum class SaveLoadOperation : int32_t {
    None = 0,
    NoResult = 2,
    ListRequest = 4,
    ListFiles = 5,
    Write = 8,
    Read = 10,
    Remove = 11
};
inline constexpr int32_t kListFilesStep = 6;

/// The results of an operation, as the screens see them: 0 done, the client's error codes, 12 cancelled, 13 a
/// file that the list has no room for, 14 a new file asked for before the list was read, and 15 an operation that
/// could not start (no storage, or another one running).
enum class SaveLoadCode : int32_t {
    Ok = 0,
    Failed = 1,
    Disk = 7,
    Damaged = 8,
    NotFound = 9,
    Overwrite = 11,
    Cancelled = 12,
    ListFull = 13,
    Unlisted = 14,
    NotStarted = 15,
};

/// Bits of the flow's flags.
namespace SaveLoadFlag {
inline constexpr uint32_t kMessagePopup = 1u << 0;
inline constexpr uint32_t kQuestionPopup = 1u << 1;
inline constexpr uint32_t kBatchContinues = 1u << 4;
inline constexpr uint32_t kResultPending = 1u << 5;
inline constexpr uint32_t kStopRequested = 1u << 6;
inline constexpr uint32_t kRecordCopied = 1u << 8;
inline constexpr uint32_t kLoadRecordCopied = 1u << 9;
inline constexpr uint32_t kError = 1u << 16;
inline constexpr uint32_t kOverwritePending = 1u << 17;
}  // namespace SaveLoadFlag

/// One stored file. `index` is its slot (the number in its name) and stays so when the list is compacted.
struct FileEntry {
    int32_t index = 0;
    FileType type = FileType::Career;
    uint32_t secondValue = 0;  ///< the payload's size
    uint32_t orderKey = 0;     ///< when it was last written: larger is newer
    uint32_t flowWord = 0;
    bool done = false;  ///< its summary has been read
    std::string name;   ///< at most kEntryNameLength characters
    std::array<std::byte, kCareerExtraSize> extra{};
    size_t extraSize = 0;  ///< 48 for a career, 16 for a roster, 0 for an export
};

/// The entries of one file type: `entries[n]` for n below `entryCount` once compacted, by slot until then.
struct FileList {
    FileType type = FileType::Career;
    std::array<std::unique_ptr<FileEntry>, kFileListSlots> entries;
    int32_t entryCount = 0;
    int32_t inUseCount = 0;
    uint8_t byteFlag = 0;
    int32_t newFileTarget = 0;
};

/// Moves the entries down to close the gaps; the new-file target becomes the first slot that was empty (0 when all
/// ten were filled).
void FileListCompact(FileList& list);
/// Newest first by order key (the first of equals keeps its place); counts the entries in use.
void FileListSortByKey(FileList& list);
/// False (and slot 0) when the list is full.
[[nodiscard]] bool FileListNewFileTarget(const FileList& list, int32_t* slot);
/// True when every entry's summary has been read, also for an empty list.
[[nodiscard]] bool FileListAllMarked(const FileList& list);

/// The storage state that a result code leaves, from the state before it; codes 1 to 5 and 7 also empty the lists.
[[nodiscard]] StorageState SaveLoadStateAfter(int32_t code, StorageState before, bool* clearsLists);
/// 1 for a failure (codes 1 to 7, 12 and -1), 3 for an overwrite (11), 0 otherwise.
[[nodiscard]] int32_t SaveLoadResultKind(int32_t code);

/// What the save prompt says, from the prompt's flag bits; `kind` 1 for a question, 2 and 3 for the flow's own
/// notices while one is shown. At most 511 characters.
[[nodiscard]] std::string SaveLoadPromptText(int32_t popupKind, uint32_t flags, int32_t& kind);

/// The listener of one operation, told once it has ended, with its result code and detail.
class SaveLoadListener {
public:
    virtual ~SaveLoadListener() = default;
    virtual void ListingFinished(int32_t /*code*/, int32_t /*detail*/) {}
    virtual void WriteFinished(int32_t /*code*/, int32_t /*detail*/) {}
    virtual void ReadFinished(int32_t /*code*/, int32_t /*detail*/) {}
    virtual void RemoveFinished(int32_t /*code*/, int32_t /*detail*/) {}
    /// A change of the storage outside any operation (a failure the client reported on its own).
    virtual void StorageNotice(int32_t /*code*/) {}
};

class SaveLoadState;

/// A save of a career that has no file yet, while the lists are unread: the files are listed first, so that the new
/// file takes a free slot, and the save's listener hears only of the save.
class SaveAfterListing final : public SaveLoadListener {
public:
    explicit SaveAfterListing(SaveLoadState& flow) : flow_(flow) {}
    void Arm(SaveLoadListener* listener);
    void Drop(const SaveLoadListener* listener);
    void ListingFinished(int32_t code, int32_t detail) override;

private:
    SaveLoadState& flow_;
    SaveLoadListener* waiting_ = nullptr;
    bool armed_ = false;
};

class SaveLoadState final : public saves::SaveEventListener,
                            public saves::SavePromptListener,
                            public GenPopResultListener {
public:
    /// Storage set up, lists empty; becomes the save-data client's event listener when one is given.
    void Init(saves::SaveDataClient* client);
    /// Deletes the lists and leaves the client.
    void Shutdown();

    /// The save-data manager's messages, as the client hands them on: a notice without answers is a message popup,
    /// one with answers a question popup (closing a popup already up), whose answer goes back to the manager.
    void Show(const std::string& title, const std::string& text, const std::vector<std::string>& labels) override;
    /// Takes down the message or question that the manager no longer needs.
    void Close() override;
    void OnPopupResult(uint8_t answer) override;

    [[nodiscard]] FileType Selection() const { return selection_; }
    void SetSelection(FileType type) { selection_ = type; }
    [[nodiscard]] StorageState Storage() const { return storage_; }
    [[nodiscard]] StepState Step() const { return step_; }
    [[nodiscard]] int32_t StepCode() const { return stepCode_; }
    [[nodiscard]] SaveLoadOperation Operation() const { return operation_; }
    [[nodiscard]] uint32_t Flags() const { return flags_; }
    [[nodiscard]] bool StorageUsable() const { return storage_ != StorageState::Lost; }
    [[nodiscard]] bool StorageReady() const;
    /// An operation is running and its result not yet in.
    [[nodiscard]] bool Busy() const { return step_ == StepState::Running; }
    [[nodiscard]] const FileList& List(FileType type) const { return lists_[Index(type)]; }
    [[nodiscard]] int32_t ListCount(FileType type) const { return List(type).entryCount; }
    /// Where a new file of that type would go: slot 0 while unready, the list's answer once listed, else none.
    [[nodiscard]] bool NewFileTarget(FileType type, int32_t* slot) const;
    /// The entry with the largest order key (the first of equals); none for an empty list.
    [[nodiscard]] const FileEntry* NewestEntry(FileType type) const;
    /// The entry at that position of a compacted list; none past its count.
    [[nodiscard]] const FileEntry* Entry(FileType type, int32_t position) const;

    /// Which types the screens list, and in which a new file may be made: set by the screen that opens them.
    void SetScreenTypes(uint32_t listedBits, uint32_t permittedBits);
    [[nodiscard]] bool TypeListed(FileType type) const;
    [[nodiscard]] bool TypePermitted(FileType type) const;

    void SetScreenListener(SaveLoadListener* listener) { screenListener_ = listener; }
    /// Drops it only when it is the stored one.
    void DropScreenListener(const SaveLoadListener* listener);
    /// Forgets a listener that goes away, as the screen listener and as the running operation's: that operation
    /// still runs to its end, and tells no one.
    void DropListener(const SaveLoadListener* listener);
    [[nodiscard]] SaveLoadListener* ScreenListener() const { return screenListener_; }

    /// Whether the running career differs from the file it was last saved to or loaded from.
    [[nodiscard]] bool CareerDiffers(bool franchiseHasUserSkivor) const;
    [[nodiscard]] bool OverwritePending() const { return (flags_ & SaveLoadFlag::kOverwritePending) != 0; }
    /// The career picked to load, once one was.
    [[nodiscard]] std::optional<FileEntry> PendingLoad() const;
    /// Forgets the career picked to load, so that the front end's load state finds none; a load under way runs on.
    void ResetLoad();
    /// A new career or a fresh start: nothing was saved from it yet, and it has no file of its own.
    void NewSession();
    /// Deletes every entry; a listed storage goes back to set up.
    void ClearLists();

    /// Asks the storage whether it may save unasked (the manager's silent mode, `unasked`); the listener hears of it
    /// as of a listing.
    bool BeginList(bool unasked, SaveLoadListener* listener);
    /// The same, unasked only while the user's auto-save setting is off.
    bool BeginAutoList(SaveLoadListener* listener);
    /// Lists every file; with entries already listed, only when `check` and a summary is still unread, else the
    /// listener is told (0, 0) at once. False when nothing was started.
    bool BeginListFiles(bool check, SaveLoadListener* listener);
    /// Writes a new file into the lowest free slot of the selected type; refused (ListFull) when there is none, and
    /// (Unlisted) while the lists are not read, as the free slot is not known then.
    bool BeginWriteNew(SaveLoadListener* listener);
    /// Writes over the file at that position of the selected list.
    bool BeginWriteEntry(int32_t position, SaveLoadListener* listener);
    /// Writes the selected type's file of that slot; a career's is written over unasked only when `overwrite` is set
    /// and it is the file that the running career was last saved to or loaded from, else the user is asked first.
    bool BeginWriteChosen(int32_t slot, SaveLoadListener* listener, bool overwrite);
    /// A career becomes the one to load (the game flow loads it); a roster is read at once; an export not at all.
    bool BeginRead(int32_t position, SaveLoadListener* listener);
    /// Reads the named file of the selected type.
    bool BeginReadNamed(std::string_view name, SaveLoadListener* listener);
    /// Makes the entry the career to load and sends the running group to the state that loads it: the front end
    /// loads it at once, the office first leaves for the front end.
    void LoadCareer(const FileEntry& entry);
    /// Loads the newest career of the chosen list at once; false, and nothing started, when the list is empty.
    bool ReadNewest(SaveLoadListener* listener);
    /// Loads the career that a read picked, without prompts, and forgets the pick; the listener hears of it as of a
    /// read. False (and the listener not told) when no career was picked.
    bool BeginPendingLoad(SaveLoadListener* listener);
    /// Saves the running career at once: over the file it was last saved to or loaded from, else into a new file,
    /// listing the files first when they are unread.
    bool BeginSaveCareerNow(SaveLoadListener* listener);
    bool BeginRemove(int32_t position, SaveLoadListener* listener);
    /// Stores the step's two values and ends it with its result kind.
    void FinishStep(int32_t first, int32_t second);
    [[nodiscard]] int32_t ResultKind() const { return resultKind_; }

    // The save-data client's reports.
    void Saved() override;
    void Loaded() override;
    void Deleted() override;
    void Failed(saves::SaveOperation operation, saves::SaveStatus status, saves::SaveError error) override;
    void EntryFound(size_t kind, const saves::SaveEntry& entry) override;
    void EnumerationCompleted(saves::SaveError error) override;
    void SilentModeSet(saves::SaveStatus status, saves::SaveError error, bool silent) override;

    /// Makes an entry of a found file in the slot its name gives; none for a type or slot out of range. A slot that
    /// holds an entry keeps it.
    FileEntry* FileFound(FileType type, int32_t slot, const saves::SaveEntry& entry);
    /// Reads the summaries that are still unread (in a listing that reads them), compacts and orders every list.
    void BatchStep();

private:
    static size_t Index(FileType type) { return static_cast<size_t>(type); }
    bool Begin(SaveLoadOperation operation, int32_t stepCode, SaveLoadListener* listener);
    bool StartWrite(int32_t slot, SaveLoadListener* listener, saves::SaveDataClient::Overwrite overwrite);
    bool StartCareerRead(const FileEntry& entry, SaveLoadListener* listener, saves::SaveDataClient::Silence silence);
    static void Tell(SaveLoadListener* listener, SaveLoadOperation operation, int32_t code, int32_t detail);
    void RecordResult(int32_t code);
    void EndOperation(int32_t code);
    /// Remembers the career as its file holds it, after a save or a load of the career's file.
    void KeepCareerRecord();
    [[nodiscard]] FileList& MutableList(FileType type) { return lists_[Index(type)]; }

    saves::SaveDataClient* client_ = nullptr;
    FileType selection_ = FileType::Career;
    StorageState storage_ = StorageState::SetUp;
    StepState step_ = StepState::Idle;
    int32_t resultKind_ = 0;
    SaveLoadOperation operation_ = SaveLoadOperation::None;
    int32_t stepCode_ = 0;
    uint32_t flags_ = 0;
    int32_t firstValue_ = 0;
    int32_t secondValue_ = 0;
    int32_t lastCode_ = 0;
    std::array<FileList, kFileTypeCount> lists_;
    FileType chosen_ = FileType::Career;
    int32_t batchSlot_ = 0;
    SaveLoadListener* listener_ = nullptr;
    SaveLoadListener* screenListener_ = nullptr;
    std::optional<uint32_t> savedChecksum_;
    std::optional<FileEntry> recordToLoad_;
    int32_t currentFile_ = -1;
    int32_t recordFile_ = -1;  ///< the career file that the kept record was saved to or loaded from
    std::array<std::byte, kCareerExtraSize> ownRecord_{};
    SaveAfterListing saveAfterListing_{*this};
    uint32_t listedTypes_ = 0;
    uint32_t permittedTypes_ = 0;
};

/// The one flow of the game.
[[nodiscard]] SaveLoadState& GetSaveLoadState();
/// The user's auto-save setting of the system options; off while the settings are not open.
[[nodiscard]] bool IsAutoSaveOn();

}  // namespace ui
