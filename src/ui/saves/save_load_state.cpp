/*
 * Runs one listing, write, read or removal of save files at a time against a storage client, and
 * keeps the files found in a list for each type. A Begin call claims the single running operation,
 * the client's reports such as Saved or Failed end it, and EndOperation records the code, frees
 * the state and then tells the listener. The storage state and the flags decide what may start: a
 * write to a new slot needs a finished listing, and a write or removal empties the lists again.
 * Init must have supplied a client, or operations are refused. Questions of the save manager pass
 * through the same state, as popups whose answers go back to it.
 */
#include "ui/saves/save_load_state.h"

#include <algorithm>
#include <cstring>

#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "saves/save_file.h"
#include "saves/save_manager.h"
#include "ui/saves/save_screen_listener.h"
#include "ui/screens/generic_popup.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

using namespace SaveLoadFlag;
using namespace core::literals;

// Bounds a whole prompt: the two notices are looked up with it, and a question joined from parts
// is cut to it.
constexpr size_t kPromptLimit = 511;
constexpr size_t kPromptPartLimit = 64;
constexpr int32_t kQuestionKind = 1;
constexpr int32_t kBusyNoticeKind = 2;
constexpr int32_t kFailureNoticeKind = 3;
constexpr int32_t kFailureNoticePopup = 1;
constexpr int32_t kBusyNoticePopup = 2;
constexpr int32_t kFailureResult = 1;
constexpr int32_t kOverwriteResult = 3;
constexpr int32_t kRunningCode = -1;

// Summary size by file type; a type with 0 has no summary, so BatchStep neither opens nor marks
// its files.
constexpr size_t kExtraSizes[kFileTypeCount] = {kCareerExtraSize, kRosterExtraSize, 0};

// True for the codes after which the listed files can't be relied on; code 6 falls between them
// and leaves the lists alone.
bool ClearsLists(int32_t code)
{
    return (code >= 1 && code <= 5) || code == 7;
}

struct PromptPart {
    uint32_t bit;
    const char* text;
};
// The prompt's second and third parts, each the first row whose bit is set; with the stop bit the first table.
constexpr PromptPart kStoppedSecond[] = {{1u << 2, "MC16"}, {1u << 1, "MC19"}};
constexpr PromptPart kPlainSecond[] = {{1u << 2, "MC12"}, {1u << 1, "MC18"}};
constexpr PromptPart kStoppedThird[] = {{1u << 3, "MC14"}, {1u << 4, "MC15"}};
constexpr PromptPart kPlainThird[] = {{1u << 3, "MC10"}, {1u << 4, "MC11"}};
constexpr uint32_t kPromptFirstBit = 1u << 0;
constexpr uint32_t kPromptStoppedBit = 1u << 6;

// Adds at most one part, so the order of the rows is their priority: with bits 1 and 2 both set,
// kPlainSecond gives MC12 and never reaches MC18. The blank goes in only after existing text, so a
// prompt without its first part doesn't start with one.
template <size_t N>
void AddFirstSet(std::string& text, const PromptPart (&parts)[N], uint32_t flags)
{
    for (const PromptPart& part : parts) {
        if ((flags & part.bit) == 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += franchise::LookupUiText(part.text, kPromptPartLimit);
        return;
    }
}

}  // namespace

// The lists.

void FileListCompact(FileList& list)
{
    list.entryCount = 0;
    list.inUseCount = 0;
    list.newFileTarget = 0;
    // The first gap must be found before the entries move down, while a position still equals a
    // slot number. With files in slots 0, 1 and 3 the target is 2, though the entries then fill
    // positions 0 to 2. A full list leaves the target at 0.
    const auto empty = std::find(list.entries.begin(), list.entries.end(), nullptr);
    if (empty != list.entries.end())
        list.newFileTarget = static_cast<int32_t>(empty - list.entries.begin());
    // The write position never passes the read position, so no unread entry is overwritten; an
    // entry already in place is moved onto itself, which a unique_ptr survives. From here on only
    // the entry's index tells its slot.
    for (auto& slot : list.entries)
        if (slot)
            list.entries[static_cast<size_t>(list.entryCount++)] = std::move(slot);
}

// Sorts the largest key, the latest written, to the front: keys 5, 9, 7 become 9, 5, 7 and then 9,
// 7, 5. The list must be compacted first, because the entries below entryCount are read without a
// null test.
void FileListSortByKey(FileList& list)
{
    const auto count = static_cast<size_t>(list.entryCount);
    list.inUseCount = static_cast<int32_t>(std::count_if(list.entries.begin(), list.entries.begin() + count,
                                                         [](const auto& entry) { return entry->secondValue != 0; }));
    for (size_t position = 0; position + 1 < count; ++position) {
        size_t largest = position;
        for (size_t other = position + 1; other < count; ++other)
            if (list.entries[other]->orderKey > list.entries[largest]->orderKey)
                largest = other;
        std::swap(list.entries[position], list.entries[largest]);
    }
}

// The answer must be checked before the slot is used: a full list also gives slot 0, which is then
// taken. The slot pointer may be null when only the answer matters.
bool FileListNewFileTarget(const FileList& list, int32_t* slot)
{
    const bool room = list.entryCount < kFileListSlots;
    if (slot)
        *slot = room ? list.newFileTarget : 0;
    return room;
}

// An empty list counts as all marked, so callers that need files must look at the count as well.
bool FileListAllMarked(const FileList& list)
{
    return std::all_of(list.entries.begin(), list.entries.begin() + list.entryCount,
                       [](const auto& entry) { return entry && entry->done; });
}

// Success doesn't undo a listing, but after Lost or Unready it leads only to SetUp, so the files
// must be listed again. Code 4 on a listed storage gives Unready and asks for the lists to be
// emptied; a code without a case keeps the state before.
StorageState SaveLoadStateAfter(int32_t code, StorageState before, bool* clearsLists)
{
    *clearsLists = ClearsLists(code);
    const auto ok = static_cast<int32_t>(SaveLoadCode::Ok);
    const auto overwrite = static_cast<int32_t>(SaveLoadCode::Overwrite);
    if (code == ok || code == overwrite)
        return before == StorageState::Listed ? before : StorageState::SetUp;
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 7:
        return StorageState::Lost;
    case 2:
        return StorageState::SetUp;
    case 4:
        return StorageState::Unready;
    default:
        return before;
    }
}

// Codes 1 to 7, a cancel and the running code count as failures; any code not named here, success
// among them, gives 0.
int32_t SaveLoadResultKind(int32_t code)
{
    if ((code >= 1 && code <= 7) || code == static_cast<int32_t>(SaveLoadCode::Cancelled) || code == kRunningCode)
        return kFailureResult;
    return code == static_cast<int32_t>(SaveLoadCode::Overwrite) ? kOverwriteResult : 0;
}

// Sets kind on every path; the two notices ignore the flags. For a question, flags 0x0C (bits 2
// and 3) give MC12, a blank and MC10; with bit 6 added the same bits give MC16 and MC14.
std::string SaveLoadPromptText(int32_t popupKind, uint32_t flags, int32_t& kind)
{
    if (popupKind == kFailureNoticePopup) {
        kind = kFailureNoticeKind;
        return franchise::LookupUiText("MC38", kPromptLimit);
    }
    if (popupKind == kBusyNoticePopup) {
        kind = kBusyNoticeKind;
        return franchise::LookupUiText("MC37", kPromptLimit);
    }
    kind = kQuestionKind;
    std::string text;
    if (flags & kPromptFirstBit)
        text = franchise::LookupUiText("MC13", kPromptPartLimit);
    const bool stopped = (flags & kPromptStoppedBit) != 0;
    AddFirstSet(text, stopped ? kStoppedSecond : kPlainSecond, flags);
    AddFirstSet(text, stopped ? kStoppedThird : kPlainThird, flags);
    if (text.size() > kPromptLimit)
        text.resize(kPromptLimit);
    return text;
}

// A save that waits for the listing.

void SaveAfterListing::Arm(SaveLoadListener* listener)
{
    waiting_ = listener;
    // Kept apart from the listener, which may be null or dropped while the save still has to
    // follow the listing.
    armed_ = true;
}

// Only the listener is forgotten: the save stays armed and runs without telling anyone.
void SaveAfterListing::Drop(const SaveLoadListener* listener)
{
    if (waiting_ == listener)
        waiting_ = nullptr;
}

// Called as the listener of the listing. EndOperation has already made the state idle by then, so
// the write can begin from inside this call.
void SaveAfterListing::ListingFinished(int32_t code, int32_t detail)
{
    if (!armed_)
        return;
    // Disarmed before anyone is told, so a listener that asks for another save from within its
    // answer can arm this again without losing it.
    armed_ = false;
    SaveLoadListener* listener = waiting_;
    waiting_ = nullptr;
    if (code != 0) {
        // The listing's failure is the save's: nothing was written.
        if (listener)
            listener->WriteFinished(code, detail);
        return;
    }
    (void)flow_.BeginWriteNew(listener);
}

// The flow.

void SaveLoadState::Init(saves::SaveDataClient* client)
{
    // A null client is accepted: the state is reset all the same, and Begin then refuses each
    // operation with NotStarted.
    client_ = client;
    for (int32_t type = 0; type < kFileTypeCount; ++type)
        lists_[static_cast<size_t>(type)].type = static_cast<FileType>(type);
    // A career picked in the office is loaded by the front end: the pick outlasts the interface's restart on the way.
    flags_ &= kLoadRecordCopied;
    selection_ = FileType::Career;
    savedChecksum_.reset();
    // The running career's file is kept: the state starts again with the interface between the menus and the office.
    ClearLists();
    storage_ = StorageState::SetUp;
    step_ = StepState::Idle;
    operation_ = SaveLoadOperation::None;
    stepCode_ = 0;
    listener_ = nullptr;
    screenListener_ = nullptr;
    if (client_)
        client_->SetEventListener(this);
}

// Without labels this is a plain message whose answer nobody receives; with labels it is a
// question answered through OnPopupResult.
void SaveLoadState::Show(const std::string& title, const std::string& text, const std::vector<std::string>& labels)
{
    constexpr char kButtonSeparator = '|';
    if (labels.empty()) {
        flags_ = (flags_ | kMessagePopup) & ~kQuestionPopup;
        GenPopShowCustom(GenPopKind::OneButton, title, text, "", nullptr, 0, 0);
        return;
    }
    // One question at a time: a popup of the manager's that is still up gives way to the new one.
    if (flags_ & (kMessagePopup | kQuestionPopup))
        Close();
    // The labels "No" and "Yes" are joined to "No|Yes", with no separator before the first.
    std::string buttons;
    for (const std::string& label : labels)
        buttons += (buttons.empty() ? "" : std::string(1, kButtonSeparator)) + label;
    flags_ = (flags_ | kQuestionPopup) & ~kMessagePopup;
    GenPopShowCustomTo(labels.size() > 1 ? GenPopKind::YesNo : GenPopKind::OneButton, title, text, buttons, this, 0, 0);
}

void SaveLoadState::Close()
{
    if (!(flags_ & (kMessagePopup | kQuestionPopup)))
        return;
    // The flags go first, so that an answer which GenPopAnswer sends back to OnPopupResult finds
    // no open question and isn't passed to the manager. A popup not yet showing has only its
    // request to cancel.
    flags_ &= ~(kMessagePopup | kQuestionPopup);
    if (GenPopIsShowing())
        GenPopAnswer(kNoAnswer);
    else
        GenPopCancelRequest();
}

void SaveLoadState::OnPopupResult(uint8_t answer)
{
    if (!(flags_ & kQuestionPopup))
        return;  // a question that was closed first
    // Cleared before the manager hears the answer: if it shows its next question from within that
    // call, the flag set there must survive.
    flags_ &= ~kQuestionPopup;
    // The first button declines where there are two; anything but the second is taken as the first.
    if (client_)
        client_->Manager().Answer(answer == 1 ? saves::SaveAnswer::Second : saves::SaveAnswer::First);
}

// An operation still under way is dropped without a word to its listener. The prompt listener is
// released only if it is this object, so another one's registration stays.
void SaveLoadState::Shutdown()
{
    ClearLists();
    if (client_)
        client_->SetEventListener(nullptr);
    if (client_ && client_->PromptListener() == this)
        client_->SetPromptListener(nullptr);
    client_ = nullptr;
    listener_ = nullptr;
    screenListener_ = nullptr;
    step_ = StepState::Idle;
    operation_ = SaveLoadOperation::None;
}

// SetUp passes as well, so a true answer doesn't mean that the lists are filled.
bool SaveLoadState::StorageReady() const
{
    return storage_ != StorageState::Lost && storage_ != StorageState::Unready;
}

// Unready storage offers slot 0 without looking at a list, and a listed one gives its first gap.
// In the other states the answer is false and the slot is left untouched.
bool SaveLoadState::NewFileTarget(FileType type, int32_t* slot) const
{
    if (storage_ == StorageState::Unready) {
        if (slot)
            *slot = 0;
        return true;
    }
    if (storage_ == StorageState::Listed)
        return FileListNewFileTarget(List(type), slot);
    return false;
}

// Null for an empty list; of two equal keys the first one met stays. The list owns the entry, so
// the pointer ends with the next ClearLists.
const FileEntry* SaveLoadState::NewestEntry(FileType type) const
{
    const FileList& list = List(type);
    const FileEntry* newest = nullptr;
    for (int32_t position = 0; position < list.entryCount; ++position) {
        const FileEntry* entry = list.entries[static_cast<size_t>(position)].get();
        if (entry && (!newest || entry->orderKey > newest->orderKey))
            newest = entry;
    }
    return newest;
}

// The position is a place in the sorted list, not a slot number; for that use the entry's index.
// The pointer holds only until the lists are emptied.
const FileEntry* SaveLoadState::Entry(FileType type, int32_t position) const
{
    const FileList& list = List(type);
    if (position < 0 || position >= list.entryCount)
        return nullptr;
    return list.entries[static_cast<size_t>(position)].get();
}

// Bits beyond the known types are dropped: with three types the mask is 7, so 0x0A becomes 0x02.
void SaveLoadState::SetScreenTypes(uint32_t listedBits, uint32_t permittedBits)
{
    constexpr uint32_t kAllTypes = (1u << kFileTypeCount) - 1;
    listedTypes_ = listedBits & kAllTypes;
    permittedTypes_ = permittedBits & kAllTypes;
}

bool SaveLoadState::TypeListed(FileType type) const
{
    return (listedTypes_ >> Index(type) & 1u) != 0;
}

bool SaveLoadState::TypePermitted(FileType type) const
{
    return (permittedTypes_ >> Index(type) & 1u) != 0;
}

void SaveLoadState::DropScreenListener(const SaveLoadListener* listener)
{
    if (screenListener_ == listener)
        screenListener_ = nullptr;
}

// For a listener about to go away, since the state holds plain pointers. While a save waits for
// its listing, listener_ is saveAfterListing_ and the real listener is held inside it, so both
// places must be cleared. The operation itself runs on.
void SaveLoadState::DropListener(const SaveLoadListener* listener)
{
    DropScreenListener(listener);
    saveAfterListing_.Drop(listener);
    if (listener_ == listener)
        listener_ = nullptr;
}

// Answers false only on proof that nothing changed, or when there is no career to save. A missing
// client, record or checksum counts as a difference, so a save is offered rather than skipped.
bool SaveLoadState::CareerDiffers(bool franchiseHasUserSkivor) const
{
    if (selection_ != FileType::Career || !franchiseHasUserSkivor)
        return false;
    const bool copied = (flags_ & kRecordCopied) != 0;
    const std::optional<uint32_t> now = client_ ? client_->DescriptorChecksum(Index(FileType::Career)) : std::nullopt;
    return !(copied && now && savedChecksum_ && *now == *savedChecksum_);
}

std::optional<FileEntry> SaveLoadState::PendingLoad() const
{
    if ((flags_ & kLoadRecordCopied) == 0)
        return std::nullopt;
    return recordToLoad_;
}

void SaveLoadState::NewSession()
{
    flags_ &= ~(kRecordCopied | kOverwritePending);
    savedChecksum_.reset();
    // A new career has no file yet: saving it at once must not write over the file of the one before.
    currentFile_ = -1;
    recordFile_ = -1;
}

// Frees the entries, so pointers from Entry and NewestEntry end here. A listed storage falls back
// to SetUp, which makes a new-file write wait for another listing; Lost and Unready stay as they
// are.
void SaveLoadState::ClearLists()
{
    for (FileList& list : lists_) {
        for (auto& entry : list.entries)
            entry.reset();
        list.entryCount = 0;
        list.inUseCount = 0;
        list.newFileTarget = 0;
        list.byteFlag = 0;
    }
    flags_ &= ~kResultPending;
    if (storage_ == StorageState::Listed)
        storage_ = StorageState::SetUp;
}

void SaveLoadState::Tell(SaveLoadListener* listener, SaveLoadOperation operation, int32_t code, int32_t detail)
{
    if (!listener)
        return;
    switch (operation) {
    case SaveLoadOperation::ListRequest:
    case SaveLoadOperation::ListFiles:
        listener->ListingFinished(code, detail);
        break;
    case SaveLoadOperation::Write:
        listener->WriteFinished(code, detail);
        break;
    case SaveLoadOperation::Read:
        listener->ReadFinished(code, detail);
        break;
    case SaveLoadOperation::Remove:
        listener->RemoveFinished(code, detail);
        break;
    default:
        break;
    }
}

// A false means the listener has already had its NotStarted report, so callers just return and
// must not tell it again.
bool SaveLoadState::Begin(SaveLoadOperation operation, int32_t stepCode, SaveLoadListener* listener)
{
    // Refused at once, and said so, so that a screen waiting on the answer never stays busy.
    if (!client_ || step_ != StepState::Idle) {
        Tell(listener, operation, static_cast<int32_t>(SaveLoadCode::NotStarted), 0);
        return false;
    }
    listener_ = listener;
    step_ = StepState::Running;
    operation_ = operation;
    stepCode_ = stepCode;
    firstValue_ = 0;
    secondValue_ = 0;
    flags_ &= ~kStopRequested;
    // Fixes the type for this operation: Saved and Deleted go by it even if the selection has
    // changed meanwhile.
    chosen_ = selection_;
    return true;
}

// Enumerates nothing: the operation stays running until the client reports through SilentModeSet.
bool SaveLoadState::BeginList(bool unasked, SaveLoadListener* listener)
{
    const auto request = static_cast<int32_t>(SaveLoadOperation::ListRequest);
    if (!Begin(SaveLoadOperation::ListRequest, request, listener))
        return false;
    flags_ &= ~kResultPending;
    client_->SetSilentFor(unasked);
    return true;
}

bool SaveLoadState::BeginAutoList(SaveLoadListener* listener)
{
    return BeginList(!IsAutoSaveOn(), listener);
}

bool SaveLoadState::BeginListFiles(bool check, SaveLoadListener* listener)
{
    // A list already held is reported as finished at once, and the false then means only that
    // nothing was started. With check set, one unmarked entry is enough to list again: three files
    // of which one couldn't be read are listed anew, while without check they are answered as they
    // stand.
    if (ListCount(selection_) > 0 && !(check && !FileListAllMarked(List(selection_)))) {
        if (listener)
            listener->ListingFinished(0, 0);
        return false;
    }
    if (!Begin(SaveLoadOperation::ListFiles, kListFilesStep, listener))
        return false;
    // Emptied only once Begin has accepted, so a refused listing loses nothing. FileFound keeps an
    // entry it already holds, so old ones would otherwise hide what the new listing finds.
    ClearLists();
    flags_ = (flags_ | kBatchContinues) & ~kResultPending;
    // An unchecked listing of an empty list only names the files; their summaries stay unread.
    if (!check)
        flags_ &= ~kBatchContinues;
    client_->EnumerateAll();
    return true;
}

// Needs a finished listing, since only that shows which slots are taken. Both refusals go straight
// to the listener, because no operation has begun yet.
bool SaveLoadState::BeginWriteNew(SaveLoadListener* listener)
{
    int32_t slot = 0;
    if (storage_ != StorageState::Listed) {
        if (listener)
            listener->WriteFinished(static_cast<int32_t>(SaveLoadCode::Unlisted), 0);
        return false;
    }
    if (!FileListNewFileTarget(List(selection_), &slot)) {
        // A full list has no free slot: writing slot 0 would lose the file stored there.
        if (listener)
            listener->WriteFinished(static_cast<int32_t>(SaveLoadCode::ListFull), 0);
        return false;
    }
    return StartWrite(slot, listener, saves::SaveDataClient::Overwrite::Ask);
}

// Turns the list position into the entry's slot. A position outside the list returns false without
// a call to the listener.
bool SaveLoadState::BeginWriteEntry(int32_t position, SaveLoadListener* listener)
{
    const FileEntry* entry = Entry(selection_, position);
    if (!entry)
        return false;
    // A stored file is written over only once the user has said so.
    return StartWrite(entry->index, listener, saves::SaveDataClient::Overwrite::Ask);
}

// The overwrite question is answered in advance only for the file that holds the running career's
// own record. With recordFile_ at 4, slot 4 with overwrite set isn't asked about, while slot 5 is.
bool SaveLoadState::BeginWriteChosen(int32_t slot, SaveLoadListener* listener, bool overwrite)
{
    const bool ownFile =
        selection_ == FileType::Career && overwrite && (flags_ & kRecordCopied) != 0 && recordFile_ == slot;
    return StartWrite(slot, listener,
                      ownFile ? saves::SaveDataClient::Overwrite::Answer : saves::SaveDataClient::Overwrite::Ask);
}

// Takes one of three ways: a career with a known file is written over without a question, one
// without a file takes a free slot, and if the files aren't listed yet the listing runs first. The
// selection stays on Career afterwards.
bool SaveLoadState::BeginSaveCareerNow(SaveLoadListener* listener)
{
    selection_ = FileType::Career;
    if (currentFile_ < 0 && storage_ == StorageState::SetUp) {
        // Armed before the listing starts, since a refusal reports back from inside BeginListFiles
        // and must find the save waiting to pass the code on.
        saveAfterListing_.Arm(listener);
        return BeginListFiles(true, &saveAfterListing_);
    }
    if (currentFile_ < 0)
        return BeginWriteNew(listener);
    return StartWrite(currentFile_, listener, saves::SaveDataClient::Overwrite::Answer);
}

bool SaveLoadState::StartWrite(int32_t slot, SaveLoadListener* listener, saves::SaveDataClient::Overwrite overwrite)
{
    if (slot < 0 || slot >= kFileListSlots) {
        Tell(listener, SaveLoadOperation::Write, static_cast<int32_t>(SaveLoadCode::NotStarted), 0);
        return false;
    }
    if (!Begin(SaveLoadOperation::Write, static_cast<int32_t>(SaveLoadOperation::Write), listener))
        return false;
    // Makes FinishStep empty the lists when the write ends, because they no longer match the
    // stored files.
    flags_ |= kResultPending;
    // Only a career's write is the running career's file; a roster or an export leaves that alone.
    const bool career = selection_ == FileType::Career;
    if (career)
        currentFile_ = slot;
    const std::span<std::byte> copyBack = career ? std::span<std::byte>(ownRecord_) : std::span<std::byte>();
    if (!client_->SaveKindNow(Index(selection_), slot, saves::SaveStreaming::On, overwrite, copyBack)) {
        EndOperation(static_cast<int32_t>(SaveLoadCode::Failed));
        return false;
    }
    return true;
}

// A career is only noted as the pending load, so true comes back with no read begun and no call to
// the listener. A roster is read here; other types are refused.
bool SaveLoadState::BeginRead(int32_t position, SaveLoadListener* listener)
{
    const FileEntry* entry = Entry(selection_, position);
    if (!entry)
        return false;
    if (selection_ == FileType::Career) {
        LoadCareer(*entry);
        return true;
    }
    if (selection_ != FileType::Roster)
        return false;
    return BeginReadNamed(entry->name, listener);
}

bool SaveLoadState::BeginReadNamed(std::string_view name, SaveLoadListener* listener)
{
    const std::string held(name);  // the entry that named it may go when the lists are emptied
    if (!Begin(SaveLoadOperation::Read, static_cast<int32_t>(SaveLoadOperation::Read), listener))
        return false;
    flags_ &= ~(kResultPending | kOverwritePending);
    client_->LoadKind(Index(selection_), held, saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    return true;
}

void SaveLoadState::LoadCareer(const FileEntry& entry)
{
    // A career is loaded by the game flow, which must first leave what runs now.
    flags_ |= kLoadRecordCopied;
    recordToLoad_ = entry;
    // The pick is kept whether or not a group took the move: the front end's load state takes it up when it next
    // runs, so a move refused now loses nothing.
    (void)Shell().StartCareerLoad();
}

bool SaveLoadState::ReadNewest(SaveLoadListener* listener)
{
    const FileEntry* newest = NewestEntry(chosen_);
    if (!newest)
        return false;
    // Copied out, because the list's entry is freed whenever the lists are emptied.
    const FileEntry picked = *newest;
    selection_ = FileType::Career;
    return StartCareerRead(picked, listener, saves::SaveDataClient::Silence::Off);
}

bool SaveLoadState::StartCareerRead(const FileEntry& entry, SaveLoadListener* listener,
                                    saves::SaveDataClient::Silence silence)
{
    if (!Begin(SaveLoadOperation::Read, static_cast<int32_t>(SaveLoadOperation::Read), listener))
        return false;
    flags_ &= ~(kResultPending | kOverwritePending);
    // Later saves of this career go back to the file it came from, and Loaded takes this slot as
    // the home of its record.
    currentFile_ = entry.index;
    client_->LoadKind(Index(FileType::Career), entry.name, saves::SaveStreaming::On, silence);
    return true;
}

void SaveLoadState::ResetLoad()
{
    flags_ &= ~kLoadRecordCopied;
    recordToLoad_.reset();
}

// True means that a pick existed, not that its read began. If Begin refuses, the pick is kept for
// a later try and the listener has heard NotStarted.
bool SaveLoadState::BeginPendingLoad(SaveLoadListener* listener)
{
    const std::optional<FileEntry> picked = PendingLoad();
    if (!picked)
        return false;
    selection_ = FileType::Career;
    if (!StartCareerRead(*picked, listener, saves::SaveDataClient::Silence::On))
        return true;
    // The pick is taken: a failed load must not be tried again on the next pass through the front end.
    flags_ &= ~kLoadRecordCopied;
    recordToLoad_.reset();
    return true;
}

bool SaveLoadState::BeginRemove(int32_t position, SaveLoadListener* listener)
{
    const FileEntry* entry = Entry(selection_, position);
    if (!entry)
        return false;
    const std::string name = entry->name;
    const int32_t slot = entry->index;
    if (!Begin(SaveLoadOperation::Remove, static_cast<int32_t>(SaveLoadOperation::Remove), listener))
        return false;
    flags_ |= kResultPending;
    // Remembered for Deleted, which compares it with the slot of the career's record.
    batchSlot_ = slot;
    client_->DeleteKind(Index(selection_), name);
    return true;
}

void SaveLoadState::FinishStep(int32_t first, int32_t second)
{
    firstValue_ = first;
    secondValue_ = second;
    // With a question still open the lists and the result kind are left alone.
    if (flags_ & kQuestionPopup) {
        step_ = StepState::Halted;
        return;
    }
    flags_ &= ~kMessagePopup;
    if (flags_ & kResultPending)
        ClearLists();
    if (operation_ == SaveLoadOperation::NoResult) {
        step_ = StepState::Ended;
        return;
    }
    resultKind_ = SaveLoadResultKind(second);
    step_ = StepState::Ending;
}

// Also used for failures outside an operation, so it must not touch the step or the listener.
void SaveLoadState::RecordResult(int32_t code)
{
    lastCode_ = code;
    if (SaveScreenListener* waiting = SaveScreenListenerCurrent())
        (void)waiting->ProgressCode(code);
    const auto overwrite = static_cast<int32_t>(SaveLoadCode::Overwrite);
    if (code == 0 || code == overwrite)
        flags_ &= ~kError;
    else if (code < 8 || code > 10)
        flags_ |= kError;
    bool clears = false;
    storage_ = SaveLoadStateAfter(code, storage_, &clears);
    // Without the record mark CareerDiffers reports a difference until the next successful save or
    // load of the career.
    if (clears) {
        ClearLists();
        flags_ &= ~kRecordCopied;
    }
}

// The listener's detail repeats the code, since FinishStep has just stored it as the second value.
void SaveLoadState::EndOperation(int32_t code)
{
    RecordResult(code);
    const SaveLoadOperation operation = operation_;
    FinishStep(code == 0 ? 0 : 1, code);
    SaveLoadListener* listener = listener_;
    // The state is idle and the listener forgotten before Tell, so that the listener can begin the
    // next operation from its answer, as the save after a listing does.
    step_ = StepState::Idle;
    operation_ = SaveLoadOperation::None;
    stepCode_ = 0;
    listener_ = nullptr;
    Tell(listener, operation, code, secondValue_);
}

// The client's reports.

void SaveLoadState::Saved()
{
    if (operation_ != SaveLoadOperation::Write)
        return;
    if (chosen_ == FileType::Career)
        KeepCareerRecord();
    EndOperation(0);
}

void SaveLoadState::Loaded()
{
    if (operation_ != SaveLoadOperation::Read)
        return;
    // The career just loaded is its file's copy, until it changes.
    if (selection_ == FileType::Career)
        KeepCareerRecord();
    EndOperation(0);
}

// Takes the running career as equal to its file from this moment; CareerDiffers compares later
// checksums with the one kept here.
void SaveLoadState::KeepCareerRecord()
{
    if (!client_)
        return;
    flags_ |= kRecordCopied;
    recordFile_ = currentFile_;
    savedChecksum_ = client_->DescriptorChecksum(Index(FileType::Career));
}

void SaveLoadState::SilentModeSet(saves::SaveStatus status, saves::SaveError error, bool)
{
    if (operation_ != SaveLoadOperation::ListRequest)
        return;
    // A cancel wins over the error value, and a failed status without a positive error becomes
    // Failed, so a failure never passes as 0.
    int32_t code = static_cast<int32_t>(error);
    if (status == saves::SaveStatus::Cancelled)
        code = static_cast<int32_t>(SaveLoadCode::Cancelled);
    else if (status != saves::SaveStatus::Ok && code <= 0)
        code = static_cast<int32_t>(SaveLoadCode::Failed);
    EndOperation(code);
}

void SaveLoadState::Deleted()
{
    if (operation_ != SaveLoadOperation::Remove)
        return;
    // With its file gone the career has no stored copy, so it counts as unsaved again.
    if (chosen_ == FileType::Career && recordFile_ == batchSlot_)
        flags_ &= ~kRecordCopied;
    EndOperation(0);
}

void SaveLoadState::Failed(saves::SaveOperation operation, saves::SaveStatus status, saves::SaveError error)
{
    // An enumeration that finds nothing reports it as a failure; for the lists it is an empty folder.
    if (operation == saves::SaveOperation::Enumerate && error == saves::SaveError::NotFound) {
        EnumerationCompleted(saves::SaveError::None);
        return;
    }
    int32_t code = static_cast<int32_t>(error);
    if (status == saves::SaveStatus::Cancelled)
        code = static_cast<int32_t>(SaveLoadCode::Cancelled);
    else if (code <= 0)
        code = static_cast<int32_t>(SaveLoadCode::Failed);
    if (step_ == StepState::Running) {
        EndOperation(code);
        return;
    }
    // With no operation running there is no listener to answer: the failure still changes the
    // storage state, and the screen learns of it as a notice.
    RecordResult(code);
    if (screenListener_)
        screenListener_->StorageNotice(code);
}

void SaveLoadState::EntryFound(size_t kind, const saves::SaveEntry& entry)
{
    if (kind >= static_cast<size_t>(kFileTypeCount))
        return;
    const auto type = static_cast<FileType>(kind);
    static constexpr const saves::SaveKindDescriptor* kDescriptors[] = {
        &saves::kCareerSaveKind, &saves::kRosterSaveKind, &saves::kExportSaveKind};
    const std::string_view prefix = kDescriptors[kind]->namePrefix;
    // The prefix is cut off by length; a name no longer than it leaves no digits and is skipped.
    const std::string_view digits = std::string_view(entry.name).substr(std::min(prefix.size(), entry.name.size()));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    // Three or more digits become the first slot past the end, which FileFound refuses, so
    // std::stoi sees two digits at most: "07" gives slot 7, "123" is dropped.
    const int32_t slot = digits.size() > 2 ? kFileListSlots : std::stoi(std::string(digits));
    (void)FileFound(type, slot, entry);
}

// Stores by slot number, so it belongs between ClearLists and the compaction in BatchStep. A
// second report for a held slot returns the first entry unchanged.
FileEntry* SaveLoadState::FileFound(FileType type, int32_t slot, const saves::SaveEntry& entry)
{
    if (Index(type) >= static_cast<size_t>(kFileTypeCount) || slot < 0 || slot >= kFileListSlots)
        return nullptr;
    auto& held = MutableList(type).entries[static_cast<size_t>(slot)];
    if (held)
        return held.get();
    held = std::make_unique<FileEntry>();
    held->index = slot;
    held->type = type;
    // Sizes beyond 32 bits are held at the maximum instead of wrapping, as a wrapped 0 would drop
    // the file from inUseCount.
    held->secondValue = static_cast<uint32_t>(std::min<uint64_t>(entry.payloadSize, UINT32_MAX));
    held->orderKey = entry.written;
    held->name = entry.name.substr(0, kEntryNameLength);
    held->extraSize = kExtraSizes[Index(type)];
    return held.get();
}

void SaveLoadState::BatchStep()
{
    const bool readSummaries = (flags_ & kBatchContinues) != 0 && client_ != nullptr;
    for (FileList& list : lists_) {
        for (auto& entry : list.entries) {
            if (!readSummaries || !entry || entry->done || entry->extraSize == 0)
                continue;
            saves::SaveParts parts;
            if (saves::ReadSave(client_->Manager().RootDirectory(), entry->name, parts) != saves::SaveResult::Ok)
                continue;  // a damaged file stays unmarked and shows as such
            // Copies the smaller of the two sizes, so a short summary isn't read past its end.
            std::memcpy(entry->extra.data(), parts.first.data(), std::min(entry->extraSize, parts.first.size()));
            entry->done = true;
        }
        // Every type's list is put in order, not just the selected one, because one enumeration
        // reports them all.
        FileListCompact(list);
        FileListSortByKey(list);
    }
}

void SaveLoadState::EnumerationCompleted(saves::SaveError error)
{
    if (operation_ != SaveLoadOperation::ListFiles)
        return;
    // Nothing found is an empty folder, not a failure.
    const bool empty = error == saves::SaveError::None || error == saves::SaveError::NotFound;
    const int32_t code = empty ? 0 : static_cast<int32_t>(error);
    if (code == 0) {
        BatchStep();
        // Set before EndOperation, which keeps Listed on success and then tells the listener; a
        // save waiting for this listing needs the state at that moment.
        storage_ = StorageState::Listed;
        flags_ &= ~(kBatchContinues | kResultPending);
    }
    EndOperation(code);
}

SaveLoadState& GetSaveLoadState()
{
    static SaveLoadState state;
    return state;
}

bool IsAutoSaveOn()
{
    // Read anew at each call, so a changed setting counts from the next question on.
    return franchise::SettingsReadInt(franchise::kSystemOptions, "OASA"_cc) != 0;
}

}  // namespace ui
