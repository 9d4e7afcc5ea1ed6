/*
 * Runs the list of stored files: the movie's natives become list, write and remove operations on
 * the shared SaveLoadState, and the rows are rebuilt from it when they end. The movie is told
 * OnBeginProcessing before an operation begins; the end comes back through ListingFinished,
 * WriteFinished, RemoveFinished or StorageNotice, which send OnEndProcessing when the list stays
 * up. A load takes another path: the file screen closes and a confirmation object that outlives it
 * asks the question and begins the read. The movie names a file by its row number, which is not
 * the file's index within its type.
 */
#include "ui/widgets/menus/file_slot_list.h"
#include "ui/saves/save_screen_listener.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "saves/career_summary.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using W = WidgetClass;

constexpr size_t kPathLimit = 256;
constexpr size_t kLineLimit = 32;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kRosterTeam = 1009;
// A row's team or number with this value stands for none.
constexpr int32_t kUnset = -1;
constexpr int32_t kYesNoPopup = 2;
constexpr int32_t kOkPopup = 0;
constexpr uint8_t kAnswerYes = 0;
constexpr uint8_t kAnswerNo = 1;
constexpr int32_t kStorageChangedCode = 2;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;

// Cuts before it capitalises, at 32 bytes with any label counted in. The cast to unsigned char is
// needed because toupper is undefined for negative values other than EOF.
std::string Line(std::string text)
{
    if (text.size() > kLineLimit)
        text.resize(kLineLimit);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Labelled(const char* label, std::string_view value)
{
    return franchise::LookupUiText(label) + ": " + std::string(value);
}

/// The playing time as hours and minutes.
std::string PlayTime(uint32_t seconds)
{
    // 7384 seconds give "2:03": 7384 / 3600 is 2, the remaining 184 / 60 is 3, and the last 4
    // seconds are dropped.
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / kSecondsPerHour),
                  static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute));
    return text;
}

// Codes 1 to 5 and 7 count as a change of the files; 0, 6 and the rest do not.
bool FileChanging(int32_t code)
{
    constexpr int32_t kOutsideChange = 7;
    return (code >= 1 && code <= 5) || code == kOutsideChange;
}

/// The question before a load, which stays when the file screen closes under it: it asks, and if the files change
/// while it is open, it says so and sends the user back to the list rather than load what may be gone. "No" and that
/// notice go back to the screen that the file was chosen on, not to another list of files.
class LoadConfirmation final : public SaveLoadListener, public GenPopResultListener {
public:
    // Both popups report to the same OnPopupResult, so the stage tells which of them was answered.
    enum class Stage : uint8_t { Asking, ToldChanged };

    void Ask(FileSlot slot, int32_t listScreen)
    {
        // A copy, because the rows it came from belong to the list's controller, which goes with
        // the file screen.
        slot_ = slot;
        listScreen_ = listScreen;
        stage_ = Stage::Asking;
        changed_ = false;
        // Listening starts before the deferred popup is requested, so a change that comes before
        // the popup shows is noted too.
        GetSaveLoadState().SetScreenListener(this);
        GenPopShowTypedObj("SL03", "MC35", this, kYesNoPopup, 1, RequestMode::Deferred);
    }
    void StorageNotice(int32_t code) override
    {
        if (FileChanging(code))
            changed_ = true;
    }
    void OnPopupResult(uint8_t answer) override
    {
        GetSaveLoadState().DropScreenListener(this);
        if (stage_ == Stage::Asking && answer == kAnswerYes) {
            // The index was taken from the listing on screen when the file was chosen; after a
            // change it may name another file or none.
            if (changed_) {
                stage_ = Stage::ToldChanged;
                GenPopShowTypedObj("SL03", "MC36", this, kOkPopup, 0, RequestMode::Deferred);
                return;
            }
            SaveLoadState& flow = GetSaveLoadState();
            // BeginRead is given an index alone, so the type has to be selected first.
            flow.SetSelection(slot_.type);
            (void)flow.BeginRead(slot_.index, nullptr);
            return;
        }
        // While asking, an answer other than yes or no ends the matter without a screen request;
        // after the notice, whatever answer comes leads back to the list.
        if ((stage_ == Stage::Asking && answer == kAnswerNo) || stage_ == Stage::ToldChanged)
            (void)ScreenRequestSubmit(listScreen_, kScreenLevel, RequestMode::Deferred, kOrdinaryRequest, nullptr);
    }
    [[nodiscard]] bool Changed() const { return changed_; }

private:
    FileSlot slot_;
    int32_t listScreen_ = kFileSlotScreen;
    Stage stage_ = Stage::Asking;
    bool changed_ = false;
};

struct FileSlotNativesState {
    LoadConfirmation confirmation;
};
// Kept for the whole run of the program, since the popup and the save state hold the
// confirmation's address after the list's controller has gone. There is one, so a new question
// overwrites the slot of the last.
FileSlotNativesState slotNatives;

// Argument 0 is the path of the calling widget. The result is null when no controller of this type
// is found there, so callers check it.
FileSlotListController* Calling()
{
    return dynamic_cast<FileSlotListController*>(
        WidgetInstanceController(W::SkivorFileSlotList, TextParam(0, kPathLimit)));
}

// A missing or non-integer argument becomes -1, which the range checks of the row methods turn
// away.
int32_t SlotParam()
{
    int32_t slot = -1;
    return IntegerParam(1, slot) ? slot : -1;
}

kiv::KivValue* Array(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeOnInit(kiv::KivValue*, int32_t)
{
    FileSlotListController* list = Calling();
    if (!list)
        return GameScriptObject::Undefined();
    std::vector<kiv::KivValue*> flags;
    // The flags are in the order of the FileType values, and Init has also begun the listing by
    // the time they are returned.
    for (const bool permitted : list->Init())
        flags.push_back(kiv::KivNewBoolean(permitted));
    return Array(flags);
}

kiv::KivValue* NativeSlotCount(kiv::KivValue*, int32_t)
{
    const FileSlotListController* list = Calling();
    // Counts the rows of the last rebuild. Init empties them, so a count asked before the listing
    // ends is 0.
    return list ? kiv::KivNewInteger(static_cast<int32_t>(list->Slots().size())) : GameScriptObject::Undefined();
}

kiv::KivValue* NativeSlotData(kiv::KivValue*, int32_t)
{
    const FileSlotListController* list = Calling();
    const int32_t slot = SlotParam();
    if (!list || slot < 0 || slot >= static_cast<int32_t>(list->Slots().size()))
        return GameScriptObject::Undefined();
    const FileSlotRow row = list->Row(slot);
    auto orUndefined = [](int32_t value) {
        return value == kUnset ? GameScriptObject::Undefined() : kiv::KivNewInteger(value);
    };
    // The number goes out twice: the first is sent as it is, so an unset one arrives as -1, and
    // the last becomes undefined when unset. The fifth value counts rows from 1, so slot 0 is sent
    // as 1.
    return Array({kiv::KivNewInteger(row.number), kiv::KivNewString(row.lines[0]), kiv::KivNewString(row.lines[1]),
                  kiv::KivNewString(row.lines[2]), kiv::KivNewInteger(slot + 1), orUndefined(row.team),
                  orUndefined(row.number)});
}

// The method is a template argument, so each press method yields a plain function that fits the
// handler table without capturing anything.
template <void (FileSlotListController::*Press)(int32_t)>
kiv::KivValue* NativePress(kiv::KivValue*, int32_t)
{
    if (FileSlotListController* list = Calling())
        (list->*Press)(SlotParam());
    return GameScriptObject::Undefined();
}

kiv::KivValue* NativeSelectedFileType(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(static_cast<int32_t>(GetSaveLoadState().Selection()));
}

kiv::KivValue* NativeSendSelectedFileType(kiv::KivValue*, int32_t)
{
    int32_t type = 0;
    // A missing type counts as 0, whereas a given one outside the range leaves the selection as it
    // was.
    if (!IntegerParam(1, type))
        type = 0;
    if (type >= 0 && type < kFileTypeCount)
        GetSaveLoadState().SetSelection(static_cast<FileType>(type));
    return GameScriptObject::Undefined();
}

struct SlotNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr SlotNative kSlotNatives[] = {
    {W::SkivorFileSlotList, "OnInit", NativeOnInit},
    {W::SkivorFileSlotList, "RetrieveSlotCount", NativeSlotCount},
    {W::SkivorFileSlotList, "RetrieveSlotData", NativeSlotData},
    {W::SkivorFileSlotList, "OnSavePressed", NativePress<&FileSlotListController::SavePressed>},
    {W::SkivorFileSlotList, "OnLoadPressed", NativePress<&FileSlotListController::LoadPressed>},
    {W::SkivorFileSlotList, "OnDeletePressed", NativePress<&FileSlotListController::DeletePressed>},
    {W::SkivorFileTypeSelect, "RetrieveSelectedFileType", NativeSelectedFileType},
    {W::SkivorFileTypeSelect, "SendSelectedFileType", NativeSendSelectedFileType},
};

}  // namespace

// Registers its own address for storage notices, which the destructor has to take back. In the
// three modes below the selection is forced to careers; in others it stays as the last user of the
// shared state left it.
FileSlotListController::FileSlotListController(ControllerKind kind, std::string path, FileSlotPurpose purpose)
    : WidgetController(kind, path), UiMovieTarget(path), purpose_(purpose)
{
    SaveLoadState& flow = GetSaveLoadState();
    flow.SetScreenListener(this);
    const franchise::GameModeType mode = Shell().GetGameModeType();
    if (mode == franchise::GameModeType::Exhibition || mode == franchise::GameModeType::Franchise ||
        mode == franchise::GameModeType::PracticeDrill)
        flow.SetSelection(FileType::Career);
}

FileSlotListController::~FileSlotListController()
{
    // The list may go while an operation it began still runs: a closed screen ends its widgets at once.
    GetSaveLoadState().DropListener(this);
    // Whoever waits for a save to finish is told that it was not done; otherwise closing the list
    // would leave it waiting.
    if (SaveScreenListener* waiting = SaveScreenListenerCurrent())
        SaveScreenListenerFinish(*waiting, kSaveScreenNotDone);
}

std::vector<bool> FileSlotListController::Init()
{
    SaveLoadState& flow = GetSaveLoadState();
    // The screen decides what it shows: careers always, and a new career file only on the save screen while a
    // career runs to be saved.
    constexpr uint32_t kCareerBit = 1u << static_cast<uint32_t>(FileType::Career);
    const bool newFile = purpose_ == FileSlotPurpose::Save && Shell().IsOffFieldRunning();
    flow.SetScreenTypes(kCareerBit, newFile ? kCareerBit : 0u);
    // Emptied before the listing begins, because the end of that listing fills the rows.
    slots_.clear();
    CallWidget("OnBeginProcessing");
    flow.SetSelection(FileType::Career);
    (void)flow.BeginListFiles(true, this);
    std::vector<bool> permitted;
    // Must follow SetScreenTypes, which sets what this screen permits.
    for (int32_t type = 0; type < kFileTypeCount; ++type)
        permitted.push_back(flow.TypePermitted(static_cast<FileType>(type)));
    return permitted;
}

// Lays the rows out type by type in FileType order, with the new-file row ahead of the stored
// ones. With two careers and a new file allowed, the rows are career 2, career 0 and career 1, so
// row 1 stands for index 0.
void FileSlotListController::Rebuild()
{
    const SaveLoadState& flow = GetSaveLoadState();
    slots_.clear();
    for (int32_t n = 0; n < kFileTypeCount; ++n) {
        const auto type = static_cast<FileType>(n);
        if (!flow.TypeListed(type))
            continue;
        const int32_t count = flow.ListCount(type);
        // The index is the count, one past the last stored file, so StoredEntry finds nothing for
        // this row; that is how it is told from a stored one. The test against the selection
        // allows one such row at most.
        if (flow.TypePermitted(FileType::Career) && type == flow.Selection() && flow.NewFileTarget(type, nullptr))
            slots_.push_back({type, count});
        for (int32_t j = 0; j < count; ++j)
            slots_.push_back({type, j});
    }
}

const FileEntry* FileSlotListController::StoredEntry(const FileSlot& slot) const
{
    return GetSaveLoadState().Entry(slot.type, slot.index);
}

FileSlotRow FileSlotListController::Row(int32_t slot) const
{
    FileSlotRow row;
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size()))
        return row;
    const FileSlot& at = slots_[static_cast<size_t>(slot)];
    const FileEntry* entry = StoredEntry(at);
    const std::string name = entry ? entry->name : std::string();
    switch (at.type) {
    case FileType::Career:
        if (!entry) {
            row.lines[0] = franchise::LookupUiText("SL10");
        } else if (entry->done) {
            // The summary is read just for an entry marked done; one that is not shows a fixed
            // text and its file name instead.
            const saves::CareerSummary summary = saves::CareerSummary::Read(entry->extra);
            row.lines[0] = franchise::InitialAndName(summary.firstName, summary.lastName);
            row.lines[1] = Labelled("SL12", PlayTime(summary.playSeconds));
            row.lines[2] = Labelled("SL16", name);
            row.team = summary.team;
            row.number = summary.rankPlace;
        } else {
            row.lines[0] = franchise::LookupUiText("SL11");
            row.lines[1] = Labelled("SL16", name);
        }
        break;
    case FileType::Roster:
        row.lines[0] = franchise::LookupUiText(entry && entry->done ? "SL23" : "SL11");
        row.lines[1] = Labelled("SL16", name);
        row.team = kRosterTeam;
        break;
    case FileType::Export:
        row.lines[0] = franchise::LookupUiText("SL24");
        row.lines[1] = Labelled("SL16", name);
        break;
    }
    // Done last, so that looked-up texts, labels and file names are all cut and capitalised alike.
    for (std::string& line : row.lines)
        line = Line(line);
    return row;
}

void FileSlotListController::SavePressed(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size()))
        return;
    const FileSlot at = slots_[static_cast<size_t>(slot)];
    SaveLoadState& flow = GetSaveLoadState();
    // A row with an entry writes over that file; a row without one asks for a new file.
    if (StoredEntry(at)) {
        CallWidget("OnBeginProcessing");
        flow.SetSelection(at.type);
        (void)flow.BeginWriteEntry(at.index, this);
        return;
    }
    // Asked again, because the state may have changed since the row was built.
    if (!flow.NewFileTarget(at.type, nullptr))
        return;
    CallWidget("OnBeginProcessing");
    flow.SetSelection(at.type);
    (void)flow.BeginWriteNew(this);
}

void FileSlotListController::LoadPressed(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size()))
        return;
    const FileSlot at = slots_[static_cast<size_t>(slot)];
    // The new-file row has nothing to load.
    if (!StoredEntry(at))
        return;
    (void)ScreenCloseLevel(kScreenLevel, nullptr);
    slotNatives.confirmation.Ask(at, purpose_ == FileSlotPurpose::Load ? kLoadSlotScreen : kFileSlotScreen);
}

void FileSlotListController::DeletePressed(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size()))
        return;
    const FileSlot at = slots_[static_cast<size_t>(slot)];
    if (!StoredEntry(at))
        return;
    // Sent before the removal begins, so that an operation ending at once could not have its
    // OnEndProcessing overtaken by this call.
    CallWidget("OnBeginProcessing");
    GetSaveLoadState().SetSelection(at.type);
    (void)GetSaveLoadState().BeginRemove(at.index, this);
}

// Empty when the storage is not ready or the step is neither 0 nor one of the two listing steps.
std::string FileSlotListController::StatusText()
{
    const SaveLoadState& flow = GetSaveLoadState();
    if (!flow.StorageReady())
        return {};
    constexpr int32_t kOtherListingStep = 7;
    const int32_t step = flow.StepCode();
    if (step == 0)
        return franchise::LookupUiText("MC21");
    if (step == kListFilesStep || step == kOtherListingStep)
        return franchise::LookupUiText("MC22");
    return {};
}

// Compares with the step that Update stored last, so the text is sent once for a change of step
// and not on every frame. Storage that goes away without a change of step is not noticed here,
// which is why AfterChange and StorageNotice call Update themselves.
bool FileSlotListController::WantsUpdate()
{
    return GetSaveLoadState().StepCode() != lastOperation_;
}

void FileSlotListController::Update()
{
    lastOperation_ = GetSaveLoadState().StepCode();
    const std::string text = StatusText();
    // Points into the local string, which has to live until the call returns.
    const std::array<const char*, 1> arguments{text.c_str()};
    (void)Call("SetStatusText", arguments);
}

void FileSlotListController::CallWidget(const char* function) const
{
    (void)Call(function);
}

// The present rows stay until ListingFinished rebuilds them. The selection returns to careers
// because a save or removal may have left it on another type, and the new-file row depends on it.
void FileSlotListController::ListAgain()
{
    CallWidget("OnBeginProcessing");
    GetSaveLoadState().SetSelection(FileType::Career);
    (void)GetSaveLoadState().BeginListFiles(true, this);
}

void FileSlotListController::ListingFinished(int32_t code, int32_t)
{
    // The pads may have been left with a stand-in while the storage was read; the screen's own keys come back.
    Shell().ReinstallInputContext();
    // Rebuilt before OnEndProcessing, so that a movie which then asks for the rows gets the new
    // ones.
    Rebuild();
    CallWidget("OnEndProcessing");
    // Code 1 with the storage ready starts another listing; other codes end here.
    if (code == 1 && GetSaveLoadState().StorageReady())
        ListAgain();
}

// Codes 0 to 2 rebuild the rows and list the files anew. With the storage ready, a code such as -1
// or 3 counts as a failure: a full list brings a notice, an unlisted file a new listing. Without
// the storage the code does not matter, and the rows and the status text are refreshed.
void FileSlotListController::AfterChange(int32_t code)
{
    // A failed save or removal leaves the rows as they were; the busy state ends either way.
    if (GetSaveLoadState().StorageReady() && (code < 0 || code > 2)) {
        CallWidget("OnEndProcessing");
        if (code == static_cast<int32_t>(SaveLoadCode::ListFull))
            GenPopShowInfo("SL07", "SL06");
        else if (code == static_cast<int32_t>(SaveLoadCode::Unlisted))
            ListAgain();
        return;
    }
    Rebuild();
    CallWidget("OnEndProcessing");
    if (!GetSaveLoadState().StorageReady()) {
        Update();
        return;
    }
    constexpr int32_t kLastRelisted = 2;
    if (code >= 0 && code <= kLastRelisted)
        ListAgain();
}

void FileSlotListController::WriteFinished(int32_t code, int32_t)
{
    // A save that a jump of the calendar waited for: the screen before comes back, and the jump is made.
    if (SaveScreenListener* waiting = SaveScreenListenerCurrent(); code == 0 && waiting) {
        (void)ScreenGoBack(RequestMode::Normal);
        SaveScreenListenerFinish(*waiting, kSaveScreenDone);
        return;
    }
    // A failed save comes here even when something waits for it; the waiter stays, so another try
    // from the list can still complete it.
    AfterChange(code);
}

void FileSlotListController::RemoveFinished(int32_t code, int32_t)
{
    AfterChange(code);
}

// Whatever the code, the rows are rebuilt and the busy state ends. Code 2 then lists the files
// again, while other codes just refresh the status text.
void FileSlotListController::StorageNotice(int32_t code)
{
    Rebuild();
    CallWidget("OnEndProcessing");
    if (code == kStorageChangedCode)
        ListAgain();
    else
        Update();
}

// Both class and name must match, so a list native asked for by the file-type widget gives null.
kiv::KivHostFunction FileSlotNative(WidgetClass widgetClass, std::string_view native)
{
    for (const SlotNative& row : kSlotNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
