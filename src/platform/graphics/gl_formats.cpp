/*
 * Maps a pixel format to what OpenGL needs to store, read and sample it, by searching a constant
 * table row by row. It also picks out the depth formats, which have no row in that table, so a
 * texture lookup for one of them comes back empty. Nothing here calls OpenGL or keeps state that
 * changes.
 */
#include "platform/graphics/gl_formats.h"

#include <epoxy/gl.h>

namespace platform::gfx {
namespace {

struct FormatRow {
    Format format;
    GlFormat gl;
};

constexpr std::array<int32_t, 4> kSame{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// For formats without alpha, or with unused X bits, alpha samples as one whatever the stored texel
// holds.
constexpr std::array<int32_t, 4> kOpaque{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

// Memory order is that of little-endian words with alpha or the first-named channel highest.
constexpr FormatRow kFormats[] = {
    {Format::A8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, kSame}},
    {Format::X8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, kOpaque}},
    {Format::A8B8G8R8, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, kSame}},
    {Format::X8B8G8R8, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, kOpaque}},
    {Format::R8G8B8, {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3, kOpaque}},
    {Format::R5G6B5, {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, kOpaque}},
    {Format::A1R5G5B5, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, kSame}},
    {Format::X1R5G5B5, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, kOpaque}},
    {Format::A4R4G4B4, {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, kSame}},
    {Format::X4R4G4B4, {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, kOpaque}},
    {Format::A8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}}},
    {Format::L8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_RED, GL_RED, GL_RED, GL_ONE}}},
    {Format::A8L8, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, {GL_RED, GL_RED, GL_RED, GL_GREEN}}},
};

}  // namespace

std::optional<GlFormat> GlTextureFormat(Format format)
{
    // No format has two rows, so the first match is the only one.
    for (const FormatRow& row : kFormats)
        if (row.format == format)
            return row.gl;
    return std::nullopt;
}

bool IsDepthStencil(Format format)
{
    // Depth formats without stencil, such as D16, count here too.
    switch (format) {
    case Format::D16:
    case Format::D16Lockable:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D32:
        return true;
    default:
        return false;
    }
}

}  // namespace platform::gfx
