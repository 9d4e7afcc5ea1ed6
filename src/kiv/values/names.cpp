/*
 * Keeps two tables in one file-wide state: fixed names reached by index, and shared constant
 * strings reached by hash. InitInternedNames must run first, since until then the names are empty
 * and interning returns null. Each constant sits in a bucket chain linked through the strings
 * themselves, and its root count follows its holders until the last release unlinks it.
 * FreeInternedNames empties both tables whatever the counts say.
 */
#include "kiv/values/names.h"

#include <array>
#include <vector>

#include "kiv/values/value.h"

namespace kiv {

namespace {

// The position of a text is its code, so the order must match StringCode and the index list below:
// "_x" is entry 23, as StringCode::X says. Inserting a name shifts every later code. A missing
// entry would still compile and leave an empty text at the end.
constexpr std::array<std::string_view, kInternedNameCount> kNameTexts{
    "__proto__",
    "_alpha",
    "_currentframe",
    "_down",
    "_droptarget",
    "_focusrect",
    "_framesloaded",
    "_global",
    "_height",
    "_highquality",
    "_left",
    "_name",
    "_quality",
    "_right",
    "_rotation",
    "_soundbuftime",
    "_target",
    "_totalframes",
    "_type",
    "_up",
    "_url",
    "_visible",
    "_width",
    "_x",
    "_xmouse",
    "_xscale",
    "_y",
    "_ymouse",
    "_yscale",
    "aa",
    "ab",
    "abs",
    "acos",
    "Array",
    "asin",
    "atan",
    "atan2",
    "ba",
    "bb",
    "boolean",
    "ceil",
    "center",
    "charAt",
    "charCodeAt",
    "Color",
    "concat",
    "contentType",
    "controller",
    "cos",
    "Date",
    "Error",
    "exp",
    "false",
    "floor",
    "fromCharCode",
    "function",
    "fXAxisValue",
    "fYAxisValue",
    "ga",
    "gb",
    "getBytesLoaded",
    "getBytesTotal",
    "getDate",
    "getDay",
    "getFullYear",
    "getHours",
    "getMilliseconds",
    "getMinutes",
    "getMonth",
    "getRGB",
    "getSeconds",
    "getTime",
    "getTimezoneOffset",
    "getTransform",
    "getUTCDate",
    "getUTCDay",
    "getUTCFullYear",
    "getUTCHours",
    "getUTCMilliseconds",
    "getUTCMinutes",
    "getUTCMonth",
    "getUTCSeconds",
    "getYear",
    "indexOf",
    "join",
    "lastIndexOf",
    "left",
    "length",
    "load",
    "loaded",
    "LoadVars",
    "log",
    "max",
    "min",
    "movieclip",
    "NodeName",
    "NodeValue",
    "none",
    "null",
    "number",
    "object",
    "onData",
    "onDragOut",
    "onDragOver",
    "onEnterFrame",
    "onKeyDown",
    "onKeyUp",
    "onLoad",
    "onMouseDown",
    "onMouseMove",
    "onMouseUp",
    "onMouseWheel",
    "onPress",
    "onRelease",
    "onReleaseOutside",
    "onRollOut",
    "onRollOver",
    "onUnload",
    "pop",
    "pow",
    "prototype",
    "push",
    "ra",
    "random",
    "rb",
    "reverse",
    "right",
    "round",
    "send",
    "sendAndLoad",
    "setDate",
    "setFullYear",
    "setHours",
    "setMilliseconds",
    "setMinutes",
    "setMonth",
    "setRGB",
    "setSeconds",
    "setTime",
    "setTransform",
    "setUTCDate",
    "setUTCFullYear",
    "setUTCHours",
    "setUTCMilliseconds",
    "setUTCMinutes",
    "setUTCMonth",
    "setUTCSeconds",
    "setYear",
    "shift",
    "sin",
    "slice",
    "sort",
    "sortOn",
    "Sound",
    "splice",
    "split",
    "sqrt",
    "string",
    "substr",
    "substring",
    "super",
    "tan",
    "target",
    "TextFormat",
    "this",
    "toLowerCase",
    "toString",
    "toUpperCase",
    "true",
    "undefined",
    "undefKey",
    "unshift",
    "UTC",
    "xMax",
    "xMin",
    "XML",
    "yMax",
    "yMin",
};

/// Name-table index of each get/set-property index 0-21.
constexpr std::array<uint8_t, kPropertyNameCount> kPropertyNames{
    23, 26, 25, 28, 2, 17, 1, 21, 22, 8, 14, 16, 6, 11, 4, 20, 9, 5, 15, 12, 24, 27,
};

// An empty bucket vector marks the constant table as not running; the intern and release functions
// test for it before they take a remainder by its size.
struct NameState {
    std::array<QvStringC, kInternedNameCount> names;
    std::vector<KivString*> buckets;
    uint32_t constants = 0;
};
NameState state;

}  // namespace

const QvStringC& StringPool::GetString(StringCode code)
{
    return state.names[static_cast<uint32_t>(code)];
}

const QvStringC& StringPool::GetString(uint32_t index)
{
    return state.names[index];
}

// Goes through the index list: property 0 maps to entry 23, "_x", and property 2 to entry 25,
// "_xscale". The pointer leads into the table itself, so its text is gone after FreeInternedNames.
const QvStringC* StringPool::PropertyName(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= kPropertyNameCount)
        return nullptr;
    return &state.names[kPropertyNames[index]];
}

// Expects an empty constant table, since the bucket heads are overwritten without releasing the
// strings they lead to.
void InitInternedNames(uint32_t bucketCount)
{
    for (uint32_t i = 0; i < kInternedNameCount; ++i) {
        state.names[i] = QvStringC(kNameTexts[i]);
        // Hashes are computed here once, because key comparison reads the stored hash and does not
        // compute it.
        state.names[i].UpdateHashValue();
    }
    // At least one bucket, so that the remainder has a divisor and the table counts as running.
    state.buckets.assign(std::max<uint32_t>(bucketCount, 1), nullptr);
    state.constants = 0;
}

void FreeInternedNames()
{
    for (KivString*& head : state.buckets) {
        bool any = head != nullptr;
        while (KivString* value = head) {
            // The head moves on before the release, which may take the string and its link away.
            head = value->internLink;
            value->internLink = nullptr;
            // Permanent strings are at the maximum root count and are dropped here too; this is
            // the one place that lets them go.
            value->setGCRoot(0);
            value->Release();
        }
        if (any)
            KivReleasePass();
    }
    state.buckets.clear();
    state.constants = 0;
    for (QvStringC& name : state.names)
        name.Clear();
}

KivString* InternConstantString(std::string_view text)
{
    if (state.buckets.empty())
        return nullptr;
    const uint16_t hash = CalculateHashValue(text);
    KivString*& head = state.buckets[hash % state.buckets.size()];
    KivString* value = head;
    // The hash comparison spares most text comparisons. The text must match exactly, so "Stop" and
    // "stop" are separate constants.
    while (value && !(value->GetString().GetHashValue() == hash && value->GetString().View() == text))
        value = value->internLink;
    if (!value) {
        value = KivString::Create(text);
        if (!value)
            return nullptr;
        value->MutableString().UpdateHashValue();
        value->internLink = head;
        head = value;
        // The reference of the table itself, given back when the string is unlinked.
        value->AddRef();
        ++state.constants;
    }
    // At the maximum the count stops following the holders, so it can no longer be lowered either:
    // ReleaseConstantString leaves such a string alone.
    if (value->getGCRoot() != kiv_state::kMaxRootCount)
        value->incGCRoot();
    return value;
}

void ReleaseConstantString(KivString* value)
{
    if (!value || value->getGCRoot() == kiv_state::kMaxRootCount)
        return;
    // Read before the decrement: with three holders the count goes from 3 to 2 and the string
    // stays, while a count of 1 means that the last holder is leaving.
    const uint32_t roots = value->getGCRoot();
    value->decGCRoot();
    if (roots != 1 || state.buckets.empty())
        return;
    // The stored hash must still lead to the bucket chosen at interning, so the text of an
    // interned string must not change. Walking the links and not the strings lets the head and a
    // later entry be unlinked the same way.
    KivString** link = &state.buckets[value->GetString().GetHashValue() % state.buckets.size()];
    while (*link && *link != value)
        link = &(*link)->internLink;
    if (*link) {
        *link = value->internLink;
        value->internLink = nullptr;
        --state.constants;
        value->Release();
    }
}

// Counts distinct texts, not holders.
uint32_t InternedConstantCount()
{
    return state.constants;
}

}  // namespace kiv
