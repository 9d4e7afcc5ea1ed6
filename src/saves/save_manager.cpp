/*
 * Works through a queue of save, load, delete, enumeration and device requests, one stage for each
 * tick, so a prompt can stay open while the caller goes on. Most public calls only queue a
 * request; a tick starts the next one, and its step moves through the stages until Complete
 * removes it and tells the client the outcome. The work sets status and error, which are kept
 * through the report prompt because the client hears them only at the end. A load-all request
 * grows as it runs: its enumeration adds the load steps.
 */
#include "saves/save_manager.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "saves/save_file.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <deque>
#include <optional>

namespace saves {
namespace {

/// How the free space is counted for the device information.
constexpr uint64_t kClusterBytes = 4096;
constexpr size_t kMaxRootLength = 259;
/// The device word of an opened device.
constexpr uint32_t kOpenDeviceWord = 0x10000;
/// What the silent flag and a load-all request add to the auto-answer mask.
constexpr uint32_t kSilentBits = 0x500;
// The bits are numbered by autoBit in kPrompts: 0x4000 is bit 14, LoadSucceeded, and the silent
// 0x500 is bits 8 and 10, FolderExists and SaveSucceeded. The failure reports are in neither, so
// silent mode and load-all still show them.
constexpr uint32_t kLoadAllBits = 0x4000;
constexpr int kFebruary = 1;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int kDaysPerYear = 365;
constexpr int kLeapCycle = 4;
constexpr int kFirstYear = 2000;
constexpr int kTmYearBase = 1900;

// How one message is asked: its buttons in the order of the answers First and Second, and the
// answer given in the user's place when bit number autoBit is in the mask. Only the first
// buttonCount buttons are shown.
struct PromptRow {
    SaveMessage message;
    std::array<SaveMessage, 2> buttons;
    size_t buttonCount;
    uint32_t autoBit;
    SaveAnswer autoAnswer;
};

// The questions answer themselves with Second, which goes on, and the reports with First.
// RunReport ends on First alone, so a report row with another automatic answer would not finish by
// itself.
constexpr std::array<PromptRow, 8> kPrompts{{
    {SaveMessage::FolderExists, {SaveMessage::Decline, SaveMessage::Accept}, 2, 8, SaveAnswer::Second},
    {SaveMessage::SaveSucceeded, {SaveMessage::Ok}, 1, 10, SaveAnswer::First},
    {SaveMessage::SaveFailed, {SaveMessage::Ok}, 1, 11, SaveAnswer::First},
    {SaveMessage::LoadSucceeded, {SaveMessage::Ok}, 1, 14, SaveAnswer::First},
    {SaveMessage::LoadFailed, {SaveMessage::Ok}, 1, 15, SaveAnswer::First},
    {SaveMessage::ConfirmDelete, {SaveMessage::Decline, SaveMessage::Accept}, 2, 16, SaveAnswer::Second},
    {SaveMessage::DeleteSucceeded, {SaveMessage::Ok}, 1, 18, SaveAnswer::First},
    {SaveMessage::DeleteFailed, {SaveMessage::Ok}, 1, 19, SaveAnswer::First},
}};

// A message passed to AskPrompt must have a row in kPrompts, as the search result is dereferenced
// directly.
const PromptRow& PromptOf(SaveMessage message)
{
    return *std::find_if(kPrompts.begin(), kPrompts.end(),
                         [&](const PromptRow& row) { return row.message == message; });
}

/// Where an operation stands: a question, the work, the report of its outcome, the end.
enum class Stage { Start, AwaitQuestion, Work, Report, AwaitReport, Done };

// Single is one step from a public call, LoadAll a chain of steps that closes with
// LoadAllFinished, and Monitoring the query that StartNext makes when nothing else waits.
enum class RequestMode { Single, LoadAll, Monitoring };

// One operation with its arguments. Names are copied, but the spans are only views: the work
// happens in a later tick, so the caller's memory must stay in place until the client has heard
// the outcome.
struct Step {
    SaveOperation operation = SaveOperation::None;
    std::string name;                   ///< a save's name, "folder/file", or an enumeration pattern
    std::vector<std::string> names;     ///< of a delete
    std::span<const std::byte> first;   ///< of a save
    std::span<const std::byte> second;  ///< of a save
    std::span<std::byte> firstBuffer;   ///< of a load
    std::span<std::byte> secondBuffer;  ///< of a load
    std::u16string displayName;
    SaveLoadOptions options;
    SaveStreaming streaming = SaveStreaming::Off;
    bool silent = false;
};

// RunEnumerate sets the flag, and Complete makes load steps only for the entries that have it.
struct LoadListEntry {
    std::string name;
    bool present = false;
};

// The kept error and device word come from the OpenDevice step and wait for LoadAllFinished; the
// steps in between do not change them.
struct Request {
    RequestMode mode = RequestMode::Single;
    std::deque<Step> steps;
    std::vector<LoadListEntry> loadList;
    SaveError keptError = SaveError::None;
    uint32_t keptDeviceWord = 0;
};

class Manager final : public SaveDataManager {
public:
    Manager(SaveManagerClient& client, SaveTextLookup texts) : client_(client), texts_(std::move(texts))
    {
        SetRootDirectory("Saved");
    }

    void QueryDevice() override { Single({.operation = SaveOperation::QueryDevice}); }
    void LoadAll(std::span<const std::string> names) override;
    void AskOverwrite(std::string_view name, std::u16string displayName) override
    {
        Single({.operation = SaveOperation::AskOverwrite, .name = std::string(name), .displayName = displayName});
    }
    void Save(std::string_view name, std::span<const std::byte> first, std::span<const std::byte> second,
              std::u16string displayName, SaveStreaming streaming) override
    {
        Single({.operation = SaveOperation::Save,
                .name = std::string(name),
                .first = first,
                .second = second,
                .displayName = displayName,
                .streaming = streaming});
    }
    void Load(std::string_view name, std::span<std::byte> first, std::span<std::byte> second,
              std::u16string displayName, SaveLoadOptions options, SaveStreaming streaming) override
    {
        Single({.operation = SaveOperation::Load,
                .name = std::string(name),
                .firstBuffer = first,
                .secondBuffer = second,
                .displayName = displayName,
                .options = options,
                .streaming = streaming});
    }
    void Delete(std::span<const std::string> names, std::u16string displayName) override
    {
        Single({.operation = SaveOperation::Delete,
                .names = std::vector<std::string>(names.begin(), names.end()),
                .displayName = displayName});
    }
    void Enumerate(std::string_view pattern) override
    {
        Single({.operation = SaveOperation::Enumerate, .name = std::string(pattern)});
    }
    // Queued, unlike the answer, the mask and the monitoring switch, so requests made earlier
    // still run with the old setting.
    void SetSilent(bool silent) override { Single({.operation = SaveOperation::SilentMode, .silent = silent}); }
    // Takes effect at once. StartNext and AskPrompt both clear the answer, so one given before its
    // prompt is shown is lost.
    void Answer(SaveAnswer answer) override { answer_ = answer; }
    void SetMonitoring(bool on) override { monitoring_ = on; }
    void SetAutoAnswerMask(int mode, uint32_t bits) override;
    [[nodiscard]] std::u16string DeviceName() const override { return texts_(SaveMessage::DeviceName); }
    void SetRootDirectory(std::string_view path) override;
    [[nodiscard]] const std::string& RootDirectory() const override { return root_; }

    uint32_t Tick();

private:
    void Single(Step step)
    {
        Request request;
        request.steps.push_back(std::move(step));
        waiting_.push_back(std::move(request));
    }
    bool StartNext();
    void RunStep();
    void RunSave();
    void RunLoad();
    void RunDelete();
    /// The stages after the work: tells the user how it went and waits for the answer.
    void RunReport(SaveMessage succeeded, SaveMessage failed);
    /// The user's answer to the question before the work: the first button cancels, the second goes on.
    void RunQuestionAnswer();
    void RunEnumerate();
    void RunQuery();
    void DeliverLoad(SaveParts& parts);
    void Fail(SaveError error)
    {
        status_ = SaveStatus::Failed;
        error_ = error;
    }
    void Succeed()
    {
        status_ = SaveStatus::Ok;
        error_ = SaveError::None;
    }
    /// Shows the prompt, or answers it at once when its bit is in the mask.
    void AskPrompt(SaveMessage message);
    void Complete();
    void Report(const Step& step);
    SaveDeviceInfo ReadDevice() const;

    SaveManagerClient& client_;
    SaveTextLookup texts_;
    std::string root_;
    std::deque<Request> waiting_;
    std::optional<Request> request_;
    // Done also means "between steps": the next tick then looks for something to start.
    Stage stage_ = Stage::Done;
    SaveStatus status_ = SaveStatus::Ok;
    SaveError error_ = SaveError::None;
    SaveAnswer answer_ = SaveAnswer::None;
    // A bit is never in both masks, as SetAutoAnswerMask clears it in one when it sets it in the
    // other.
    uint32_t autoMask_ = 0;
    uint32_t suppressMask_ = 0;
    bool silent_ = false;
    bool monitoring_ = false;
    bool promptOpen_ = false;
    // Survives switching monitoring off, so switching it on again reports only a difference and
    // not another first status.
    std::optional<SaveDeviceInfo> lastDeviceStatus_;
};

// Opens the device, lists the save folders and loads those asked for. With "Career1" and "Career2"
// asked for and only "Career2" on disk, the steps are OpenDevice, Enumerate and one Load. Without
// names, OpenDevice is the only step and LoadAllFinished follows it directly.
void Manager::LoadAll(std::span<const std::string> names)
{
    Request request;
    request.mode = RequestMode::LoadAll;
    request.steps.push_back({.operation = SaveOperation::OpenDevice});
    if (!names.empty()) {
        request.steps.push_back({.operation = SaveOperation::Enumerate, .name = "*"});
        for (const std::string& name : names)
            request.loadList.push_back({.name = name});
    }
    waiting_.push_back(std::move(request));
}

// Mode 1 lets the prompts of these bits answer themselves, and mode 2 has them shown even where
// silent mode or a load-all would answer them. Other modes take the bits out of both masks, which
// leaves the choice to those two.
void Manager::SetAutoAnswerMask(int mode, uint32_t bits)
{
    constexpr int kAdd = 1;
    constexpr int kSuppress = 2;
    if (mode == kAdd) {
        autoMask_ |= bits;
        suppressMask_ &= ~bits;
    } else if (mode == kSuppress) {
        suppressMask_ |= bits;
        autoMask_ &= ~bits;
    } else {
        autoMask_ &= ~bits;
        suppressMask_ &= ~bits;
    }
}

void Manager::SetRootDirectory(std::string_view path)
{
    std::string root = platform::HostSeparators(path);
    // An empty path means the executable's own directory. Nothing is put between the two pieces,
    // so a relative path relies on ExecutableDir() ending in a separator.
    if (root.empty() || root.front() != '/')
        root = platform::ExecutableDir() + root;
    // Paths are built as the root, "/" and a name, so a separator at the end would be doubled. A
    // bare "/" is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    root_ = root.substr(0, kMaxRootLength);
}

// The current request's remaining steps come first, so a load-all runs to its end before the
// oldest waiting request starts.
bool Manager::StartNext()
{
    while (request_ && request_->steps.empty())
        request_.reset();
    if (!request_) {
        if (waiting_.empty()) {
            // Monitoring fills idle ticks only: with any request waiting, no query is made up.
            if (!monitoring_)
                return false;
            Request watch;
            watch.mode = RequestMode::Monitoring;
            watch.steps.push_back({.operation = SaveOperation::QueryDevice});
            waiting_.push_back(std::move(watch));
        }
        request_ = std::move(waiting_.front());
        waiting_.pop_front();
    }
    stage_ = Stage::Start;
    status_ = SaveStatus::Running;
    error_ = SaveError::Running;
    answer_ = SaveAnswer::None;
    return true;
}

// Each call runs one stage. A save over an existing folder takes at least five: ask, take the
// answer, write, show the report, take its answer. Returns the operation that ran, the monitoring
// code for a watching query, or 0 when there was nothing to do.
uint32_t Manager::Tick()
{
    if (stage_ == Stage::Done && !StartNext())
        return 0;
    // Read before RunStep, since Complete removes the step from the request.
    const SaveOperation operation = request_->steps.front().operation;
    const bool watching = request_->mode == RequestMode::Monitoring;
    RunStep();
    return watching ? kSaveMonitoringCode : static_cast<uint32_t>(operation);
}

void Manager::AskPrompt(SaveMessage message)
{
    // The question's prompt can still be open when the report is due; closing it here keeps one
    // prompt at a time.
    if (promptOpen_) {
        client_.ClosePrompt();
        promptOpen_ = false;
    }
    const PromptRow& row = PromptOf(message);
    uint32_t mask = autoMask_;
    if (silent_)
        mask |= kSilentBits;
    if (request_->mode == RequestMode::LoadAll)
        mask |= kLoadAllBits;
    // Taken out last, so suppression wins: with bit 8 suppressed, the silent 0x500 becomes 0x400
    // and a silent save asks before it overwrites.
    mask &= ~suppressMask_;
    answer_ = SaveAnswer::None;
    // An automatic answer goes the same way as the user's: it waits in answer_ for the next tick,
    // and no prompt is opened.
    if (mask & (1u << row.autoBit)) {
        answer_ = row.autoAnswer;
        return;
    }
    const Step& step = request_->steps.front();
    // The display name is the text for %1. The steps of a load-all have none, so nothing appears
    // in its place.
    std::array<std::u16string, 1> arguments{step.displayName};
    SavePrompt prompt{.message = message, .text = FillPromptText(texts_(message), arguments), .buttons = {}};
    prompt.buttons.assign(row.buttons.begin(), row.buttons.begin() + static_cast<ptrdiff_t>(row.buttonCount));
    promptOpen_ = true;
    client_.ShowPrompt(prompt);
}

void Manager::RunStep()
{
    switch (request_->steps.front().operation) {
    case SaveOperation::AskOverwrite:
    case SaveOperation::Save:
        RunSave();
        break;
    case SaveOperation::Load:
        RunLoad();
        break;
    case SaveOperation::Delete:
        RunDelete();
        break;
    case SaveOperation::Enumerate:
        RunEnumerate();
        break;
    case SaveOperation::QueryDevice:
        RunQuery();
        break;
    case SaveOperation::OpenDevice:
        Succeed();
        Complete();
        break;
    // Switching on takes two ticks: the first only sets the flag, and on the second the test below
    // is false and the step completes. Other changes take one.
    case SaveOperation::SilentMode:
        if (request_->steps.front().silent && !silent_) {
            silent_ = true;  // completes on the next tick
            return;
        }
        silent_ = request_->steps.front().silent;
        Succeed();
        Complete();
        break;
    case SaveOperation::None:
        Complete();
        break;
    }
}

void Manager::RunQuestionAnswer()
{
    if (answer_ == SaveAnswer::None)
        return;
    // Declining skips the report stages: no result prompt follows, and the client hears Cancelled
    // without an error.
    if (answer_ == SaveAnswer::First) {
        status_ = SaveStatus::Cancelled;
        error_ = SaveError::None;
        Complete();
        return;
    }
    stage_ = Stage::Work;
}

void Manager::RunReport(SaveMessage succeeded, SaveMessage failed)
{
    switch (stage_) {
    case Stage::Report:
        AskPrompt(status_ == SaveStatus::Ok ? succeeded : failed);
        stage_ = Stage::AwaitReport;
        return;
    case Stage::AwaitReport:
        // Any other answer leaves the step waiting. Status and error stay as the work left them,
        // ready for Complete.
        if (answer_ == SaveAnswer::First)
            Complete();
        return;
    default:
        return;
    }
}

// Serves both AskOverwrite and Save, which put the same question when the name is taken.
// AskOverwrite writes nothing and shows no report: it ends with Ok, with Cancelled when the user
// declines, or with a failure for an invalid name.
void Manager::RunSave()
{
    Step& step = request_->steps.front();
    const bool writes = step.operation == SaveOperation::Save;
    switch (stage_) {
    case Stage::Start:
        if (!IsValidSaveName(step.name)) {
            Fail(SaveError::Disk);
            stage_ = writes ? Stage::Report : Stage::Done;
            if (!writes)
                Complete();
            return;
        }
        // Anything at that path counts as taken, a plain file as well as a folder.
        if (platform::KindOf(root_ + "/" + step.name) != platform::PathKind::Missing) {
            AskPrompt(SaveMessage::FolderExists);
            stage_ = Stage::AwaitQuestion;
            return;
        }
        stage_ = Stage::Work;
        return;
    case Stage::AwaitQuestion:
        RunQuestionAnswer();
        return;
    case Stage::Work: {
        if (!writes) {
            Succeed();
            Complete();
            return;
        }
        // The whole file is made in memory and takes the old one's place only once it is on disk: a failure at any
        // point leaves the old save as it was.
        SaveParts parts;
        parts.first.assign(step.first.begin(), step.first.end());
        if (step.streaming == SaveStreaming::On) {
            // Each chunk is copied before the next is asked for, because that call may free the
            // memory behind it. The loop runs up to the empty chunk, with which a streaming kind
            // also resets its walk.
            for (std::span<const std::byte> chunk = client_.NextSaveChunk(); !chunk.empty();
                 chunk = client_.NextSaveChunk())
                parts.second.insert(parts.second.end(), chunk.begin(), chunk.end());
            // Asked after the last chunk, since any part up to the end may fail. Nothing has been
            // written to disk yet.
            if (!client_.SecondPartWhole()) {
                Fail(SaveError::Damaged);
                stage_ = Stage::Report;
                return;
            }
        } else {
            parts.second.assign(step.second.begin(), step.second.end());
        }
        // The header and both parts together must have a length that fits in 32 bits.
        const bool fits = kSaveHeaderSize + parts.first.size() + parts.second.size() <= UINT32_MAX;
        const std::string folder = root_ + "/" + step.name;
        const bool folderReady = platform::KindOf(folder) == platform::PathKind::Folder || platform::MakeFolder(folder);
        if (fits && folderReady && WriteSave(root_, step.name, parts) == SaveResult::Ok)
            Succeed();
        else
            Fail(SaveError::Disk);
        stage_ = Stage::Report;
        return;
    }
    case Stage::Report:
    case Stage::AwaitReport:
    case Stage::Done:
        RunReport(SaveMessage::SaveSucceeded, SaveMessage::SaveFailed);
        return;
    }
}

/// The folder and the file of a load's name: "name" is "name/name"; "folder/file" splits at its last separator.
std::optional<std::pair<std::string, std::string>> LoadNames(const Step& step)
{
    std::string folder = step.name;
    std::string file = step.name;
    if (step.options.folderAndFile) {
        const size_t cut = step.name.find_last_of("/\\");
        // With the option set, "Career1/Backup" gives the folder "Career1" and the file "Backup".
        // A name without a separator names no folder and is refused.
        if (cut == std::string::npos)
            return std::nullopt;
        folder = step.name.substr(0, cut);
        file = step.name.substr(cut + 1);
    }
    // Both halves go into the path, so each must be a valid name by itself.
    if (!IsValidSaveName(folder) || !IsValidSaveName(file))
        return std::nullopt;
    return std::pair{folder, file};
}

// A load asks nothing beforehand, so the work is done in the Start stage, and a load takes at
// least three ticks: read, show the report, take its answer.
void Manager::RunLoad()
{
    Step& step = request_->steps.front();
    switch (stage_) {
    case Stage::Start:
    case Stage::Work: {
        const std::optional<std::pair<std::string, std::string>> names = LoadNames(step);
        if (!names) {
            Fail(SaveError::NotFound);
            stage_ = Stage::Report;
            return;
        }
        const std::string path = root_ + "/" + names->first + "/" + names->second;
        if (platform::KindOf(path) != platform::PathKind::File) {
            Fail(SaveError::NotFound);
            stage_ = Stage::Report;
            return;
        }
        SaveParts parts;
        // A raw read puts the whole file into the second part and leaves the first empty;
        // DeliverLoad counts on that.
        const SaveResult read = step.options.raw ? ReadRawFile(path, parts.second) : ReadSaveAt(path, parts);
        if (read == SaveResult::Ok)
            DeliverLoad(parts);
        else
            Fail(read == SaveResult::NotFound ? SaveError::NotFound : SaveError::Damaged);
        stage_ = Stage::Report;
        return;
    }
    case Stage::Report:
    case Stage::AwaitReport:
    case Stage::AwaitQuestion:
    case Stage::Done:
        RunReport(SaveMessage::LoadSucceeded, SaveMessage::LoadFailed);
        return;
    }
}

/// Hands out a file that has passed every check. The client's buffers must hold what the file holds.
void Manager::DeliverLoad(SaveParts& parts)
{
    Step& step = request_->steps.front();
    if (step.options.raw) {
        // A buffer given with the request is used as it is. Otherwise the client is told the
        // file's size and asked for one.
        if (step.secondBuffer.empty()) {
            std::span<std::byte> none;
            if (!client_.ProvideLoadBuffers(step.name, 0, parts.second.size(), none, step.secondBuffer))
                return Fail(SaveError::Damaged);
        }
        if (step.secondBuffer.size() < parts.second.size())
            return Fail(SaveError::Damaged);
        std::copy(parts.second.begin(), parts.second.end(), step.secondBuffer.begin());
        // The client gets just the bytes read, not the unused end of a larger buffer, and can
        // still refuse them.
        if (!client_.RawLoadCompleted(step.secondBuffer.first(parts.second.size())))
            return Fail(SaveError::Damaged);
        return Succeed();
    }
    // The client is asked for buffers only when the request brought none. When it brought one of
    // the two, the empty one means that its part is passed over below.
    if (step.firstBuffer.empty() && step.secondBuffer.empty() && step.streaming == SaveStreaming::Off &&
        !client_.ProvideLoadBuffers(step.name, parts.first.size(), parts.second.size(), step.firstBuffer,
                                    step.secondBuffer))
        return Fail(SaveError::Damaged);
    const bool firstFits = step.firstBuffer.empty() || step.firstBuffer.size() >= parts.first.size();
    const bool secondFits = step.streaming == SaveStreaming::On || step.secondBuffer.empty() ||
                            step.secondBuffer.size() >= parts.second.size();
    // Both sizes are settled before either copy, so a misfit leaves the buffers as they were.
    if (!firstFits || !secondFits)
        return Fail(SaveError::Damaged);
    if (!step.firstBuffer.empty())
        std::copy(parts.first.begin(), parts.first.end(), step.firstBuffer.begin());
    if (step.streaming == SaveStreaming::Off) {
        if (!step.secondBuffer.empty())
            std::copy(parts.second.begin(), parts.second.end(), step.secondBuffer.begin());
        return Succeed();
    }
    // The reader's buffers must add up to exactly the second part. With 10 bytes and buffers of 8
    // and 4, the second gets only 2 and the load fails; with a single buffer of 8, the check after
    // the loop fails it.
    size_t handed = 0;
    for (std::span<std::byte> buffer = client_.NextLoadBuffer(); !buffer.empty(); buffer = client_.NextLoadBuffer()) {
        const size_t length = std::min(buffer.size(), parts.second.size() - handed);
        std::copy_n(parts.second.begin() + static_cast<ptrdiff_t>(handed), length, buffer.begin());
        handed += length;
        // Has to follow the copy: a streaming kind may end the part here and apply the bytes just
        // filled in.
        client_.LoadChunkConsumed(length);
        if (length < buffer.size())
            return Fail(SaveError::Damaged);  // the reader wants more than the file holds
    }
    if (handed != parts.second.size())
        return Fail(SaveError::Damaged);
    Succeed();
}

void Manager::RunDelete()
{
    Step& step = request_->steps.front();
    switch (stage_) {
    case Stage::Start:
        AskPrompt(SaveMessage::ConfirmDelete);
        stage_ = Stage::AwaitQuestion;
        return;
    case Stage::AwaitQuestion:
        RunQuestionAnswer();
        return;
    case Stage::Work: {
        bool removedAny = false;
        bool failed = false;
        // Invalid and missing names are passed over, so deleting "Career1" and "Career2" succeeds
        // when only "Career2" exists. After a failed removal the later names are not touched, and
        // what is already gone is not brought back.
        for (const std::string& name : step.names) {
            if (failed)
                break;
            const std::string folder = root_ + "/" + name;
            if (!IsValidSaveName(name) || platform::KindOf(folder) != platform::PathKind::Folder) {
                continue;
            }
            const std::optional<std::vector<platform::FolderEntry>> entries = platform::FindEntries(folder + "/*");
            for (const platform::FolderEntry& entry : entries.value_or(std::vector<platform::FolderEntry>{})) {
                // Only the files directly in the save's folder are removed; folders inside it are
                // not entered.
                if (entry.kind == platform::EntryKind::Folder)
                    continue;
                if (!platform::RemoveFile(folder + "/" + entry.name)) {
                    failed = true;
                    break;
                }
                removedAny = true;
            }
            if (!failed && !platform::RemoveFolder(folder))
                failed = true;
            else if (!failed)
                removedAny = true;
        }
        // A removal that fails stops the delete; a missing folder among others does not spoil it.
        if (removedAny && !failed)
            Succeed();
        else
            Fail(SaveError::NotFound);
        stage_ = Stage::Report;
        return;
    }
    case Stage::Report:
    case Stage::AwaitReport:
    case Stage::Done:
        RunReport(SaveMessage::DeleteSucceeded, SaveMessage::DeleteFailed);
        return;
    }
}

// mktime normalizes the value it is given, hence the copy. Where it can't convert the time it
// returns -1, which SaveTimeFromLocal turns into 0.
uint32_t TimeOf(const std::tm& local)
{
    std::tm copy = local;
    return SaveTimeFromLocal(static_cast<int64_t>(std::mktime(&copy)));
}

// The pattern is "folders" or "folders/file". Without a file, matching folders are listed even
// when their save file is missing. With one, only folders that hold the file are listed, under the
// "folder/file" name that a load with folderAndFile takes.
void Manager::RunEnumerate()
{
    const Step& step = request_->steps.front();
    const size_t slash = step.name.find('/');
    const std::string pattern = step.name.substr(0, slash);
    const std::string insideFile = slash == std::string::npos ? std::string() : step.name.substr(slash + 1);
    size_t found = 0;
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::FindEntries(root_ + "/" + pattern);
    for (const platform::FolderEntry& folder : entries.value_or(std::vector<platform::FolderEntry>{})) {
        if (folder.kind != platform::EntryKind::Folder || folder.name == "." || folder.name == "..")
            continue;
        SaveEntry entry{.name = folder.name.substr(0, kMaxSaveNameLength)};
        const std::string file = insideFile.empty() ? entry.name : insideFile;
        const std::string path = root_ + "/" + folder.name + "/" + file;
        const bool exists = platform::KindOf(path) == platform::PathKind::File;
        if (exists) {
            std::optional<platform::File> opened = platform::File::Open(path, platform::FileMode::Read);
            // A file that can't be opened or measured counts as 0 bytes and so is marked damaged
            // below.
            entry.fileSize = opened ? opened->Size().value_or(0) : 0;
            entry.payloadSize = entry.fileSize > kSaveHeaderSize ? entry.fileSize - kSaveHeaderSize : 0;
            // Judged by length alone, without reading the contents. A file of exactly the header's
            // size has an empty payload and no error.
            entry.status = entry.fileSize < kSaveHeaderSize ? SaveError::Damaged : SaveError::None;
            const std::optional<std::vector<platform::FolderEntry>> self = platform::FindEntries(path);
            if (self && !self->empty()) {
                entry.created = TimeOf(self->front().created);
                entry.written = TimeOf(self->front().written);
                entry.accessed = entry.written;
            }
        }
        if (!insideFile.empty()) {
            if (!exists)
                continue;
            entry.name = folder.name + "/" + insideFile;
        }
        ++found;
        if (request_->mode == RequestMode::LoadAll) {
            for (LoadListEntry& listed : request_->loadList) {
                // Matched by folder name alone, so a folder without its save file is marked too,
                // and its load step then ends in NotFound. Letter case makes no difference, nor
                // does anything beyond the longest save name.
                if (platform::SameNameIgnoringCase(listed.name.substr(0, kMaxSaveNameLength),
                                                   entry.name.substr(0, kMaxSaveNameLength)))
                    listed.present = true;
            }
        } else {
            client_.EntryFound(entry);
        }
    }
    status_ = SaveStatus::Ok;
    // Finding nothing is not a failed enumeration: the status is Ok, and EnumerationCompleted gets
    // NotFound. A root that can't be listed ends the same way.
    error_ = found == 0 ? SaveError::NotFound : SaveError::None;
    Complete();
}

// Counts whole clusters of 4096 bytes, so 1 GiB of free space is 262144. A count beyond 32 bits is
// held at the largest value instead of wrapping.
SaveDeviceInfo Manager::ReadDevice() const
{
    const std::optional<platform::DiskSpace> space = platform::SpaceOf(platform::ExecutableDir());
    if (!space)
        return {.status = SaveError::Disk};
    return {.status = SaveError::None,
            .freeClusters = static_cast<uint32_t>(std::min<uint64_t>(space->freeBytes / kClusterBytes, UINT32_MAX)),
            .totalClusters = static_cast<uint32_t>(std::min<uint64_t>(space->totalBytes / kClusterBytes, UINT32_MAX))};
}

// Finishes in one tick. A monitoring query tells the client the first status and after that only
// changes, while a requested one is answered with DeviceInformation whatever the result. That is
// why Report has nothing to send for it.
void Manager::RunQuery()
{
    const SaveDeviceInfo info = ReadDevice();
    status_ = info.status == SaveError::None ? SaveStatus::Ok : SaveStatus::Failed;
    error_ = info.status;
    if (request_->mode == RequestMode::Monitoring) {
        if (!lastDeviceStatus_)
            client_.FirstDeviceStatus(info);
        else if (lastDeviceStatus_->status != info.status || lastDeviceStatus_->freeClusters != info.freeClusters ||
                 lastDeviceStatus_->totalClusters != info.totalClusters)
            client_.DeviceStatusChanged(info);
        lastDeviceStatus_ = info;
    } else {
        client_.DeviceInformation(info);
    }
    Complete();
}

void Manager::Report(const Step& step)
{
    const bool ok = status_ == SaveStatus::Ok;
    switch (step.operation) {
    case SaveOperation::AskOverwrite:
        // This one call carries every outcome of the question, Cancelled and Failed included.
        client_.OverwriteAnswered(status_, error_);
        return;
    case SaveOperation::Save:
        return ok ? client_.SaveCompleted() : client_.OperationFailed(step.operation, status_, error_);
    case SaveOperation::Load:
        return ok ? client_.LoadCompleted() : client_.OperationFailed(step.operation, status_, error_);
    case SaveOperation::Delete:
        return ok ? client_.DeleteCompleted() : client_.OperationFailed(step.operation, status_, error_);
    case SaveOperation::Enumerate:
        // Here the list only served to pick the load steps, so the client is not told of it.
        if (request_->mode == RequestMode::LoadAll)
            return;
        return ok ? client_.EnumerationCompleted(error_) : client_.OperationFailed(step.operation, status_, error_);
    case SaveOperation::OpenDevice:
        request_->keptError = error_;
        request_->keptDeviceWord = kOpenDeviceWord;
        return;
    case SaveOperation::SilentMode:
        client_.SilentModeSet(status_, error_, silent_);
        return;
    case SaveOperation::QueryDevice:
    case SaveOperation::None:
        return;
    }
}

// The order matters: the prompt is closed and the step taken off before the client hears the
// outcome. The client may queue new requests from within that call, as they go to waiting_ and
// leave the current request alone.
void Manager::Complete()
{
    stage_ = Stage::Done;
    if (promptOpen_) {
        client_.ClosePrompt();
        promptOpen_ = false;
    }
    Request& request = *request_;
    // Moved out first, because pop_front destroys the element while Report and the test below
    // still need it.
    const Step step = std::move(request.steps.front());
    request.steps.pop_front();
    Report(step);
    if (request.mode != RequestMode::LoadAll)
        return;
    if (step.operation == SaveOperation::Enumerate) {
        // The load step runs once for every listed save that the enumeration found.
        for (const LoadListEntry& listed : request.loadList) {
            // These steps carry no buffers, so DeliverLoad asks the client for them. A name listed
            // twice is loaded twice.
            if (listed.present)
                request.steps.push_back({.operation = SaveOperation::Load, .name = listed.name});
        }
    }
    // Tested after every step of a load-all, so a load that failed does not keep the ones after it
    // from running.
    if (request.steps.empty()) {
        request.loadList.clear();
        client_.LoadAllFinished(request.keptError, request.keptDeviceWord);
    }
}

struct ManagerState {
    std::unique_ptr<Manager> manager;
};
ManagerState state;

}  // namespace

// Makes a manager only when there is none; until SaveDataManagerDestroy, later calls return the
// same one and ignore their arguments. The client is held by reference and must outlive the
// manager.
SaveDataManager& SaveDataManagerCreate(SaveManagerClient& client, SaveTextLookup texts)
{
    if (!state.manager)
        state.manager = std::make_unique<Manager>(client, std::move(texts));
    return *state.manager;
}

// Drops running and waiting requests without telling the client, and ends the life of the
// reference that SaveDataManagerCreate returned.
void SaveDataManagerDestroy()
{
    state.manager.reset();
}

uint32_t SaveManagerTick()
{
    return state.manager ? state.manager->Tick() : 0;
}

// Counts seconds from the start of 2000, using the local calendar date and time of day. A negative
// input gives 0.
uint32_t SaveTimeFromLocal(int64_t secondsSince1970)
{
    if (secondsSince1970 < 0)
        return 0;
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    localtime_r(&time, &local);
    const uint32_t e = static_cast<uint32_t>(local.tm_year + kTmYearBase - kFirstYear);
    const bool leapYear = e % kLeapCycle == 0;
    const uint32_t leapDays = leapYear ? e / kLeapCycle + (local.tm_mon > kFebruary ? 1 : 0) : e / kLeapCycle + 1;
    // Outside leap years, the added days stand for 2000 and the leap years since. For 1 January
    // 2001, e is 1 and the sum is 365 + 0 + 1 = 366 days, the length of 2000.
    const int64_t days = int64_t{kDaysPerYear} * e + local.tm_yday + leapDays;
    return static_cast<uint32_t>(days * kSecondsPerDay + local.tm_hour * kSecondsPerHour +
                                 local.tm_min * kSecondsPerMinute + local.tm_sec);
}

// Puts the arguments in place of %1 to %9 and drops the format's double quotes: with "Career" as
// the first argument, the format Delete "%1"? becomes Delete Career? without quotes. An argument
// goes in whole, so quotes or percent signs inside it stay.
std::u16string FillPromptText(std::u16string_view format, std::span<const std::u16string> arguments)
{
    std::u16string text;
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'"')
            continue;
        // A percent sign at the end, or one before anything but 1 to 9, is ordinary text, so
        // "100%" stays as it is.
        if (c == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            const size_t index = static_cast<size_t>(format[i + 1] - u'1');
            // A number without an argument leaves nothing behind, as both of its characters are
            // skipped either way.
            if (index < arguments.size())
                text += arguments[index];
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace saves
