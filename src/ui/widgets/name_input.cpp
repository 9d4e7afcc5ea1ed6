/*
 * Answers the script natives of the name fields, the credits roll, the plain button, the attribute
 * fields and the back button, and writes the user skivor's name to the database. A name field
 * opens the keyboard popup and leaves its widget path in the shared state; the popup later calls
 * back with the typed text, and the path leads back to the field. From there the name is stored,
 * the field's script is told, and then the listener registered for that field. Storing either part
 * of the name also rebuilds the short name from both parts.
 */
#include "ui/widgets/name_input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_actions.h"
#include "kiv/extension.h"
#include "tdb/query.h"
#include "ui/game_script_object.h"
#include "ui/keyboard_popup.h"
#include "ui/screen_manager.h"
#include "ui/widgets/widget_controller.h"
#include "ui/widgets/widget_registry.h"

namespace ui {
namespace {

using namespace tdb::literals;

constexpr size_t kPathLimit = 256;
constexpr size_t kFirstNameLimit = 11;
constexpr size_t kLastNameLimit = 14;
// Exactly the longest short name: an initial, a full stop and a space make 3, plus up to 14 of the
// last name. It has to grow along with kLastNameLimit.
constexpr size_t kShortNameLimit = 17;
constexpr size_t kShownNameLimit = 63;
constexpr size_t kButtonTextLimit = 255;
constexpr size_t kCreditsTextLimit = 64;
constexpr int32_t kEmptyLinesAfterRoll = 51;
constexpr int32_t kScreenLevel = 2;

/// The keys that the keyboard popup offers for a name, by their key codes.
constexpr std::array<const char*, 42> kNameKeys{
    "424", "425", "426", "437", "438", "448", "449", "450", "424", "425", "426", "437", "438", "448",
    "449", "450", "310", "301", "302", "303", "304", "305", "306", "307", "308", "309", "100", "300",
    "101", "102", "103", "104", "105", "106", "107", "108", "109", "110", "111", "112", "312", "551",
};

// The numbers are handed to the script as they are, so changing one changes what the script
// receives.
enum class CreditsStyle : int32_t { Empty = 0, Body = 1, Heading = 2 };
struct CreditsRow {
    CreditsStyle style;
    const char* text;
};
/// The roll, opening with the product's title.
constexpr CreditsRow kCredits[] = {
    {CreditsStyle::Heading, "STRANDEL"},
    {CreditsStyle::Body, "A GAME OF PROFESSIONAL FOOTBALL"},
    {CreditsStyle::Empty, ""},
    {CreditsStyle::Heading, "DESIGN"},
    {CreditsStyle::Body, "THE STRANDEL DESIGN GROUP"},
    {CreditsStyle::Empty, ""},
    {CreditsStyle::Heading, "PROGRAMMING"},
    {CreditsStyle::Body, "THE STRANDEL ENGINEERING GROUP"},
    {CreditsStyle::Empty, ""},
    {CreditsStyle::Heading, "LEAGUE, TEAMS AND PEOPLE"},
    {CreditsStyle::Body, "EVERY TEAM, PLAYER AND SKIVOR IN THIS GAME IS INVENTED"},
    {CreditsStyle::Empty, ""},
    {CreditsStyle::Heading, "THANK YOU FOR PLAYING"},
};
// Counted from the table, so the point where the roll starts again moves by itself when rows are
// added or removed.
constexpr auto kCreditsLines = static_cast<int32_t>(std::size(kCredits));

/// The attribute fields while the profile is built: their labels and the rating kinds that they show.
struct AttributeFieldRow {
    const char* label;
    int32_t kind;
};
// The order is the order in which the script receives the fields. The kinds aren't ascending: 5
// stands before 4, and 11 before 10.
constexpr std::array<AttributeFieldRow, 13> kAttributeFields{{
    {"CA12", 2},
    {"CA13", 3},
    {"CA14", 5},
    {"CA01", 4},
    {"CA02", 6},
    {"CA03", 7},
    {"CA04", 8},
    {"CA05", 9},
    {"CA06", 11},
    {"CA07", 10},
    {"CA08", 12},
    {"CA09", 13},
    {"CA10", 14},
}};

// One instance serves all name fields. The listeners are indexed by field number and not owned, so
// a listener has to be replaced or set to null before it is destroyed.
struct NameInputState {
    std::array<NameChangeListener*, 2> listeners{};
    /// The name field that opened the keyboard last, by its widget's path.
    std::string keyboardOwner;
};
NameInputState names;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index);
}

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Guards every use of a field number as an index into the listeners, because scripts can set a
// field's id to any number.
bool IsNameField(int32_t field)
{
    return field == static_cast<int32_t>(NameField::First) || field == static_cast<int32_t>(NameField::Last);
}

// Null when the path names no instance or a widget with another controller.
InputTextController* CallingField()
{
    return dynamic_cast<InputTextController*>(
        WidgetInstanceController(WidgetClass::SkivorInputText, TextParam(0, kPathLimit)));
}

std::string FieldTitle(int32_t field)
{
    if (field == static_cast<int32_t>(NameField::First))
        return franchise::LookupUiText("CCFN");
    if (field == static_cast<int32_t>(NameField::Last))
        return franchise::LookupUiText("CCLN");
    return franchise::LookupUiText("GN01");
}

/// The field's name as the user skivor's row holds it; "Error" for a number that names no field.
std::string FieldText(int32_t field)
{
    if (!IsNameField(field))
        return "Error";
    // Both stay empty without a user skivor or when the row can't be read, so the field then shows
    // empty text and not an error.
    std::string first;
    std::string last;
    if (franchise::FranHasUserSkivor())
        (void)tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last,
                          franchise::FranUserSkivorId());
    return Cut(field == static_cast<int32_t>(NameField::First) ? first : last, kShownNameLimit);
}

// Runs when the keyboard hands over its text, which may be after the field has gone. That is why
// the field is looked up again by path and no pointer is kept from the time the popup opened.
void TypedName(const char* text, int32_t length)
{
    // A negative length would turn into a huge size_t, so it is treated as empty text.
    const std::string typed(text, static_cast<size_t>(std::max(length, 0)));
    auto* owner =
        dynamic_cast<InputTextController*>(WidgetInstanceController(WidgetClass::SkivorInputText, names.keyboardOwner));
    if (owner == nullptr)
        return;  // the field is gone: the typed name goes nowhere
    (void)StoreUserSkivorName(owner->textId, typed);
    // The script and the listener get the text as typed, while the stored name is cut to 11 or 14
    // bytes. Both are told whether or not the storing succeeded.
    std::array<kiv::KivValue*, 1> arguments{kiv::KivNewString(typed)};
    (void)kiv::KivCallFunctionValues("OnTextChanged", {}, owner->Path().c_str(), arguments);
    if (IsNameField(owner->textId))
        if (NameChangeListener* listener = names.listeners[static_cast<size_t>(owner->textId)])
            listener->NameChanged(typed);
}

// The id is taken without a check. With a number that names no field the title falls back to GN01,
// the text reads Error, and storing does nothing.
kiv::KivValue* SetId(kiv::KivValue*, int32_t)
{
    InputTextController* field = CallingField();
    if (field == nullptr || !Present(1))
        return Undefined();
    field->textId = GameScriptObject::GetParamInt(1);
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* RetrieveTitle(kiv::KivValue*, int32_t)
{
    const InputTextController* field = CallingField();
    // With no field found, -1 stands in as a number that names no field, so the script still gets
    // the general title.
    return kiv::KivNewString(FieldTitle(field ? field->textId : -1));
}

kiv::KivValue* RetrieveText(kiv::KivValue*, int32_t)
{
    const InputTextController* field = CallingField();
    return kiv::KivNewString(FieldText(field ? field->textId : -1));
}

// True means that a field and a text were given, not that the name was stored. Unlike TypedName,
// this calls neither OnTextChanged nor the listener.
kiv::KivValue* SetText(kiv::KivValue*, int32_t)
{
    const InputTextController* field = CallingField();
    if (field == nullptr || !Present(1))
        return Undefined();
    (void)StoreUserSkivorName(field->textId, GameScriptObject::GetParamText(1));
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* PopupInput(kiv::KivValue*, int32_t)
{
    const InputTextController* field = CallingField();
    if (field == nullptr)
        return kiv::KivNewBoolean(true);
    // Has to be set for TypedName to find its way back. Opening the keyboard from another field
    // replaces it, so the text goes to the field that asked last.
    names.keyboardOwner = field->Path();
    const bool named = IsNameField(field->textId);
    KeyboardRequest request;
    // A field that is neither first nor last name still opens the keyboard, but with kind 0, a
    // limit of 0 and no key list.
    request.kind = named ? 1 : 0;
    request.first = static_cast<uint8_t>(field->textId == static_cast<int32_t>(NameField::First)  ? kFirstNameLimit
                                         : field->textId == static_cast<int32_t>(NameField::Last) ? kLastNameLimit
                                                                                                  : 0);
    request.title = FieldTitle(field->textId);
    request.text = FieldText(field->textId);
    if (named)
        request.choices.assign(kNameKeys.begin(), kNameKeys.end());
    request.typedText = TypedName;
    (void)RequestKeyboard(std::move(request));
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* RetrieveNextLine(kiv::KivValue*, int32_t)
{
    auto* credits = dynamic_cast<CreditsController*>(
        WidgetInstanceController(WidgetClass::SkivorCredits, TextParam(0, kPathLimit)));
    // Used when no credits controller is found. It starts at 0 on every call, so such a caller
    // gets the first line each time.
    int32_t shared = 0;
    const CreditsLine line = CreditsNextLine(credits ? credits->lineIndex : shared);
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewInteger(line.style), kiv::KivNewString(line.text)});
}

kiv::KivValue* ButtonText(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return Undefined();
    return kiv::KivNewString(TextParam(1, kButtonTextLimit + 1));
}

kiv::KivValue* AttributeFieldsInit(kiv::KivValue*, int32_t)
{
    // A flat list: label and rating alternate for the 13 rows, and a last label without a rating
    // closes it, 27 items in all. Row n has its label at 2n and its rating at 2n + 1, so CA01, row
    // 3, is at 6 and 7.
    std::vector<kiv::KivValue*> items;
    for (const AttributeFieldRow& row : kAttributeFields) {
        items.push_back(kiv::KivNewString(franchise::LookupUiText(row.label)));
        items.push_back(kiv::KivNewInteger(franchise::UserRatingOfKind(row.kind)));
    }
    items.push_back(kiv::KivNewString(franchise::LookupUiText("CA11")));
    return kiv::KivNewArray(items);
}

kiv::KivValue* BackButtonText(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString("Back");
}

kiv::KivValue* BackButtonSelect(kiv::KivValue*, int32_t)
{
    const auto* button = dynamic_cast<BackButtonController*>(
        WidgetInstanceController(WidgetClass::BackButton, TextParam(0, kPathLimit)));
    // A target of -1 means that no screen is set, and pressing the button then requests nothing.
    if (button != nullptr && button->targetScreen != -1)
        (void)ScreenRequestSubmit(button->targetScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    return Undefined();
}

struct OwnNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// The class is part of the key because RetrieveText occurs under three widget classes, each with
// its own handler.
constexpr OwnNative kNatives[] = {
    {WidgetClass::SkivorInputText, "SetID", SetId},
    {WidgetClass::SkivorInputText, "RetrieveTitle", RetrieveTitle},
    {WidgetClass::SkivorInputText, "RetrieveText", RetrieveText},
    {WidgetClass::SkivorInputText, "SetText", SetText},
    {WidgetClass::SkivorInputText, "PopupInput", PopupInput},
    {WidgetClass::SkivorCredits, "RetrieveNextLine", RetrieveNextLine},
    {WidgetClass::Button, "RetrieveText", ButtonText},
    {WidgetClass::SkivorAttributeFields, "OnInit", AttributeFieldsInit},
    {WidgetClass::BackButton, "RetrieveText", BackButtonText},
    {WidgetClass::BackButton, "SelectButton", BackButtonSelect},
};

}  // namespace

// One listener per field: a new one replaces the old, and null removes it. Any other field number
// is ignored.
void SetNameChangeListener(int32_t field, NameChangeListener* listener)
{
    if (IsNameField(field))
        names.listeners[static_cast<size_t>(field)] = listener;
}

// Works in steps, each run only if the one before succeeded: write the one part, read both parts
// back, write the short name. False can therefore also come after the part itself was written,
// when a later step failed.
bool StoreUserSkivorName(int32_t field, std::string_view name)
{
    if (!IsNameField(field) || !franchise::FranHasUserSkivor())
        return false;
    const int32_t skivor = franchise::FranUserSkivorId();
    const bool firstField = field == static_cast<int32_t>(NameField::First);
    const std::string stored(name.substr(0, firstField ? kFirstNameLimit : kLastNameLimit));
    const tdb::DbResult written = firstField ? tdb::DbExec("update SKVR set CRFN = ? where CCID = ?"_q, stored, skivor)
                                             : tdb::DbExec("update SKVR set CRLN = ? where CCID = ?"_q, stored, skivor);
    std::string first;
    std::string last;
    tdb::DbResult result = written;
    // Only one part was passed in, so the other has to come from the row. It must be read after
    // the update, or the short name would be built from the old text.
    if (result == tdb::DbResult::Ok)
        result = tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, skivor);
    if (result == tdb::DbResult::Ok) {
        // First name Anna and last name Berg give A. Berg. Without a first name the short name is
        // the last name alone, with no stop or space before it.
        std::string shortName = first.empty() ? std::string{} : std::string(1, first.front()) + ". ";
        shortName += last.substr(0, kLastNameLimit);
        result = tdb::DbExec("update SKVR set CLNA = ? where CCID = ?"_q, Cut(shortName, kShortNameLimit), skivor);
    }
    if (result != tdb::DbResult::Ok) {
        const std::string_view code = tdb::ToString(result);
        // A string_view need not end in a zero byte, so its length is passed along with the
        // pointer.
        std::fprintf(stderr, "The skivor's name could not be stored (%.*s).\n", static_cast<int>(code.size()),
                     code.data());
        return false;
    }
    return true;
}

// The caller keeps the position and passes it back each time. With 13 lines, positions 0 to 12
// give text and 13 to 63 the 51 empty lines; the call at 63 sets the position to 0, so a full
// round takes 64 calls.
CreditsLine CreditsNextLine(int32_t& position)
{
    if (position < 0)
        position = 0;
    if (position < kCreditsLines) {
        const CreditsRow& row = kCredits[position];
        ++position;
        return {static_cast<int32_t>(row.style), franchise::UnescapeUiText(row.text, kCreditsTextLimit)};
    }
    ++position;
    // Testing with >= also brings a position far past the end back to 0, after one empty line.
    if (position >= kCreditsLines + kEmptyLinesAfterRoll)
        position = 0;
    return {static_cast<int32_t>(CreditsStyle::Empty), {}};
}

kiv::KivHostFunction NameInputNative(WidgetClass widgetClass, std::string_view native)
{
    for (const OwnNative& own : kNatives)
        if (own.widgetClass == widgetClass && own.native == native)
            return own.handler;
    return nullptr;
}

}  // namespace ui
