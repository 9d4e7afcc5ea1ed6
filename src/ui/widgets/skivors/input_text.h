// The name input of the skivor pages: an instance edits the user skivor's first (field 0) or last name (field 1),
// shown from and stored into his SKVR row, through the on-screen keyboard. Storing a name also rebuilds his short
// name, the first name's initial, a point, a space and the last name. Any other field reads "Error" and stores
// nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "tdb/result.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

inline constexpr int32_t kFirstNameField = 0;
inline constexpr int32_t kLastNameField = 1;

/// Stores a name of the user skivor cut to its field's length (11 for the first, 14 for the last) and rebuilds his
/// short name; nothing for another field.
[[nodiscard]] tdb::DbResult InputTextStoreName(int32_t field, std::string_view name);
/// The user skivor's name of the field, at most 63 characters; "Error" for another field.
[[nodiscard]] std::string InputTextName(int32_t field);

/// Told of every name typed for its field; one listener for each of the two fields.
using NameChangeListener = void (*)(std::string_view name);
void InputTextSetNameListener(int32_t field, NameChangeListener listener);

/// The handler of a name-input native; null for any other.
[[nodiscard]] kiv::KivHostFunction InputTextNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
