/*
 * Connects four parties: the message text table, the save manager, the registered save kinds and
 * the two listeners that show prompts and hear of events. A save or load picks a kind as the
 * current one, sizes the two part buffers from its descriptor and hands them to the manager. The
 * manager later calls back into the client, which asks the current kind for data or a verdict,
 * frees the buffers and then tells the event listener. Init has to run before requests that use
 * the manager, and a kind has to be registered before it is used. Without a listener its reports
 * are dropped.
 */
#include "saves/save_client.h"

#include "core/file/file_system.h"
#include "core/resource/resource_file.h"
#include "platform/paths.h"
#include "saves/save_file.h"

#include <algorithm>
#include <cstdio>

namespace saves {
namespace {

// The message table item's layout.
constexpr size_t kIndexOffsetAt = 4;
constexpr size_t kFlagsAt = 8;
constexpr size_t kLanguageSlotAt = 14;
constexpr size_t kBlockOffsetsAt = 16;
constexpr uint32_t kUsesIdIndex = 1;
// The next three count from the start of the id index, and the two after them from the start of a
// language's string block. The offsets above count from the start of the item.
constexpr size_t kIndexCountAt = 8;
constexpr size_t kIndexEntriesAt = 16;
constexpr size_t kIndexEntrySize = 4;
constexpr size_t kStringCountAt = 12;
constexpr size_t kStringOffsetsAt = 16;

constexpr size_t kMaxTitleLength = 31;
constexpr size_t kMaxLabelLength = 31;
constexpr size_t kMaxTextLength = 511;
constexpr char16_t kWidestNarrow = 255;
constexpr char16_t kNoBreakSpace = 0xA0;
constexpr size_t kMaxEscapeDigits = 4;
constexpr int kHexBase = 16;

std::optional<uint32_t> Word(std::span<const std::byte> bytes, size_t at)
{
    // The first test keeps the subtraction from wrapping below zero. Comparing what remains,
    // instead of at + 4 with the size, also avoids an overflow for a huge offset.
    if (at > bytes.size() || bytes.size() - at < sizeof(uint32_t))
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::optional<uint16_t> Half(std::span<const std::byte> bytes, size_t at)
{
    if (at > bytes.size() || bytes.size() - at < sizeof(uint16_t))
        return std::nullopt;
    return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) | std::to_integer<uint16_t>(bytes[at + 1]) << 8);
}

std::string Cut(std::string text, size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

struct MessageState {
    std::optional<MessageTable> table;
};
MessageState messages;

struct ClientState {
    std::unique_ptr<SaveDataClient> client;
};
ClientState clientState;

}  // namespace

std::optional<MessageTable> MessageTable::Parse(std::vector<std::byte> item)
{
    // Lookup dereferences the flags and the language slot without a test, so both have to be
    // readable here. The first block offset ends at byte 20, which makes that the smallest item
    // accepted.
    if (!Word(item, kBlockOffsetsAt) || !Word(item, kFlagsAt) || !Half(item, kLanguageSlotAt))
        return std::nullopt;
    // The language slot is set to the first one once the table is in memory.
    item[kLanguageSlotAt] = std::byte{0};
    item[kLanguageSlotAt + 1] = std::byte{0};
    MessageTable table;
    table.item_ = std::move(item);
    return table;
}

// Goes from id to string number, then to the language's block, then to the string's offset within
// that block. Offsets and counts come from the item, so each read is checked and a bad one gives
// empty text.
std::u16string MessageTable::Lookup(uint16_t messageId) const
{
    const std::span<const std::byte> item = item_;
    uint32_t stringNumber = messageId;
    // Without this flag the id itself is the string number. With it, an index maps ids to numbers,
    // so ids may have gaps.
    if (*Word(item, kFlagsAt) & kUsesIdIndex) {
        const std::optional<uint32_t> index = Word(item, kIndexOffsetAt);
        const std::optional<uint32_t> count = index ? Word(item, size_t{*index} + kIndexCountAt) : std::nullopt;
        if (!count)
            return {};
        // Binary search over the entries, which are sorted by id.
        size_t low = 0;
        // The count is not compared with the item's size. If it is too large, the probe that
        // leaves the item ends the search with no text.
        size_t high = *count;
        std::optional<uint32_t> found;
        while (low < high && !found) {
            const size_t middle = low + (high - low) / 2;
            // An entry is a 16-bit id followed by a 16-bit string number. With the index at 32 and
            // three entries, the first middle is 1, so the id is read at 32 + 16 + 4 = 52 and the
            // number at 54.
            const size_t at = size_t{*index} + kIndexEntriesAt + middle * kIndexEntrySize;
            const std::optional<uint16_t> id = Half(item, at);
            const std::optional<uint16_t> number = Half(item, at + sizeof(uint16_t));
            if (!id || !number)
                return {};
            if (*id == messageId)
                found = *number;
            else if (*id < messageId)
                low = middle + 1;
            else
                high = middle;
        }
        if (!found)
            return {};
        stringNumber = *found;
    }
    const size_t slot = *Half(item, kLanguageSlotAt);
    const std::optional<uint32_t> block = Word(item, kBlockOffsetsAt + slot * sizeof(uint32_t));
    const std::optional<uint32_t> strings = block ? Word(item, size_t{*block} + kStringCountAt) : std::nullopt;
    if (!strings || stringNumber >= *strings)
        return {};
    // The stored offset counts from the start of the block, not of the item, hence the block is
    // added again below.
    const std::optional<uint32_t> offset =
        Word(item, size_t{*block} + kStringOffsetsAt + size_t{stringNumber} * sizeof(uint32_t));
    if (!offset)
        return {};
    std::u16string text;
    for (size_t at = size_t{*block} + *offset;; at += sizeof(char16_t)) {
        const std::optional<uint16_t> c = Half(item, at);
        if (!c)
            return {};  // a string that runs off the item is no text
        if (*c == 0)
            return text;
        text += static_cast<char16_t>(*c);
    }
}

bool LoadMessageTable(uint32_t item)
{
    core::ResFileT* file = core::ResOpen(kMessageTableFile, core::kFsDefaultDevice);
    if (!file)
        return false;
    std::vector<std::byte> bytes(core::ResGetItemSize(file, item));
    // An item of size zero counts as a failure and is not read.
    const bool read = !bytes.empty() && core::ResReadItem(file, item, bytes) == core::ErrorCode::Ok;
    (void)core::ResClose(file);  // the item is copied out already: the handle goes back whatever the close reports
    if (!read)
        return false;
    // A table that fails to parse also drops the one loaded before, whereas a failed open or read
    // leaves the old one in place.
    messages.table = MessageTable::Parse(std::move(bytes));
    return messages.table.has_value();
}

void FreeMessageTable()
{
    messages.table.reset();
}

std::u16string LookupMessageText(SaveMessage message)
{
    // The table is looked up at each call, so it may be loaded after Init has handed this function
    // to the manager. Until then, and after FreeMessageTable, texts are empty.
    return messages.table ? messages.table->Lookup(static_cast<uint16_t>(message)) : std::u16string();
}

std::string NarrowForDisplay(std::u16string_view text)
{
    std::string narrow;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A backslash before an x is escaped too, so that plain text cannot be taken for an
        // escape: "\x" becomes "\X005CX" once in upper case.
        const bool escape = c == u'\\' && i + 1 < text.size() && text[i + 1] == u'x';
        if (c > kWidestNarrow || escape) {
            // A char16_t needs at most four digits, so an escape takes six characters and the
            // terminator, which fits.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%04x", static_cast<unsigned>(c));
            narrow += code;
            continue;
        }
        narrow += static_cast<char>(c);
    }
    // The escapes too are shown in upper case.
    for (char& c : narrow) {
        // Only ASCII letters are raised; accented letters in the upper half of the byte range stay
        // as they are. The cast below matters where char is signed, since 0xA0 would otherwise be
        // negative and not match.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (static_cast<unsigned char>(c) == kNoBreakSpace)
            c = ' ';
    }
    return narrow;
}

std::u16string WidenName(std::string_view text)
{
    std::u16string wide;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x') {
            size_t digits = 0;
            unsigned value = 0;
            // Stops at the fourth digit, at the end of the text or at the first character that is
            // not 0-9 or a-f. In "\x41bz" three digits give 0x41B, and the z is then read as
            // ordinary text. Four digits at most keep the value within a char16_t.
            while (digits < kMaxEscapeDigits && i + 2 + digits < text.size()) {
                const char d = text[i + 2 + digits];
                const bool hex = (d >= '0' && d <= '9') || (d >= 'a' && d <= 'f');
                if (!hex)
                    break;
                value = value * kHexBase + static_cast<unsigned>(d <= '9' ? d - '0' : d - 'a' + 10);
                ++digits;
            }
            wide += static_cast<char16_t>(value);
            // Skips the x and the digits; the loop's own step passes the backslash.
            i += 1 + digits;
            continue;
        }
        // Going through unsigned char keeps bytes from 0x80 up at 128 to 255 instead of
        // sign-extending them.
        wide += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    return wide;
}

void SaveDataClient::Init()
{
    manager_ = &SaveDataManagerCreate(*this, LookupMessageText);
    manager_->SetRootDirectory(platform::ExecutableDir() + "Saved");
    enablePending_ = false;
    paused_ = false;
}

void SaveDataClient::Shutdown()
{
    // Kinds and listeners stay registered; only the buffers and the manager go. The null pointer
    // then makes Tick do nothing.
    FreeBuffers();
    SaveDataManagerDestroy();
    manager_ = nullptr;
}

void SaveDataClient::Tick()
{
    // A pause also holds back a pending enable and the listener's Frame call.
    if (paused_ || !manager_)
        return;
    (void)SaveManagerTick();  // its answer names the running operation, which the client reads from the callbacks
    if (enablePending_) {
        manager_->SetMonitoring(true);
        enablePending_ = false;
    }
    if (eventListener_)
        eventListener_->Frame();
}

void SaveDataClient::SetEnabled(bool on)
{
    // Switching on waits for the next Tick, after the manager's step, while switching off acts at
    // once and cancels a switch-on still waiting.
    enablePending_ = on;
    if (!on)
        manager_->SetMonitoring(false);
}

void SaveDataClient::SetFileMask(uint32_t bits, int mode)
{
    manager_->SetAutoAnswerMask(mode, bits);
}

void SaveDataClient::RegisterKind(size_t index, std::unique_ptr<SaveKind> kind)
{
    // The name is read first because the move on the next line empties the pointer. The index is
    // not checked and has to be below kSaveKindCount.
    displayNames_[index] = WidenName(kind->Descriptor().displayName);
    kinds_[index] = std::move(kind);
}

void SaveDataClient::UnregisterKind(size_t index)
{
    // current_ does not own its kind, so it is cleared before the kind is destroyed. Callbacks
    // that still arrive find null and answer with empty spans or a failure.
    if (current_ == kinds_[index].get())
        current_ = nullptr;
    kinds_[index].reset();
    displayNames_[index].clear();
}

std::optional<uint32_t> SaveDataClient::DescriptorChecksum(size_t index) const
{
    if (index >= kinds_.size() || !kinds_[index])
        return std::nullopt;
    return SaveFileChecksum(*kinds_[index]);
}

std::u16string SaveDataClient::DisplayName(size_t index) const
{
    return displayNames_[index];
}

void SaveDataClient::FreeBuffers()
{
    // clear alone would keep the capacity; shrink_to_fit asks for the memory back as well.
    first_.clear();
    first_.shrink_to_fit();
    second_.clear();
    second_.shrink_to_fit();
}

bool SaveDataClient::SaveKindNow(size_t index, int saveNumber, SaveStreaming streaming, Overwrite overwrite,
                                 std::span<std::byte> copyBack)
{
    // The callbacks carry no kind index, so the kind is remembered here for the chunks and the
    // completion that follow.
    current_ = kinds_[index].get();
    saveName_ = Cut(current_->NameForNumber(saveNumber), kMaxSaveNameLength);
    // Only a view is kept, so the caller's memory has to outlive the operation.
    copyBack_ = copyBack;
    first_.assign(current_->Descriptor().firstSize, std::byte{0});
    // A streamed save leaves the second buffer empty, because its bytes are fetched from the kind
    // through NextSaveChunk.
    second_.assign(streaming == SaveStreaming::On ? 0 : current_->Descriptor().secondSize, std::byte{0});
    if (!current_->FillSave(first_, second_)) {
        FreeBuffers();
        return false;
    }
    constexpr int kAdd = 1;
    constexpr int kSuppress = 2;
    // Set before the save starts, so that the choice is in force when the overwrite question comes
    // up.
    manager_->SetAutoAnswerMask(overwrite == Overwrite::Answer ? kAdd : kSuppress, kOverwriteQuestionBit);
    manager_->Save(saveName_, first_, second_, DisplayName(index), streaming);
    return true;
}

void SaveDataClient::LoadKind(size_t index, std::string_view name, SaveStreaming streaming, Silence silence,
                              std::span<std::byte> copyBack)
{
    current_ = kinds_[index].get();
    saveName_ = Cut(std::string(name), kMaxSaveNameLength);
    copyBack_ = copyBack;
    silentLoad_ = silence == Silence::On;
    constexpr int kAdd = 1;
    constexpr int kClear = 0;
    manager_->SetAutoAnswerMask(silentLoad_ ? kAdd : kClear, kLoadResultBits);
    first_.assign(current_->Descriptor().firstSize, std::byte{0});
    // A silent load wants the first part only, and a streamed one takes its memory from the kind
    // through NextLoadBuffer. Neither needs the second buffer.
    const bool wholeSecond = streaming == SaveStreaming::Off && !silentLoad_;
    second_.assign(wholeSecond ? current_->Descriptor().secondSize : 0, std::byte{0});
    // The kind is told before the load; what a load replaces is reset only once the file has passed its checks.
    current_->PrepareLoad(silentLoad_);
    manager_->Load(saveName_, first_, second_, DisplayName(index), {}, streaming);
}

void SaveDataClient::AskOverwrite(size_t index)
{
    current_ = kinds_[index].get();
    // The bare name prefix is asked about, without a save number; the reply arrives in
    // OverwriteAnswered.
    saveName_ = std::string(current_->Descriptor().namePrefix);
    manager_->AskOverwrite(saveName_, DisplayName(index));
}

void SaveDataClient::DeleteKind(size_t index, std::string_view name)
{
    current_ = kinds_[index].get();
    const std::string names[] = {std::string(name)};
    manager_->Delete(names, DisplayName(index));
}

void SaveDataClient::EnumerateKind(size_t index)
{
    // Matches come back one by one through EntryFound. The current kind is left alone.
    manager_->Enumerate(std::string(kinds_[index]->Descriptor().namePrefix) + "*");
}

void SaveDataClient::EnumerateAll()
{
    manager_->Enumerate("*");
}
void SaveDataClient::SetSilentFor(bool silent)
{
    manager_->SetSilent(silent);
}
void SaveDataClient::QueryDevice()
{
    manager_->QueryDevice();
}

void SaveDataClient::ShowPrompt(const SavePrompt& prompt)
{
    if (!promptListener_)
        return;
    std::vector<std::string> labels;
    // The cut comes after the conversion, so it counts escapes at their full length: one character
    // above 255 uses six of the 31.
    for (const SaveMessage button : prompt.buttons)
        labels.push_back(Cut(NarrowForDisplay(LookupMessageText(button)), kMaxLabelLength));
    // During a silent load a prompt without buttons is dropped. One with a single button is shown
    // and answered at once below, and one with more waits for a real answer.
    if (silentLoad_ && labels.empty())
        return;
    promptListener_->Show(Cut(NarrowForDisplay(manager_->DeviceName()), kMaxTitleLength),
                          Cut(NarrowForDisplay(prompt.text), kMaxTextLength), labels);
    if (silentLoad_ && labels.size() == 1)
        manager_->Answer(SaveAnswer::First);
}

void SaveDataClient::ClosePrompt()
{
    if (promptListener_)
        promptListener_->Close();
}

void SaveDataClient::LoadAllFinished(SaveError error, uint32_t deviceWord)
{
    if (eventListener_)
        eventListener_->LoadAllFinished(error, deviceWord);
}

void SaveDataClient::OverwriteAnswered(SaveStatus status, SaveError error)
{
    if (eventListener_)
        eventListener_->OverwriteAnswered(status, error);
}

void SaveDataClient::SaveCompleted()
{
    // Has to come before FreeBuffers, which empties the source. The shorter side decides: a part
    // of 100 bytes and a target of 64 copy 64.
    if (!copyBack_.empty())
        std::copy_n(first_.begin(), std::min(first_.size(), copyBack_.size()), copyBack_.begin());
    // Freed before the listener is told. If the listener starts another save or load from its
    // callback, a later free would wipe the new buffers.
    FreeBuffers();
    if (current_)
        current_->SaveDone();
    if (eventListener_)
        eventListener_->Saved();
}

std::span<const std::byte> SaveDataClient::NextSaveChunk()
{
    return current_ ? current_->NextSaveChunk() : std::span<const std::byte>();
}

bool SaveDataClient::SecondPartWhole()
{
    return current_ && !current_->PartFailed();
}

bool SaveDataClient::ProvideLoadBuffers(std::string_view, size_t, size_t, std::span<std::byte>& first,
                                        std::span<std::byte>& second)
{
    // LoadKind has already sized these from the descriptor, so the reported name and sizes go
    // unused.
    first = first_;
    second = second_;
    return true;
}

bool SaveDataClient::RawLoadCompleted(std::span<const std::byte>)
{
    return true;
}

void SaveDataClient::LoadCompleted()
{
    // A part that failed while streaming rules out the load before the kind is asked to take the
    // data.
    bool accepted = current_ != nullptr && !current_->PartFailed();
    // The kind has the last word. Only what it accepts is copied back to the caller, so a refused
    // load leaves that memory untouched.
    if (accepted)
        accepted = silentLoad_ ? current_->LoadDoneFirstOnly(first_) : current_->LoadDone(first_, second_);
    if (accepted && !copyBack_.empty())
        std::copy_n(first_.begin(), std::min(first_.size(), copyBack_.size()), copyBack_.begin());
    FreeBuffers();
    if (!eventListener_)
        return;
    // A file that passed its checks can still hold a part that the game refuses.
    if (accepted)
        eventListener_->Loaded();
    else
        eventListener_->Failed(SaveOperation::Load, SaveStatus::Failed, SaveError::Damaged);
}

void SaveDataClient::LoadChunkConsumed(size_t)
{
    if (current_)
        current_->ChunkConsumed();
}

std::span<std::byte> SaveDataClient::NextLoadBuffer()
{
    return current_ ? current_->NextLoadBuffer() : std::span<std::byte>();
}

void SaveDataClient::DeleteCompleted()
{
    if (eventListener_)
        eventListener_->Deleted();
}

void SaveDataClient::EntryFound(const SaveEntry& entry)
{
    // The lowest index whose prefix fits takes the entry. With "A" at 0 and "AB" at 1, a save
    // "AB1" would go to kind 0, so prefixes should not begin one another. Entries that fit no kind
    // are skipped, which matters after EnumerateAll.
    for (size_t index = 0; index < kSaveKindCount; ++index) {
        if (kinds_[index] && entry.name.starts_with(kinds_[index]->Descriptor().namePrefix)) {
            if (eventListener_)
                eventListener_->EntryFound(index, entry);
            return;
        }
    }
}

void SaveDataClient::EnumerationCompleted(SaveError error)
{
    if (eventListener_)
        eventListener_->EnumerationCompleted(error);
}

void SaveDataClient::OperationFailed(SaveOperation operation, SaveStatus status, SaveError error)
{
    // The caller's copy-back memory is not written on this path.
    FreeBuffers();
    if (eventListener_)
        eventListener_->Failed(operation, status, error);
}

void SaveDataClient::DeviceInformation(const SaveDeviceInfo& info)
{
    if (eventListener_)
        eventListener_->DeviceInformation(info);
}

void SaveDataClient::SilentModeSet(SaveStatus status, SaveError error, bool silent)
{
    if (eventListener_)
        eventListener_->SilentModeSet(status, error, silent);
}

void SaveDataClient::FirstDeviceStatus(const SaveDeviceInfo& info)
{
    if (eventListener_)
        eventListener_->FirstDeviceStatus(info);
}

void SaveDataClient::DeviceStatusChanged(const SaveDeviceInfo& info)
{
    if (eventListener_)
        eventListener_->DeviceStatusChanged(info);
}

SaveDataClient& SaveDataClientCreate()
{
    if (!clientState.client)
        clientState.client = std::make_unique<SaveDataClient>();
    return *clientState.client;
}

void SaveDataClientDestroy()
{
    // Shutdown belongs before this, since nothing here takes down the manager that was given this
    // client. References from SaveDataClientCreate end here, and the next one made needs its own
    // Init.
    clientState.client.reset();
}

}  // namespace saves
