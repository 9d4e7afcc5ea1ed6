// The small widgets of the front end and the office that carry little logic: the name fields through which the user
// names his head skivor (typed on the on-screen keyboard), the credits roll, the skivor's attribute fields while his
// profile is built in conversation, the plain button and the back button. The name fields write the user skivor's
// SKVR row and tell whoever listens for a name; nothing else here keeps state beyond its controller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/objects.h"
#include "ui/widgets/widget_classes.h"

namespace ui {

/// The name fields: 0 the first name, 1 the last name; any other number names no field.
enum class NameField : int32_t { First = 0, Last = 1 };

/// Told each time the user types a new name into a field.
class NameChangeListener {
public:
    virtual ~NameChangeListener() = default;
    virtual void NameChanged(std::string_view name) = 0;
};
/// The listener of a field (none to stop); fields other than 0 and 1 take none.
void SetNameChangeListener(int32_t field, NameChangeListener* listener);

/// Writes the field's name of the user skivor (the first name cut to 11 characters, the last to 14) and rebuilds his
/// short name from both; a field other than 0 and 1 writes nothing. False when the row could not be written.
bool StoreUserSkivorName(int32_t field, std::string_view name);

/// The credits' line (style 0 empty, 1 body, 2 heading) at the roll's position, which then moves on: past the last
/// line 51 empty lines follow, and then the first line again.
struct CreditsLine {
    int32_t style = 0;
    std::string text;
};
[[nodiscard]] CreditsLine CreditsNextLine(int32_t& position);

/// The handler of one of these widgets' natives; null for any other.
[[nodiscard]] kiv::KivHostFunction NameInputNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
