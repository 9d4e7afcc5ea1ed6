// The record of host callbacks through which the movie runtime reaches everything outside itself: memory, movie
// files, text layout, sounds, images, shapes and drawing, host values and commands. The runtime keeps a pointer to
// one record from start-up to shutdown; the entries keep their fixed order. An entry left empty is never called,
// except `memFreeSized`, which the runtime fills with its own forwarder to `memFree`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv {

class KivValue;
class KivMovieEntry;

/// Opaque objects that belong to the host; the runtime only hands them back.
using KivHostObject = void*;

/// What a text field asks the host to lay out. The host measures and breaks the text, and writes back the fields
/// marked out (and may move the bounds, for an auto-sized field).
struct KivTextLayoutRequest {
    /// The format's font, else the name of the field's font character; null for none.
    const char* fontName = nullptr;
    /// In and out.
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
    uint32_t align = 0;
    uint32_t autoSize = 0;
    /// Out: the line count, and the measured width.
    int32_t lineCount = 1;
    float measuredWidth = 0;
    bool multiline = false;
    bool wordWrap = false;
    uint32_t textColour = 0;
    uint32_t backgroundColour = 0;
    uint32_t borderColour = 0;
    bool background = false;
    bool border = false;
    /// Out.
    float textWidth = 0;
    float textHeight = 0;
    float fontSize = 0;
    /// The first visible line, from 1.
    int32_t scroll = 1;
    /// UTF-8.
    const char* text = "";
    uint32_t change = 0;
    KivHostObject previousLayout = nullptr;
    /// The format's style bits (0 without styles), and its indents (-1 unset).
    uint32_t style = 0;
    int32_t indent = -1;
    int32_t leftMargin = -1;
    int32_t rightMargin = -1;
};

struct KivUserFunctions {
    void* (*memAlloc)(size_t size) = nullptr;
    void (*memFree)(void* block) = nullptr;
    void (*memFreeSized)(void* block, size_t size) = nullptr;
    void (*reserved3)() = nullptr;
    void (*setBackgroundColor)(uint32_t colour) = nullptr;
    void (*tracePrint)(const char* format, const char* text) = nullptr;
    void (*debugRecord)(const void* bytes, size_t length) = nullptr;
    void (*debugFrameMark)(const char* text) = nullptr;
    void (*loadMovie)(const char* movieName, KivMovieEntry* entry) = nullptr;
    void (*unloadMovie)(KivHostObject movieData) = nullptr;
    void (*movieDataParsed)(KivHostObject movieBody) = nullptr;
    void (*movieLoaded)(const char* movieName, const char* levelName) = nullptr;
    void (*uiCommand)(const char* command, const char* arguments) = nullptr;
    KivValue* (*loadVariables)(const char* sourceName) = nullptr;
    KivValue* (*loadVariablesDefault)() = nullptr;
    void (*setHostValue)(const char* name, const char* valueText) = nullptr;
    KivValue* (*getHostValue)(const char* name) = nullptr;
    void (*reserved17)() = nullptr;
    KivHostObject (*createTextLayout)(KivTextLayoutRequest& request) = nullptr;
    /// Gets the change word that makes the layout go.
    void (*destroyTextLayout)(KivHostObject layout, uint32_t change) = nullptr;
    void (*drawTextLayout)(KivHostObject layout, int32_t skip) = nullptr;
    KivHostObject (*createSound)(KivHostObject movieData, uint32_t characterId, const void* importRecord) = nullptr;
    void (*destroySound)(KivHostObject sound) = nullptr;
    void (*playSound)(KivHostObject sound, uint32_t flags) = nullptr;
    void (*reserved24)() = nullptr;
    KivHostObject (*createImage)(KivHostObject movieData, uint32_t characterId) = nullptr;
    void (*destroyImage)(KivHostObject image) = nullptr;
    void (*bindImage)(KivHostObject movieData, uint32_t characterId, KivHostObject image) = nullptr;
    KivHostObject (*createShape)(KivHostObject movieData, uint32_t characterId) = nullptr;
    void (*destroyShape)(KivHostObject shape) = nullptr;
    void (*setTransform)(float a, float b, float c, float d, float tx, float ty) = nullptr;
    void (*setColorTransform)(const float (&colourTransform)[8]) = nullptr;
    void (*drawShape)(KivHostObject shape, int32_t mode) = nullptr;
    /// The placeholder's bounds are on the stage: the corners of what it holds, through its parents' matrices.
    void (*drawExternal)(const char* kindName, const char* instancePath, KivHostObject placeholderShape,
                         const char* parameterText, float minX, float minY, float maxX, float maxY) = nullptr;
    int32_t (*externalFilter)(KivHostObject object) = nullptr;
    int32_t (*hitTestShape)(float x, float y, const char* targetPath) = nullptr;
    void (*reserved36)() = nullptr;
    double (*getBytesTotal)(const char* targetPath, int32_t zero) = nullptr;
    double (*getBytesLoaded)(const char* targetPath, int32_t zero) = nullptr;
    void (*unresolvedName)(const char* name) = nullptr;
    float (*getStageHeight)() = nullptr;
    float (*getStageWidth)() = nullptr;
};

/// Reads an unsigned number in the given base (0 picks 16 after "0x", 8 after a leading "0", else 10; above 36 is
/// 10). Skips leading white space, takes no sign and wraps in 32 bits; `end` lands after the last digit, or on
/// `text` when no digit was read.
[[nodiscard]] uint32_t ParseIntegerText(const char* text, const char** end, int base);

}  // namespace kiv
