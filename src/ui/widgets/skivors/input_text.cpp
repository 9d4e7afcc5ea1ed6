/*
 * Lets script read, edit and store the user skivor's first and last name. Script reaches a handler
 * through InputTextNative and names its widget by the path in parameter 0; the controller found
 * there holds the field number, which SetID writes and the other natives read. PopupInput notes
 * that path in the shared state and hands the keyboard NameTyped, which finds the widget again,
 * stores the text and only then tells the clip and the field's listener. Both ways of storing go
 * through InputTextStoreName, so the cuts and the short name are the same for each.
 */
#include "ui/widgets/skivors/input_text.h"

#include <array>
#include <cstdio>
#include <utility>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "tdb/query.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr size_t kInstanceLimit = 256;
constexpr size_t kFirstNameLength = 11;
constexpr size_t kLastNameLength = 14;
// Fits an initial, a point, a space and a last name of full length: 1 + 1 + 1 + 14 = 17. Raising
// the last name's limit alone would make the short name lose letters.
constexpr size_t kShortNameLength = 17;
constexpr size_t kShownLimit = 63;
/// Keyboard request: whether typing is on, and the longest text it takes.
constexpr uint8_t kTypingOn = 1;
constexpr uint8_t kTypingOff = 0;
/// The keys that the keyboard offers for a name.
constexpr std::array<const char*, 42> kNameKeys = {
    "424", "425", "426", "437", "438", "448", "449", "450", "424", "425", "426", "437", "438", "448",
    "449", "450", "310", "301", "302", "303", "304", "305", "306", "307", "308", "309", "100", "300",
    "101", "102", "103", "104", "105", "106", "107", "108", "109", "110", "111", "112", "312", "551"};

// One keyboard owner is kept at a time, so a later PopupInput takes over the answer from an
// earlier one.
struct InputTextState {
    /// The instance whose keyboard is up, by its path: the answer goes to it if it still lives.
    std::string keyboardOwner;
    // Indexed by the field number, 0 or 1, so NameField must hold before any access; a null entry
    // means that nobody listens.
    std::array<NameChangeListener, 2> listeners{};
};
InputTextState inputs;

bool NameField(int32_t field)
{
    return field == kFirstNameField || field == kLastNameField;
}

// A text shorter than the limit comes back whole; the result is a copy that no longer depends on
// the source's storage.
std::string Cut(std::string_view text, size_t limit)
{
    return std::string(text.substr(0, limit));
}

// Null when parameter 0 leads to no controller or to one of another type, so each caller tests the
// result before using it.
InputTextController* Instance()
{
    return dynamic_cast<InputTextController*>(
        WidgetInstanceController(WidgetClass::SkivorInputText, TextParam(0, kInstanceLimit)));
}

/// The keyboard's answer: the owner stores the name, tells its clip and the field's listener.
void NameTyped(const char* text, int32_t accepted)
{
    // Taken and cleared in one step, before anything is told of the name: a cancelled answer
    // leaves no owner behind, and a keyboard that a listener opens in turn keeps the owner it has
    // just set.
    const std::string owner = std::exchange(inputs.keyboardOwner, {});
    // The path is looked up again because the widget may have gone while the keyboard was up; the
    // answer is then dropped.
    auto* input = dynamic_cast<InputTextController*>(WidgetInstanceController(WidgetClass::SkivorInputText, owner));
    if (input == nullptr || accepted == 0)
        return;
    // Leaving here keeps the clip and the listener from showing a name that the row does not hold.
    // A field that is no name counts as Ok, so its clip still gets the text.
    if (InputTextStoreName(input->textId, text) != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The skivor's name could not be stored.\n");
        return;
    }
    const std::array<const char*, 1> arguments{text};
    (void)UiMovieTarget(input->Path()).Call("OnTextChanged", arguments);
    if (NameField(input->textId))
        if (const NameChangeListener listener = inputs.listeners[static_cast<size_t>(input->textId)])
            listener(text);
}

kiv::KivValue* SetId(kiv::KivValue*, int32_t)
{
    InputTextController* input = Instance();
    int32_t field = 0;
    // Without a whole number in parameter 1 the instance keeps the field it had.
    if (input == nullptr || !IntegerParam(1, field))
        return GameScriptObject::Undefined();
    input->textId = field;
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* RetrieveTitle(kiv::KivValue*, int32_t)
{
    const InputTextController* input = Instance();
    // The -1 for a missing instance is no name field, so it takes the same way as an unknown field
    // and gets the title GN01.
    const int32_t field = input != nullptr ? input->textId : -1;
    const char* id = field == kFirstNameField ? "CCFN" : field == kLastNameField ? "CCLN" : "GN01";
    return kiv::KivNewString(franchise::LookupUiText(id));
}

kiv::KivValue* RetrieveText(kiv::KivValue*, int32_t)
{
    const InputTextController* input = Instance();
    return kiv::KivNewString(InputTextName(input != nullptr ? input->textId : -1));
}

kiv::KivValue* SetText(kiv::KivValue*, int32_t)
{
    const InputTextController* input = Instance();
    // A call without a text is turned away here, so a forgotten argument does not reach the stored
    // name.
    if (input == nullptr || !kiv::KivExtObject::GetParam(1))
        return GameScriptObject::Undefined();
    // A failed store is only logged; script gets true for it as well.
    if (InputTextStoreName(input->textId, TextParam(1, kInstanceLimit)) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's name could not be stored.\n");
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* PopupInput(kiv::KivValue*, int32_t)
{
    const InputTextController* input = Instance();
    if (input == nullptr)
        return GameScriptObject::Undefined();
    const int32_t field = input->textId;
    const bool name = NameField(field);
    // Set before the request goes out, so NameTyped finds its owner however soon the answer comes.
    inputs.keyboardOwner = input->Path();
    KeyboardRequest request;
    request.kind = name ? kTypingOn : kTypingOff;
    // The longest text equals the cut made when storing, 11 or 14, so what the user can type is
    // what the row keeps.
    request.first = static_cast<uint8_t>(field == kFirstNameField  ? kFirstNameLength
                                         : field == kLastNameField ? kLastNameLength
                                                                   : 0);
    request.text = name ? InputTextName(field) : std::string{};
    request.title = franchise::LookupUiText(field == kFirstNameField  ? "CCFN"
                                            : field == kLastNameField ? "CCLN"
                                                                      : "GN01");
    if (name)
        request.choices.assign(kNameKeys.begin(), kNameKeys.end());
    // The callback is a plain function with no room for an instance, which is why the owner's path
    // travels through the shared state.
    request.typedText = NameTyped;
    (void)RequestKeyboard(std::move(request));
    return kiv::KivNewBoolean(true);
}

struct InputNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr InputNative kNatives[] = {
    {"SetID", SetId},     {"RetrieveTitle", RetrieveTitle}, {"RetrieveText", RetrieveText},
    {"SetText", SetText}, {"PopupInput", PopupInput},
};

}  // namespace

// Example: "Featherstonehaugh" for field 1 is cut to the 14 letters "Featherstoneha", while the
// first name is written back as it was read. Any other field returns Ok before the database is
// touched.
tdb::DbResult InputTextStoreName(int32_t field, std::string_view name)
{
    if (!NameField(field))
        return tdb::DbResult::Ok;
    const franchise::SkivorId skivor = franchise::FranUserSkivorId();
    std::string first;
    std::string last;
    // Both names are read although one changes: the update writes both columns and the short name
    // is made from the two.
    DB_TRY(tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, skivor));
    if (field == kFirstNameField)
        first = Cut(name, kFirstNameLength);
    else
        last = Cut(name, kLastNameLength);
    // The short name follows: the first name's letter, a point and the last name, cut to its field.
    std::string shortName = Cut(franchise::InitialAndName(first, last), kShortNameLength);
    // One statement writes all three columns, so the short name cannot fall out of step with the
    // names it was built from.
    return tdb::DbExec("update SKVR set CRFN = ?, CRLN = ?, CLNA = ? where CCID = ?"_q, first, last, shortName, skivor);
}

std::string InputTextName(int32_t field)
{
    if (!NameField(field))
        return "Error";
    std::string name;
    const franchise::SkivorId skivor = franchise::FranUserSkivorId();
    const tdb::DbResult found = field == kFirstNameField
                                    ? tdb::DbExec("select CRFN into ? from SKVR where CCID = ?"_q, &name, skivor)
                                    : tdb::DbExec("select CRLN into ? from SKVR where CCID = ?"_q, &name, skivor);
    // A failed read shows as an empty name, which keeps it apart from "Error", the answer for a
    // field that is no name.
    if (found != tdb::DbResult::Ok)
        name.clear();
    return Cut(name, kShownLimit);
}

// A second listener for a field replaces the first, and null removes it. Other fields are ignored,
// which keeps the index inside the array.
void InputTextSetNameListener(int32_t field, NameChangeListener listener)
{
    if (NameField(field))
        inputs.listeners[static_cast<size_t>(field)] = listener;
}

kiv::KivHostFunction InputTextNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorInputText)
        return nullptr;
    // The name must match exactly, capitals included: "SetID" is found, "SetId" is not.
    for (const InputNative& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
