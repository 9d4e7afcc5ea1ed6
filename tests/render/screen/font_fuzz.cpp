// Hands the fuzzer's bytes to the font decoder as a font file, and lays out, measures and wraps a text with every
// kind of character through what it accepts.
#include "render/screen/bitmap_font.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (render::LLFontInit({}) == core::ErrorCode::Ok || (std::abort(), false));
    (void)started;
    constexpr uint32_t kId = 1;
    if (render::FontLoadMemory(kId, std::as_bytes(std::span(data, size))) != core::ErrorCode::Ok)
        return 0;
    std::unique_ptr<render::FontInstance> font = render::LLFontCreate(kId);
    if (!font)
        std::abort();
    std::string text = "AV To\r\nwide words wrap \xB5\xFF\x01 and more words";
    std::vector<render::GlyphQuad> quads;
    for (uint32_t flags : {0u, 1u, 2u, 4u})
        (void)render::LLFontLayout(*font, text, flags, 40, quads);
    (void)render::LLFontMeasure(*font, text, 0);
    (void)render::LLFontWrap(*font, text, 0, 30);
    (void)render::LLFontUnload(kId);
    return 0;
}
