/*
 * Lets a popup show, set and clear strategies for a player or a group. Script calls enter through
 * StrategyNative; those about one popup find their controller by the path in parameter 0, while
 * others read the screen state or the menu model directly. Before touching assignments, the
 * controller rereads its subject and turns a bucket and option into a pair of codes. During a
 * practice drill changes go straight to the strategy table, otherwise they are sent as an
 * assignment message. The last duration read stays in the controller as a fallback for a later
 * set.
 */
#include "ui/widgets/match/strategy_popup.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <tuple>

#include "franchise/data/text/ui_text.h"
#include "match/flow/state/game_messages.h"
#include "match/people/staff_roster.h"
#include "match/world/presnap/strategies.h"
#include "tdb/query.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr size_t kPathLimit = 256;
constexpr size_t kLabelLimit = 127;  ///< the table's texts go through one 128-byte buffer
constexpr size_t kResetLimit = 7;    ///< the reset entry of the bucket list
// Eleven bucket slots plus the reset entry, which sits at index kBucketItems (11).
constexpr size_t kBucketEntries = 12;
constexpr size_t kBucketItems = 11;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kEnteredFromPlayCall = 1;
constexpr int32_t kEnteredFromSideline = 2;
constexpr int32_t kPlayCallScreen = 91;
constexpr int32_t kSidelineScreen = 109;
constexpr int32_t kResetMode = 0;  ///< the instruction table's reset mode for a user's clearing
constexpr uint8_t kOptionCount = 2;
// One past the two real options (0 and 1), the same index at which OptionStrings puts its third
// text.
constexpr uint8_t kBucketResetOption = 2;

struct PopupState {
    StrategyController* current = nullptr;
};
PopupState popup;

/// The popup's codes of the durations, by the instruction table's: this play, the game and until played swap.
constexpr std::array<int32_t, 3> kDurationSwap{0, 2, 1};

/// The side that the user plays: 1 when the home side is run by the computer.
int32_t UserSide()
{
    constexpr int32_t kHome = 0;
    return match::SideHasController(kHome) ? 0 : 1;
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* True()
{
    return kiv::KivNewBoolean(true);
}

std::optional<int32_t> Param(int32_t index)
{
    if (!kiv::KivExtObject::GetParam(index))
        return std::nullopt;
    return GameScriptObject::GetParamInt(index);
}

/// Bucket and option numbers reach the controller cut to a byte.
std::optional<uint8_t> ByteParam(int32_t index)
{
    const std::optional<int32_t> value = Param(index);
    // The cast keeps the low eight bits: 256 arrives as 0 and -1 as 255.
    return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
}

// Parameter 0 carries the calling popup's path, so a native's own arguments start at 1. The result
// is null when the lookup yields no StrategyController, and each caller has to test it.
StrategyController* Calling()
{
    return dynamic_cast<StrategyController*>(
        WidgetInstanceController(WidgetClass::SkivorStrategy, TextParam(0, kPathLimit)));
}

std::string Label(const std::string& id, size_t limit = kLabelLimit)
{
    return franchise::LookupUiText(id, limit);
}

}  // namespace

// Translates by table: popup 1 becomes engine 2, popup 2 becomes 1, and 0 stays. Anything outside
// 0 to 2 gives -1, which SetStrategy takes as "keep the old duration".
int32_t StrategyEngineDuration(int32_t popupDuration)
{
    if (popupDuration < 0 || popupDuration >= static_cast<int32_t>(kDurationSwap.size()))
        return -1;
    return kDurationSwap[static_cast<size_t>(popupDuration)];
}

int32_t StrategyPopupDuration(int32_t engineDuration)
{
    // Swapping 1 and 2 undoes itself, so one table serves both directions. This holds only while
    // kDurationSwap remains its own inverse. An engine value of -1 stays -1.
    return StrategyEngineDuration(engineDuration);
}

// The pairing runs one way: 3 gives 4 and 6 gives 7, but 4 and 7 give kNoCode like any other
// unpaired group. Callers compare against kNoCode to learn that there is no second group.
int32_t StrategyPairedGroup(int32_t group)
{
    struct Pair {
        int32_t group;
        int32_t paired;
    };
    static constexpr Pair kPairs[] = {{3, 4}, {6, 7}};
    for (const Pair& pair : kPairs)
        if (pair.group == group)
            return pair.paired;
    return StrategyController::kNoCode;
}

// The controller keeps the menu model it gets here for its whole life, while the natives for
// bucket labels and titles fetch the model again on each call.
StrategyController::StrategyController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path), table_(pending::StrategyMenuModel())
{
    popup.current = this;
}

StrategyController::~StrategyController()
{
    // Clears the pointer only if it still names this popup, so that destroying an old popup does
    // not unhook a newer one.
    if (popup.current == this)
        popup.current = nullptr;
}

// Copies the screen's current player and group into the controller. The position, the group and
// the paired group are derived from that same reading, so the four fields belong together and
// should be refreshed together.
void StrategyController::RefreshSubject()
{
    const pending::StrategyScreenSubject subject = pending::StrategyScreenState();
    player_ = subject.player;
    position_ = kGroupPosition;
    if (player_ != 0) {
        // Read into a local and copied on success, so a failed query leaves position_ at
        // kGroupPosition.
        int32_t position = kGroupPosition;
        if (tdb::DbExec("select PPOS into ? from PLGA where PGID = ?"_q, &position, player_) == tdb::DbResult::Ok)
            position_ = position;
        else
            std::fprintf(stderr, "The strategy popup found no match player %d.\n", player_);
    }
    group_ = subject.group;
    pairedGroup_ = StrategyPairedGroup(group_);
}

std::pair<int32_t, int32_t> StrategyController::CodesOf(uint8_t bucket, uint8_t option) const
{
    // A missing menu, a bucket past its end or an option above 1 yields kNoCode for both codes, so
    // the table is never indexed out of range.
    if (!table_ || bucket >= table_->size() || option >= kOptionCount)
        return {kNoCode, kNoCode};
    const pending::StrategyOption& chosen = (*table_)[bucket].options[option];
    return {chosen.firstCode, chosen.secondCode};
}

// Leaves the subject and both codes in the members, where Duration and SetStrategy read them
// straight afterwards.
void StrategyController::RefreshCodes(uint8_t bucket, uint8_t option)
{
    RefreshSubject();
    std::tie(firstCode_, secondCode_) = CodesOf(bucket, option);
}

// Also records the choice: the bucket becomes the selected one and an earlier SelectResetBucket is
// undone. A bucket past the end of the menu still returns three texts, the first two empty.
std::optional<std::array<std::string, 3>> StrategyController::OptionStrings(uint8_t bucket)
{
    if (!table_)
        return std::nullopt;
    selectedBucket_ = bucket;
    resetChosen_ = false;
    std::array<std::string, 3> texts;
    if (bucket < table_->size())
        for (uint8_t option = 0; option < kOptionCount; ++option)
            texts[option] = Label((*table_)[bucket].options[option].text);
    texts[2] = Label("ST31");
    return texts;
}

// Asks about the option's first code only; the second code plays no part in the answer. The
// engine's value is kept in duration_, which SetStrategy falls back on, and the caller gets the
// popup's value.
int32_t StrategyController::Duration(uint8_t bucket, uint8_t option)
{
    RefreshCodes(bucket, option);
    const int32_t side = UserSide();
    duration_ = ForPlayer() ? match::StrategyDurationOfPlayer(position_, player_, side, firstCode_)
                            : match::StrategyDurationOfGroup(side, firstCode_, group_);
    return StrategyPopupDuration(duration_);
}

bool StrategyController::IsSetInBucket(uint8_t bucket)
{
    // Both options are read before the results are combined. Each call overwrites the codes and
    // duration_, so afterwards the members describe option 1 whatever option 0 returned.
    const bool first = Duration(bucket, 0) != -1;
    const bool second = Duration(bucket, 1) != -1;
    return first || second;
}

// The popup's duration is translated before it is stored: 1 from the movie puts 2 into duration_,
// while 3 is not offered and leaves duration_ alone.
void StrategyController::SetStrategy(uint8_t bucket, uint8_t option, int32_t popupDuration)
{
    RefreshCodes(bucket, option);
    // A duration the popup does not offer keeps the one last read.
    if (const int32_t engine = StrategyEngineDuration(popupDuration); engine >= 0)
        duration_ = engine;
    const int32_t side = UserSide();
    // A drill writes to the table at once, with one call per code. A match packs both codes into a
    // single message, so they travel together.
    if (pending::PracticeDrillActive()) {
        // The table refuses what it holds already; the popup shows the table as it then stands.
        if (ForPlayer()) {
            match::StrategyAddPlayer(side, duration_, player_, firstCode_);
            // An option may have no second code; kNoCode must not be entered as a strategy.
            if (secondCode_ != kNoCode)
                match::StrategyAddPlayer(side, duration_, player_, secondCode_);
        } else {
            match::StrategyAddGroup(side, duration_, group_, firstCode_);
            // For a group, the second code goes to the paired group rather than to the chosen one.
            // For a player, both codes go to that player.
            if (secondCode_ != kNoCode)
                match::StrategyAddGroup(side, duration_, pairedGroup_, secondCode_);
        }
    } else {
        match::AssignmentPayload change;
        if (ForPlayer())
            change.SetPlayer(match::StrategySenderSide(), duration_, player_, position_, firstCode_, secondCode_);
        else
            change.SetGroup(match::StrategySenderSide(), duration_, group_, pairedGroup_, firstCode_, secondCode_);
        (void)match::SendAssignmentMessage(change);  // a change refused while one is on its way is chosen again
    }
    // Set on both paths, and whether or not the message was accepted.
    strategySet_ = true;
}

// Clears both options of a bucket, whichever of them was set. The selection moves to the reset
// entry before anything is sent.
void StrategyController::ResetBucket(uint8_t bucket)
{
    selectedOption_ = kBucketResetOption;
    RefreshSubject();
    // d and e are the first option's first and second codes, f and h the second option's. The
    // message takes them in the order d, e, f, h.
    const auto [d, e] = CodesOf(bucket, 0);
    const auto [f, h] = CodesOf(bucket, 1);
    const int32_t side = UserSide();
    if (!pending::PracticeDrillActive()) {
        match::AssignmentPayload change;
        if (ForPlayer())
            change.ResetPlayerBucket(match::StrategySenderSide(), player_, position_, {d, e, f, h});
        else
            change.ResetGroupBucket(match::StrategySenderSide(), group_, pairedGroup_, {d, e, f, h});
        (void)match::SendAssignmentMessage(change);
        // The message stands for the whole change, so the direct table resets below are for
        // drills.
        return;
    }
    if (ForPlayer()) {
        for (const int32_t code : {d, f})
            match::StrategyResetPlayerCode(side, kResetMode, player_, code);
        // Second codes are optional, so each is compared with kNoCode before it is reset.
        for (const int32_t code : {e, h})
            if (code != kNoCode)
                match::StrategyResetPlayerCode(side, kResetMode, player_, code);
        return;
    }
    // Mirrors how SetStrategy adds them: first codes were entered under the group, second codes
    // under its pair, and each has to be removed from where it was put.
    for (const int32_t code : {d, f})
        match::StrategyResetGroupCode(side, kResetMode, group_, code);
    for (const int32_t code : {e, h})
        if (code != kNoCode)
            match::StrategyResetGroupCode(side, kResetMode, pairedGroup_, code);
}

// Clears the subject's strategies without going through buckets or codes, so the menu model is not
// needed here.
void StrategyController::ResetAll()
{
    RefreshSubject();
    const int32_t side = UserSide();
    if (!pending::PracticeDrillActive()) {
        match::AssignmentPayload change;
        if (ForPlayer())
            change.ResetPlayerAll(match::StrategySenderSide(), player_, position_);
        else
            change.ResetGroupAll(match::StrategySenderSide(), group_, pairedGroup_);
        (void)match::SendAssignmentMessage(change);
    } else if (ForPlayer()) {
        match::StrategyResetPlayer(side, kResetMode, player_);
    } else {
        match::StrategyResetGroup(side, kResetMode, group_);
        // Group 3 also clears group 4 and group 6 also clears group 7; for an unpaired group
        // pairedGroup_ is kNoCode and must not be passed on as a group.
        if (pairedGroup_ != kNoCode)
            match::StrategyResetGroup(side, kResetMode, pairedGroup_);
    }
    // Returns to the first option, unlike ResetBucket, which leaves the reset entry selected.
    selectedOption_ = 0;
}

// Marks the reset entry of the bucket list as chosen, with no bucket selected. The next
// OptionStrings call ends this state; nothing is cleared here.
void StrategyController::SelectResetBucket()
{
    resetChosen_ = true;
    selectedBucket_ = kNone;
}

StrategyController* CurrentStrategyController()
{
    return popup.current;
}

void StrategyPopupRefresh()
{
    if (popup.current)
        (void)popup.current->Call("RefreshStrategyAssn");  // the movie's answer is of no use
}

// The result tells the caller whether there was a popup to step back, not what the movie did with
// the call.
bool StrategyPopupGoBack()
{
    if (!popup.current)
        return false;
    (void)popup.current->Call("GoBack");  // the movie's answer is of no use
    return true;
}

namespace {

// ---- the natives that the strategy screen's state serves, for every popup alike

kiv::KivValue* NativeIsPracticeActive(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(pending::PracticeDrillActive());
}

kiv::KivValue* NativeGetNumBuckets(kiv::KivValue*, int32_t)
{
    const std::optional<std::vector<pending::StrategyMenuItem>> model = pending::StrategyMenuModel();
    // Without a model the script gets undefined, which it can tell apart from a menu of 0 buckets.
    return model ? kiv::KivNewInteger(static_cast<int32_t>(model->size())) : Undefined();
}

kiv::KivValue* TextArray(std::span<const std::string> texts)
{
    std::vector<kiv::KivValue*> items;
    for (const std::string& text : texts)
        items.push_back(kiv::KivNewString(text));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeGetBucketStrings(kiv::KivValue*, int32_t)
{
    const std::optional<std::vector<pending::StrategyMenuItem>> model = pending::StrategyMenuModel();
    if (!model)
        return Undefined();
    // The array always has twelve entries, and unused slots stay empty. With four buckets, 0 to 3
    // hold labels, 4 to 10 are empty and 11 is the reset entry.
    std::array<std::string, kBucketEntries> texts;
    // Room for eleven buckets; a model with more shows its first eleven.
    for (size_t i = 0; i < std::min(model->size(), kBucketItems); ++i)
        texts[i] = Label((*model)[i].shortLabel);
    texts[kBucketItems] = Label("RSET", kResetLimit);
    return TextArray(texts);
}

kiv::KivValue* NativeGetExpandedTitle(kiv::KivValue*, int32_t)
{
    const std::optional<std::vector<pending::StrategyMenuItem>> model = pending::StrategyMenuModel();
    const std::optional<uint8_t> index = ByteParam(1);
    if (!model || !index)
        return Undefined();
    if (*index < model->size())
        return kiv::KivNewString(Label((*model)[*index].expandedTitle));
    // Here the reset entry follows the last real bucket instead of sitting at 11. With eight
    // buckets, index 7 is the last title, 8 gives the reset text and 9 gives "UNDEFINED".
    if (*index == model->size())
        return kiv::KivNewString(Label("RSET"));
    return kiv::KivNewString("UNDEFINED");
}

kiv::KivValue* NativeDismissScreen(kiv::KivValue*, int32_t)
{
    const int32_t mode = pending::StrategyScreenState().mode;
    // The screen to return to depends on how the popup was entered. Any other mode gives 0, which
    // requests nothing, and the script still gets true.
    const int32_t screen = mode == kEnteredFromPlayCall   ? kPlayCallScreen
                           : mode == kEnteredFromSideline ? kSidelineScreen
                                                          : 0;
    if (screen != 0 && !ScreenRequestSubmit(screen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "The strategy popup could not return to screen %d.\n", screen);
    return True();
}

// Serves PopupDeactivated, which needs an answer but changes no state here.
kiv::KivValue* NativeTrue(kiv::KivValue*, int32_t)
{
    return True();
}

// ---- the natives of one popup

kiv::KivValue* NativeGetOptionStrings(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    const std::optional<uint8_t> bucket = ByteParam(1);
    if (!controller || !bucket)
        return Undefined();
    const std::optional<std::array<std::string, 3>> texts = controller->OptionStrings(*bucket);
    return texts ? TextArray(*texts) : Undefined();
}

kiv::KivValue* NativeCallResetBucket(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    const std::optional<uint8_t> bucket = ByteParam(1);
    if (!controller || !bucket)
        return Undefined();
    controller->ResetBucket(*bucket);
    return True();
}

kiv::KivValue* NativeCallResetAll(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    if (!controller)
        return Undefined();
    controller->ResetAll();
    return True();
}

// Takes bucket, option and duration as parameters 1 to 3. The first two are cut to bytes, but the
// duration stays a full integer, so a value such as 256 is still seen as out of range instead of
// turning into 0.
kiv::KivValue* NativeSetStrategy(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    if (!controller)
        return Undefined();
    // Each missing argument counts as 0.
    controller->SetStrategy(ByteParam(1).value_or(0), ByteParam(2).value_or(0), Param(3).value_or(0));
    return True();
}

kiv::KivValue* NativeSelectedResetBucket(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    if (!controller)
        return Undefined();
    controller->SelectResetBucket();
    return True();
}

kiv::KivValue* NativeOptionSelected(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    if (!controller)
        return Undefined();
    // A missing option leaves the selection as it was, and the script still gets true.
    if (const std::optional<uint8_t> option = ByteParam(1))
        controller->SelectOption(*option);
    return True();
}

// A missing bucket or option gives undefined here, whereas SetStrategy would read it as 0. A
// result of -1 means no duration that the popup knows, which GetIsSetInBucket counts as not set.
kiv::KivValue* NativeGetDuration(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    const std::optional<uint8_t> bucket = ByteParam(1);
    const std::optional<uint8_t> option = ByteParam(2);
    if (!controller || !bucket || !option)
        return Undefined();
    return kiv::KivNewInteger(controller->Duration(*bucket, *option));
}

kiv::KivValue* NativeGetIsSetInBucket(kiv::KivValue*, int32_t)
{
    StrategyController* controller = Calling();
    const std::optional<uint8_t> bucket = ByteParam(1);
    if (!controller || !bucket)
        return Undefined();
    return kiv::KivNewBoolean(controller->IsSetInBucket(*bucket));
}

struct StrategyNativeRow {
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Names are matched exactly, case included, and the first match wins, so each name should appear
// once.
constexpr StrategyNativeRow kStrategyNatives[] = {
    {"IsPracticeActive", NativeIsPracticeActive},
    {"GetBucketStrings", NativeGetBucketStrings},
    {"GetNumBuckets", NativeGetNumBuckets},
    {"GetOptionStrings", NativeGetOptionStrings},
    {"DismissScreen", NativeDismissScreen},
    {"CallResetBucket", NativeCallResetBucket},
    {"CallResetAll", NativeCallResetAll},
    {"SetStrategy", NativeSetStrategy},
    {"SelectedResetBucket", NativeSelectedResetBucket},
    {"OptionSelected", NativeOptionSelected},
    {"PopupDeactivated", NativeTrue},
    {"GetExpandedTitle", NativeGetExpandedTitle},
    {"GetDuration", NativeGetDuration},
    {"GetIsSetInBucket", NativeGetIsSetInBucket},
};

}  // namespace

kiv::KivHostFunction StrategyNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorStrategy)
        return nullptr;
    for (const StrategyNativeRow& row : kStrategyNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
