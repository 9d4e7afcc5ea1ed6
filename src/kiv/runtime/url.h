// Text that crosses between scripts and the host in URL-encoded form: escaping, unescaping, name=value pairs, the
// encoding of an object's or a clip's members, and the "UiCommand:" URLs that scripts send to the host.
#pragma once

#include "kiv/values/qv_string.h"

namespace kiv {

class KivValue;
class KivCIH;

/// Every byte that is not an ASCII letter or digit becomes "%" and two upper-case hexadecimal digits.
void KivEscape(QvStringC& text);
/// "+" becomes a space; "%" and two hexadecimal digits become that byte; a "%" without two digits stays.
void KivUnescape(QvStringC& text);
/// One pair up to the next "&"; the name runs to the pair's last "=". Returns the position of the next pair, or
/// null (both outputs empty) for a pair without "=".
const char* KivParseNameValue(const char* text, QvStringC& name, QvStringC& value);
[[nodiscard]] QvStringC KivEncodeObjectVariables(KivValue* object);
[[nodiscard]] QvStringC KivEncodeClipVariables(KivCIH* instance);
[[nodiscard]] bool KivIsUiCommand(const char* url);
bool KivDispatchUiCommand(const char* url, const char* arguments);

}  // namespace kiv
