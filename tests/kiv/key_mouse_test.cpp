// Key and Mouse answer from the event word of the running handler, and keep one listener entry per object.
#include <gtest/gtest.h>

#include "kiv/builtins/listeners.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kTypeOf = 0x44;

uint32_t ButtonWord(uint32_t code, uint32_t state, uint32_t device)
{
    // The code starts at bit 17, the state at bit 10 and the device at bit 2, with masks that keep
    // each lower field out of the one above. Bit 0 marks a button event. For 'a' pressed on device
    // 2 this is 97 * 131072 + 8 + 1 = 12713993.
    return (code << 17) | ((state << 10) & 0x1FFFF) | ((device << 2) & 0x3FF) | 1;
}

uint32_t PointerWord(uint32_t x, uint32_t y)
{
    // x takes the place of the code and y the bits from 2 to 16. Bit 0 stays clear, which tells a
    // pointer move from a button event.
    return (x << 17) | ((y << 2) & 0x1FFFF);
}

/// Traces Key.method(argument) for each (method, argument) pair; a negative argument means none.
ActionBuilder KeyCalls(const std::vector<std::pair<std::string, int32_t>>& calls)
{
    ActionBuilder script;
    for (const auto& [method, argument] : calls) {
        // The argument, if there is one, goes below its count; a call without arguments still
        // needs the count 0.
        if (argument >= 0)
            script.Push({Int(argument), Int(1)});
        else
            script.Push({Int(0)});
        script.Push({Str("Key")}).Op(kGetVariable).Push({Str(method)}).Op(kCallMethod).Op(kTrace);
    }
    script.End();
    return script;
}

class KeyAndMouse : public KivRuntimeTest {};

TEST_F(KeyAndMouse, QueriesAnswerFromTheCurrentEvent)
{
    struct EventCase {
        const char* what;
        uint32_t word;
        std::vector<std::pair<std::string, int32_t>> calls;
        Trace expected;
    };
    // Key codes are translated first: 'a' answers 65, 14 answers 38, 7 has no mapping and gives
    // -1, and 200 lies past the table and is returned as it is. The controller is the device less
    // two, so devices 2, 1 and 0 give 0, -1 and -2. The pointer case puts 'a' in x, so its upper
    // bits equal those of a pressed 'a', and only bit 0 keeps isDown from answering true.
    const std::vector<EventCase> cases{
        {"the letter a",
         ButtonWord('a', 0, 2),
         {{"getCode", -1}, {"getAscii", -1}, {"isDown", 65}, {"isDown", 66}, {"getController", -1}},
         {"65", "97", "true", "false", "0"}},
        {"a pointer move is never a key", PointerWord('a', 10), {{"isDown", 65}, {"isDown", 0}}, {"false", "false"}},
        {"the runtime's up arrow",
         ButtonWord(14, 0, 3),
         {{"getCode", -1}, {"getAscii", -1}, {"isDown", 38}},
         {"38", "38", "true"}},
        {"an unmapped runtime code", ButtonWord(7, 0, 2), {{"getCode", -1}}, {"-1"}},
        {"codes past the table stay", ButtonWord(200, 1, 1), {{"getCode", -1}, {"getController", -1}}, {"200", "-1"}},
        {"no event", 0, {{"getController", -1}, {"isToggled", 20}}, {"-2", "false"}},
    };
    for (const EventCase& c : cases) {
        // The word is set by hand before the script runs, because these methods read it and no
        // input is dispatched here.
        kiv::KivSetCurrentEventWord(c.word);
        ActionBuilder script = KeyCalls(c.calls);
        EXPECT_EQ(RunScript(script), c.expected) << c.what;
    }
}

TEST_F(KeyAndMouse, ConstantsAreExactNames)
{
    ActionBuilder script;
    // Unlike variable names, these members are matched with their case, so "enter" does not give
    // the 13 of "ENTER".
    for (const char* name : {"ENTER", "ESCAPED", "PGDN", "DELETEKEY", "SPACE", "enter"}) {
        script.Push({Str("Key")}).Op(kGetVariable).Push({Str(name)}).Op(kGetMember).Op(kTrace);
    }
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"13", "27", "34", "46", "32", ""}));
}

TEST_F(KeyAndMouse, AnalogStickInfoOfTheSecondStick)
{
    // The event word has no room for the axis values, so they are posted to the pool data, and the
    // word only says which stick and device the event belongs to. Device 3 is reported as
    // controller 1.
    kiv::KivPoolData()->PostStickEvent(12, -7, 3, kiv::kRightStickCode);
    kiv::KivSetCurrentEventWord(ButtonWord(kiv::kRightStickCode, 5, 3));
    ActionBuilder script;
    // The variable name stays under the call, so the returned object lands right above it for
    // kSetVariable.
    script.Push({Str("info"), Int(0), Str("Key")}).Op(kGetVariable);
    script.Push({Str("getAnalogStickInfo")}).Op(kCallMethod).Op(kSetVariable);
    for (const char* member : {"controller", "fXAxisValue", "fYAxisValue"})
        script.Push({Str("info")}).Op(kGetVariable).Push({Str(member)}).Op(kGetMember).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"1", "12", "-7"}));

    // The stick values are still posted, but the current event is now a key, so the returned info
    // has no axis value.
    kiv::KivSetCurrentEventWord(ButtonWord('x', 0, 2));
    ActionBuilder other;
    other.Push({Str("info"), Int(0), Str("Key")}).Op(kGetVariable);
    other.Push({Str("getAnalogStickInfo")}).Op(kCallMethod).Op(kSetVariable);
    other.Push({Str("info")}).Op(kGetVariable).Push({Str("fXAxisValue")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    other.End();
    EXPECT_EQ(RunScript(other), (Trace{"undefined"}));
}

TEST_F(KeyAndMouse, OneEntryPerListener)
{
    for (const char* owner : {"Key", "Mouse"}) {
        ActionBuilder script;
        script.Push({Str("l"), Int(0), Str("Object")}).Op(kNew).Op(kSetVariable);
        // Both methods are called twice to cover repeated calls. addListener returns nothing and
        // removeListener a Boolean, also when the listener has already gone.
        for (const char* method : {"addListener", "addListener", "removeListener", "removeListener"}) {
            script.Push({Str("l")}).Op(kGetVariable).Push({Int(1), Str(owner)}).Op(kGetVariable);
            script.Push({Str(method)}).Op(kCallMethod).Op(kTypeOf).Op(kTrace);
        }
        script.End();
        EXPECT_EQ(RunScript(script), (Trace{"undefined", "undefined", "boolean", "boolean"})) << owner;
        // The sum covers both lists, so an entry left in either one fails the check.
        EXPECT_EQ(kiv::KivKeyListeners().UseCount() + kiv::KivMouseListeners().UseCount(), 0u) << owner;
    }
    ActionBuilder script;
    script.Push({Str("l"), Int(0), Str("Object")}).Op(kNew).Op(kSetVariable);
    script.Push({Str("l")}).Op(kGetVariable).Push({Int(1), Str("Mouse")}).Op(kGetVariable);
    script.Push({Str("addListener")}).Op(kCallMethod).Op(0x17);
    // After a single add, the first removal finds the entry and answers true, the second answers
    // false.
    for (int i = 0; i < 2; ++i) {
        script.Push({Str("l")}).Op(kGetVariable).Push({Int(1), Str("Mouse")}).Op(kGetVariable);
        script.Push({Str("removeListener")}).Op(kCallMethod).Op(kTrace);
    }
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"true", "false"}));
}

TEST_F(KeyAndMouse, AFullListKeepsItsEntriesAndRefusesMore)
{
    kiv::KivListenerList list(3);
    std::vector<kiv::KivObject*> objects;
    // The test holds a reference to each object, so they stay alive whatever the list does with
    // its entries.
    for (int i = 0; i < 4; ++i) {
        objects.push_back(new kiv::KivObject());
        objects.back()->AddRef();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list.Add(objects[static_cast<size_t>(i)]));
    // With room for three, the fourth object is refused, and so is one that is already listed.
    // Neither attempt changes the count.
    EXPECT_FALSE(list.Add(objects[3]));
    EXPECT_FALSE(list.Add(objects[0]));
    EXPECT_EQ(list.UseCount(), 3u);
    // Removing an entry frees its place for objects[3], so the list ends with objects 0, 2 and 3.
    EXPECT_TRUE(list.Remove(objects[1]));
    EXPECT_TRUE(list.Add(objects[3]));
    for (kiv::KivObject* object : objects)
        EXPECT_EQ(list.Contains(object), object != objects[1]);
    // The list is emptied while the objects are still alive; the test's own references go
    // afterwards.
    list.Clear();
    for (kiv::KivObject* object : objects)
        object->Release();
}

}  // namespace
}  // namespace kiv_test
