/*
 * Draws the opening, first-day and milestone clips frame by frame in RGB, encodes them and packs
 * them into resource files. CompileClips drives it all: it checks the recipe, fills a ClipLook for
 * each clip, calls the matching Draw function and passes the pictures with their motion list to
 * MadEncodeStream. The Draw functions render their text once as a TextMask, then paint a fresh
 * Canvas for each frame from back to front, so later shapes cover earlier ones. Movement depends
 * on the frame number alone, and the confetti on a seed. A bad recipe value or an unreadable face
 * ends the run with an exception.
 */
#include "content/clips/clips.h"

#include "core/resource/resource_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "clips/clips.toml";
constexpr std::string_view kFaceFolder = "/usr/share/fonts/truetype/dejavu";
// FreeType gives advances and line metrics in 64ths of a pixel; dividing by this yields whole
// pixels.
constexpr int32_t kSubpixels = 64;
// FramesOf rejects anything longer, and its error text spells the limit out as 20, so the two
// change together.
constexpr double kLongestClipSeconds = 20.0;
// The recipe must hold exactly this many titles; the error text in CompileClips repeats the
// number.
constexpr size_t kMilestoneCount = 27;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

/// An RGB canvas that is turned into a YUV picture when drawn.
struct Canvas {
    uint32_t width;
    uint32_t height;
    // Stored row by row from the top: pixel (x, y) is at y * width + x. A new canvas is black.
    std::vector<Rgb> pixels;

    Canvas(uint32_t w, uint32_t h) : width(w), height(h), pixels(size_t{w} * h, Rgb{0, 0, 0}) {}
    // Mixes a colour into one pixel: alpha 0 or less leaves it alone, 1 or more replaces it.
    // Coordinates outside the canvas are ignored, and the other drawing methods count on that to
    // clip shapes that hang over an edge.
    void Blend(int32_t x, int32_t y, Rgb colour, double alpha)
    {
        if (x < 0 || y < 0 || x >= static_cast<int32_t>(width) || y >= static_cast<int32_t>(height) || alpha <= 0)
            return;
        Rgb& p = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
        const auto mix = [alpha](uint8_t a, uint8_t b) {
            // The bytes widen to int before the subtraction, so darkening works too: from 200 to
            // 100 at alpha 0.25 gives 175. Capping alpha at 1 keeps the result between the two
            // colours and thus within a byte.
            return static_cast<uint8_t>(std::lround(a + (b - a) * std::min(alpha, 1.0)));
        };
        p = {mix(p.red, colour.red), mix(p.green, colour.green), mix(p.blue, colour.blue)};
    }
    // Fills an ellipse with a soft rim. Both radii must be above zero, since the offsets are
    // divided by them.
    void Ellipse(double cx, double cy, double rx, double ry, Rgb colour)
    {
        // The extra pixel on each side leaves room for the soft rim, and Blend drops whatever
        // falls off the canvas.
        for (int32_t y = static_cast<int32_t>(cy - ry) - 1; y <= static_cast<int32_t>(cy + ry) + 1; ++y) {
            for (int32_t x = static_cast<int32_t>(cx - rx) - 1; x <= static_cast<int32_t>(cx + rx) + 1; ++x) {
                const double dx = (x - cx) / rx;
                const double dy = (y - cy) / ry;
                // Roughly the distance in pixels inside the rim, negative outside, scaled by the
                // shorter radius. With radii 12 and 7 the centre gives 7, so full colour; a pixel
                // right on the rim gives 0 and, with the 0.5 added below, half colour; one pixel
                // above the top gives -1 and stays untouched.
                const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
                Blend(x, y, colour, edge + 0.5);
            }
        }
    }
    // Covers x0 to x1 - 1 and y0 to y1 - 1, so boxes that share an edge value meet without
    // overlap. An empty or reversed range draws nothing.
    void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb colour)
    {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x)
                Blend(x, y, colour, 1.0);
        }
    }
    [[nodiscard]] YuvPicture Picture() const
    {
        // The casts to 16 bits lose nothing for sizes from the recipe, which stop at 2048.
        YuvPicture picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const Rgb& p = pixels[size_t{y} * width + x];
                picture.SetRgb(x, y, p.red, p.green, p.blue);
            }
        }
        return picture;
    }
};

/// A line of text as coverage, drawn once and laid on the frames.
struct TextMask {
    uint32_t width = 0;
    uint32_t height = 0;
    // One byte a pixel, row by row: 0 is empty and 255 fully covered. LayText supplies the colour,
    // so one mask serves all frames at any fade.
    std::vector<uint8_t> coverage;
};

// Lets unique_ptr free the handle on every way out of DrawText, including the throws. A unique_ptr
// skips its deleter when it holds null.
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// Goes over the text twice: first to add up the advances and size the mask, then to render each
// glyph at the pen. Empty text gives a blank mask one pixel wide.
TextMask DrawText(const std::string& face, const std::string& text, uint32_t pixels)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throw std::runtime_error("the font library could not be started");
    // Declared before the face's owner so that it is destroyed after it. FT_Done_FreeType also
    // releases the library's faces, so the reverse order would free the face twice.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    // A recipe may give an absolute path or just a file name, which is looked up in the default
    // folder.
    const fs::path path = fs::path(face).is_absolute() ? fs::path(face) : fs::path(kFaceFolder) / face;
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0)
        throw Error(path, "the face cannot be read");
    std::unique_ptr<FT_FaceRec_, FaceDeleter> owned(rawFace);
    // Width 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(rawFace, 0, pixels) != 0)
        throw Error(path, "the face has no size of " + std::to_string(pixels) + " pixels");
    const auto ascender = static_cast<int32_t>(rawFace->size->metrics.ascender / kSubpixels);
    const auto lineHeight = static_cast<int32_t>(rawFace->size->metrics.height / kSubpixels);
    int32_t advance = 0;
    for (const char c : text) {
        // The cast keeps a byte above 127 from turning negative and then into a huge character
        // code.
        if (FT_Load_Char(rawFace, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0)
            throw Error(path, std::string("the face cannot draw '") + c + "'");
        // The fraction is cut off glyph by glyph, just as the pen does in the second pass, so the
        // mask width matches the pen's travel.
        advance += static_cast<int32_t>(rawFace->glyph->advance.x / kSubpixels);
    }
    TextMask mask;
    mask.width = static_cast<uint32_t>(std::max(advance, 1));
    mask.height = static_cast<uint32_t>(std::max(lineHeight, 1));
    mask.coverage.assign(size_t{mask.width} * mask.height, 0);
    int32_t pen = 0;
    for (const char c : text) {
        if (FT_Load_Char(rawFace, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
            throw Error(path, std::string("the face cannot draw '") + c + "'");
        const FT_GlyphSlot glyph = rawFace->glyph;
        for (uint32_t row = 0; row < glyph->bitmap.rows; ++row) {
            for (uint32_t column = 0; column < glyph->bitmap.width; ++column) {
                // A glyph may start left of the pen or reach past its advance, so its column can
                // land outside the mask and is then skipped by the check below.
                const int32_t x = pen + glyph->bitmap_left + static_cast<int32_t>(column);
                // The baseline lies ascender rows below the mask's top, and bitmap_top counts up
                // from it. With an ascender of 30 and a bitmap_top of 22, the glyph's first row
                // lands on row 8.
                const int32_t y = ascender - glyph->bitmap_top + static_cast<int32_t>(row);
                if (x < 0 || y < 0 || x >= static_cast<int32_t>(mask.width) || y >= static_cast<int32_t>(mask.height))
                    continue;
                uint8_t& out = mask.coverage[static_cast<size_t>(y) * mask.width + static_cast<size_t>(x)];
                // Keeps the stronger coverage where neighbouring glyphs overlap, so the empty
                // corner of one box cannot erase part of the letter before it. Bitmap rows are
                // pitch bytes apart, which can be more than the width.
                out = std::max(out, glyph->bitmap.buffer[row * static_cast<uint32_t>(glyph->bitmap.pitch) + column]);
            }
        }
        pen += static_cast<int32_t>(glyph->advance.x / kSubpixels);
    }
    return mask;
}

// Centres the mask on centreX with its top row at top. Text wider than the canvas is cut at both
// sides by Blend, and an alpha of 0 draws nothing.
void LayText(Canvas& canvas, const TextMask& mask, int32_t centreX, int32_t top, Rgb colour, double alpha)
{
    const int32_t left = centreX - static_cast<int32_t>(mask.width) / 2;
    for (uint32_t y = 0; y < mask.height; ++y) {
        for (uint32_t x = 0; x < mask.width; ++x) {
            const double coverage = mask.coverage[size_t{y} * mask.width + x] / 255.0;
            canvas.Blend(left + static_cast<int32_t>(x), top + static_cast<int32_t>(y), colour, coverage * alpha);
        }
    }
}

// Smooth step from 0 to 1 that starts and stops gently: 0.25 gives about 0.16, 0.5 gives 0.5. The
// clamp matters because callers pass times before and after their fade, such as (t - 0.15) / 0.35,
// which is negative early in the clip.
double Ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

/// A small generator of the clip's own, so that each clip's confetti is the same at every build.
struct Confetti {
    uint32_t state;
    // Returns a number from 0 up to but not including 1. The state relies on unsigned 32-bit
    // wrap-around; the top 24 bits are used because the low bits of such a generator repeat after
    // short runs.
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    }
};

// A share of the picture height, but at least 8 pixels so that small clips still get a usable font
// size: 0.2 of 240 gives 48, while 0.06 of 16 would give 0 and becomes 8.
uint32_t TextSize(const ClipLook& look, double share)
{
    return static_cast<uint32_t>(std::max(8.0, look.height * share));
}

}  // namespace

// Scrolls a striped field to the left while a ball flies across it in an arc and the title, then
// the subtitle, fade in.
ClipPictures DrawIntro(const ClipLook& look)
{
    constexpr int32_t kScrollPerFrame = 2;
    constexpr int32_t kStripe = 32;
    constexpr Rgb kTurfLight{46, 128, 54};
    constexpr Rgb kTurfDark{36, 106, 44};
    constexpr Rgb kLine{236, 236, 228};
    constexpr Rgb kBall{122, 62, 28};
    constexpr Rgb kGold{246, 204, 88};
    const TextMask title = DrawText(look.face, look.title, TextSize(look, 0.2));
    const TextMask subtitle = DrawText(look.face, look.subtitle, TextSize(look, 0.075));
    ClipPictures clip;
    for (uint32_t f = 0; f < look.frames; ++f) {
        Canvas canvas(look.width, look.height);
        const int32_t scroll = static_cast<int32_t>(f) * kScrollPerFrame;
        for (uint32_t y = 0; y < look.height; ++y) {
            for (uint32_t x = 0; x < look.width; ++x) {
                // Position on the field rather than on the screen. It is never negative, which the
                // remainders below need in order to pick the stripes correctly.
                const int32_t fieldX = static_cast<int32_t>(x) + scroll;
                // Columns 0 to 31 are light, 32 to 63 dark, and so on. The line takes the first
                // two columns of each light stripe and wins over the turf colour.
                const bool dark = (fieldX / kStripe) % 2 == 1;
                const bool line = fieldX % (2 * kStripe) < 2;
                canvas.pixels[size_t{y} * look.width + x] = line ? kLine : dark ? kTurfDark : kTurfLight;
            }
        }
        // Runs from 0 on the first frame to 1 on the last. The max avoids dividing by zero when
        // the clip has a single frame.
        const double t = static_cast<double>(f) / std::max(1u, look.frames - 1);
        // Starts and ends 20 pixels outside the picture, more than the ball's half-width of 12, so
        // it enters and leaves completely.
        const double ballX = -20 + (look.width + 40) * t;
        // The height runs from 0.8 of the picture at both ends to 0.2 at the middle; y grows
        // downwards, so the smaller value is the top of the arc.
        const double ballY = look.height * (0.8 - 0.6 * std::sin(t * 3.14159));
        canvas.Ellipse(ballX, ballY, 12, 7, kBall);
        // The title fades in between t 0.15 and 0.5; the subtitle overlaps it slightly, from 0.45
        // to 0.75.
        const double shown = Ease((t - 0.15) / 0.35);
        LayText(canvas, title, static_cast<int32_t>(look.width / 2), static_cast<int32_t>(look.height * 0.3), kGold,
                shown);
        LayText(canvas, subtitle, static_cast<int32_t>(look.width / 2), static_cast<int32_t>(look.height * 0.55), kLine,
                Ease((t - 0.45) / 0.3));
        clip.pictures.push_back(canvas.Picture());
        // The total scroll since the first frame, not the step from the frame before. Each picture
        // gets one entry, so both lists stay the same length.
        clip.motion.push_back({scroll, 0});
    }
    return clip;
}

// Paints wall, window, floor and desk for each frame, with the phone added for BeforeTheCall.
// Arrival differs in its moving view and its smaller desk.
ClipPictures DrawFirstDay(const ClipLook& look, FirstDayShot shot)
{
    constexpr int32_t kPanPerFrame = 1;
    constexpr int32_t kWindowEvery = 200;
    constexpr int32_t kWindowWidth = 120;
    constexpr Rgb kWallTop{214, 196, 166};
    constexpr Rgb kWallLow{184, 164, 132};
    constexpr Rgb kFloor{92, 64, 44};
    constexpr Rgb kFrame{236, 232, 220};
    constexpr Rgb kSky{132, 180, 228};
    constexpr Rgb kTurf{52, 132, 60};
    constexpr Rgb kDesk{112, 70, 40};
    constexpr Rgb kDeskTop{140, 92, 54};
    constexpr Rgb kPhone{30, 30, 34};
    constexpr Rgb kRinging{232, 64, 48};
    constexpr Rgb kInk{24, 34, 72};
    constexpr Rgb kPencil{70, 54, 40};
    const TextMask title = DrawText(look.face, look.title, TextSize(look, 0.12));
    const TextMask subtitle = DrawText(look.face, look.subtitle, TextSize(look, 0.06));
    const bool arrival = shot == FirstDayShot::Arrival;
    const auto floorTop = static_cast<int32_t>(look.height * 0.8);
    const auto windowTop = static_cast<int32_t>(look.height * 0.06);
    const auto windowBottom = static_cast<int32_t>(look.height * 0.36);
    ClipPictures clip;
    for (uint32_t f = 0; f < look.frames; ++f) {
        Canvas canvas(look.width, look.height);
        // The arrival walks past the room's windows; at the desk the view holds still.
        const int32_t pan = arrival ? static_cast<int32_t>(f) * kPanPerFrame : 0;
        for (uint32_t y = 0; y < look.height; ++y) {
            const double down = static_cast<double>(y) / look.height;
            // Shades the wall from the top colour towards the lower one, by the row's share of the
            // height.
            const auto mix = [down](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * down); };
            for (uint32_t x = 0; x < look.width; ++x) {
                const int32_t roomX = static_cast<int32_t>(x) + pan;
                // Each 200 pixels of wall hold a window 120 wide followed by 80 of plain wall.
                const int32_t inWindow = roomX % kWindowEvery;
                Rgb colour{mix(kWallTop.red, kWallLow.red), mix(kWallTop.green, kWallLow.green),
                           mix(kWallTop.blue, kWallLow.blue)};
                const auto row = static_cast<int32_t>(y);
                // The first case that fits wins: floor, then the 4-pixel frame, then the glass. At
                // height 240 the window spans rows 14 to 85: frame on 14 to 17 and 82 to 85, sky
                // on 18 to 49, turf on 50 to 81.
                if (row >= floorTop)
                    colour = kFloor;
                else if (inWindow < kWindowWidth && row >= windowTop && row < windowBottom)
                    colour =
                        inWindow < 4 || inWindow >= kWindowWidth - 4 || row < windowTop + 4 || row >= windowBottom - 4
                            ? kFrame
                        : row < (windowTop + windowBottom) / 2 ? kSky
                                                               : kTurf;
                canvas.pixels[size_t{y} * look.width + x] = colour;
            }
        }
        const double t = static_cast<double>(f) / std::max(1u, look.frames - 1);
        // The desk: far off on the arrival, close at the desk.
        const double scale = arrival ? 0.6 : 1.0;
        const double deskWidth = look.width * 0.6 * scale;
        // On the arrival the desk starts 15% of the width right of centre and drifts left at half
        // the wall's speed, which gives depth. At width 320 its left edge goes from about 150 on
        // frame 0 to about 100 on frame 100.
        const double deskLeft = look.width / 2.0 - deskWidth / 2 + (arrival ? look.width * 0.15 - pan * 0.5 : 0);
        const auto deskTop = static_cast<int32_t>(floorTop - look.height * 0.14 * scale);
        canvas.Box(static_cast<int32_t>(deskLeft), deskTop, static_cast<int32_t>(deskLeft + deskWidth), deskTop + 6,
                   kDeskTop);
        // The body is inset 4 pixels on each side under the 6-pixel top and ends 6 rows below the
        // floor line, so the desk stands on the floor instead of ending at the wall.
        canvas.Box(static_cast<int32_t>(deskLeft + 4), deskTop + 6, static_cast<int32_t>(deskLeft + deskWidth - 4),
                   floorTop + 6, kDesk);
        if (shot == FirstDayShot::BeforeTheCall) {
            // The phone on the desk, its light blinking faster as the call comes near.
            const double phoneX = deskLeft + deskWidth * 0.75;
            canvas.Box(static_cast<int32_t>(phoneX), deskTop - 10, static_cast<int32_t>(phoneX + 24), deskTop, kPhone);
            // Squaring t makes the steps shorter as it nears 1. The light is on while t * t * 24
            // has an odd whole part: first from t 0.20 to 0.29, last from 0.98 until just before
            // 1.
            const bool lit = static_cast<int32_t>(t * t * 24) % 2 == 1;
            if (lit)
                canvas.Ellipse(phoneX + 20, deskTop - 13, 3, 3, kRinging);
        }
        LayText(canvas, title, static_cast<int32_t>(look.width / 2), static_cast<int32_t>(look.height * 0.39), kInk,
                Ease((t - 0.1) / 0.3));
        LayText(canvas, subtitle, static_cast<int32_t>(look.width / 2), static_cast<int32_t>(look.height * 0.53),
                kPencil, Ease((t - 0.35) / 0.3));
        clip.pictures.push_back(canvas.Picture());
        // Follows the wall and windows; the desk's slower drift is not part of it.
        clip.motion.push_back({pan, 0});
    }
    return clip;
}

// Raises a trophy over a glowing night background while confetti falls, then fades in the title.
// The subtitle is not drawn. The same seed, look and face file settings give the same confetti
// paths.
ClipPictures DrawMilestone(const ClipLook& look, uint32_t seed)
{
    constexpr Rgb kNight{14, 22, 58};
    constexpr Rgb kGlow{40, 64, 132};
    constexpr Rgb kGold{240, 196, 72};
    constexpr Rgb kBase{96, 64, 40};
    constexpr Rgb kWhite{244, 244, 244};
    constexpr std::array<Rgb, 4> kPaper = {{{232, 64, 64}, {64, 168, 232}, {248, 216, 72}, {120, 216, 112}}};
    constexpr uint32_t kPieces = 40;
    const TextMask title = DrawText(look.face, look.title, TextSize(look, 0.09));
    // The multiplication wraps at 32 bits; since the factor is odd, different seeds give different
    // states. The 1 keeps seed 0 from starting at state 0.
    Confetti random{seed * 2654435761u + 1};
    struct Piece {
        double x, y, speed;
        Rgb colour;
    };
    std::vector<Piece> pieces;
    for (uint32_t k = 0; k < kPieces; ++k) {
        // The order of the three draws is part of the result: swapping them or adding another
        // changes all the pieces that follow.
        const double x = random.Next() * look.width;
        // Pieces start up to one picture height above the top edge, so they drift in over time
        // instead of appearing together.
        const double y = -random.Next() * look.height;
        const double speed = 1.5 + 2.5 * random.Next();
        pieces.push_back({x, y, speed, kPaper[k % kPaper.size()]});
    }
    ClipPictures clip;
    const double cx = look.width / 2.0;
    for (uint32_t f = 0; f < look.frames; ++f) {
        Canvas canvas(look.width, look.height);
        for (uint32_t y = 0; y < look.height; ++y) {
            for (uint32_t x = 0; x < look.width; ++x) {
                // Distance from a point at 45% of the height, measured in picture heights. The
                // glow is full there and gone at 0.625 heights.
                const double d = std::hypot(x - cx, y - look.height * 0.45) / look.height;
                const double glow = std::clamp(1.0 - d * 1.6, 0.0, 1.0);
                const auto mix = [glow](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * glow); };
                canvas.pixels[size_t{y} * look.width + x] = {mix(kNight.red, kGlow.red), mix(kNight.green, kGlow.green),
                                                             mix(kNight.blue, kGlow.blue)};
            }
        }
        const double t = static_cast<double>(f) / std::max(1u, look.frames - 1);
        // The trophy starts half a picture lower and settles at t 0.5: at height 240 its top goes
        // from about 173 to 53.
        const double rise = (1.0 - Ease(t / 0.5)) * look.height * 0.5;
        const double top = look.height * 0.22 + rise;
        // The parts hang from top at fixed pixel offsets. The cup reaches down to about 48 and the
        // stem starts at 44, so the two overlap without a gap; the base follows the stem at 66.
        canvas.Ellipse(cx, top + 22, 30, 26, kGold);
        canvas.Box(static_cast<int32_t>(cx - 5), static_cast<int32_t>(top + 44), static_cast<int32_t>(cx + 5),
                   static_cast<int32_t>(top + 66), kGold);
        canvas.Box(static_cast<int32_t>(cx - 22), static_cast<int32_t>(top + 66), static_cast<int32_t>(cx + 22),
                   static_cast<int32_t>(top + 78), kBase);
        for (const Piece& p : pieces) {
            // Worked out from the start position each time, so nothing carries over between
            // frames. A piece at -100 with speed 2 first shows on frame 49, and one that falls out
            // at the bottom does not return.
            const double y = p.y + p.speed * f;
            canvas.Box(static_cast<int32_t>(p.x), static_cast<int32_t>(y), static_cast<int32_t>(p.x) + 3,
                       static_cast<int32_t>(y) + 3, p.colour);
        }
        LayText(canvas, title, static_cast<int32_t>(cx), static_cast<int32_t>(look.height * 0.72), kWhite,
                Ease((t - 0.3) / 0.3));
        clip.pictures.push_back(canvas.Picture());
        // The background stands still here, so the offset stays zero although the trophy and
        // confetti move.
        clip.motion.push_back({0, 0});
    }
    return clip;
}

namespace {

struct Recipe {
    std::string face;
    uint16_t width = 0;
    uint16_t height = 0;
    int8_t quantizer = 0;
    uint32_t keyEvery = 0;
};

// Reads a whole number and checks it against both limits, which are included; a missing key fails
// like a value out of range. The caller must choose limits that fit T, since the final cast checks
// nothing: 1 to 127 for int8_t, for example.
template <typename T>
T Whole(const fs::path& file, const toml::node_view<const toml::node>& node, std::string_view key, int64_t lowest,
        int64_t highest)
{
    const std::optional<int64_t> value = node[key].value<int64_t>();
    if (!value || *value < lowest || *value > highest)
        throw Error(file, std::string(key) + " must be a whole number from " + std::to_string(lowest) + " to " +
                              std::to_string(highest));
    return static_cast<T>(*value);
}

uint32_t FramesOf(const fs::path& file, const toml::node_view<const toml::node>& table)
{
    const std::optional<double> seconds = table["seconds"].value<double>();
    if (!seconds || *seconds <= 0 || *seconds > kLongestClipSeconds)
        throw Error(file, "a clip's seconds must be above 0 and at most 20");
    return static_cast<uint32_t>(std::lround(*seconds * kMadFramesPerSecond));
}

// A missing key, a value that is not a string and an empty string all raise the same error.
std::string Text(const fs::path& file, const toml::node_view<const toml::node>& node, std::string_view key)
{
    const std::optional<std::string> text = node[key].value<std::string>();
    if (!text || text->empty())
        throw Error(file, std::string(key) + " must be a text");
    return *text;
}

// Packs the streams into one resource file in the order given, so a clip's position in the vector
// is its position in the file.
void WriteClips(const Job& job, const std::string& name, const std::vector<std::vector<std::byte>>& streams)
{
    core::ResWriterDesc desc;
    desc.itemCount = static_cast<uint16_t>(streams.size());
    core::ResWriter writer = core::ResWriterCreate(desc);
    for (const std::vector<std::byte>& stream : streams)
        (void)core::ResWriterAddItem(writer, {}, stream, 0);
    const std::vector<std::byte> file = core::ResWriterFinish(writer);
    WriteOutput(job, name, {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
}

}  // namespace

void CompileClips(const Job& job)
{
    const fs::path file = job.source / kRecipe;
    // Declared outside the try block because all the views below point into this table; it must
    // live until the function ends.
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    const toml::node_view<const toml::node> top{root};
    Recipe recipe;
    recipe.face = Text(file, top, "face");
    recipe.width = Whole<uint16_t>(file, top, "width", 16, 2048);
    recipe.height = Whole<uint16_t>(file, top, "height", 16, 2048);
    // The range check alone would let 17 through; this one leaves 16, 32 and so on up to 2048.
    if (recipe.width % 16 != 0 || recipe.height % 16 != 0)
        throw Error(file, "a clip's width and height are multiples of 16");
    recipe.quantizer = Whole<int8_t>(file, top, "quantizer", 1, 127);
    recipe.keyEvery = Whole<uint32_t>(file, top, "key_every", 1, 600);

    // A missing section gives an empty view, and looking up a key in it gives another, so the
    // error comes from the check on its first required value.
    const toml::node_view<const toml::node> intro = top["intro"];
    ClipLook look{
        recipe.width, recipe.height, FramesOf(file, intro), Text(file, intro, "title"), Text(file, intro, "subtitle"),
        recipe.face};
    const ClipPictures opening = DrawIntro(look);
    WriteClips(job, Text(file, intro, "file"),
               {MadEncodeStream(opening.pictures, recipe.quantizer, recipe.keyEvery, opening.motion)});

    const toml::node_view<const toml::node> firstDay = top["first_day"];
    const toml::array* shots = firstDay["clips"].as_array();
    // as_array returns null when the key is missing or holds something else, so that test must
    // come before size.
    if (shots == nullptr || shots->size() != kFirstDayClips)
        throw Error(file, "the first day needs its " + std::to_string(kFirstDayClips) + " clips");
    std::vector<std::vector<std::byte>> dayStreams;
    for (size_t k = 0; k < shots->size(); ++k) {
        const toml::node_view<const toml::node> shotNode{&(*shots)[k]};
        // All first-day shots share the section's one length; title and subtitle belong to the
        // shot.
        ClipLook clip{recipe.width,
                      recipe.height,
                      FramesOf(file, firstDay),
                      Text(file, shotNode, "title"),
                      Text(file, shotNode, "subtitle"),
                      recipe.face};
        // The position in the recipe's list decides which shot is drawn, so reordering the entries
        // gives their texts to other scenes.
        const ClipPictures pictures = DrawFirstDay(clip, FirstDayShotOf(static_cast<uint32_t>(k)));
        dayStreams.push_back(MadEncodeStream(pictures.pictures, recipe.quantizer, recipe.keyEvery, pictures.motion));
    }
    WriteClips(job, Text(file, firstDay, "file"), dayStreams);

    const toml::node_view<const toml::node> milestones = top["milestones"];
    const toml::array* titles = milestones["titles"].as_array();
    if (titles == nullptr || titles->size() != kMilestoneCount)
        throw Error(file, "the milestones need one title for each of the 27 milestones");
    std::vector<std::vector<std::byte>> streams;
    for (size_t k = 0; k < titles->size(); ++k) {
        const std::optional<std::string> title = (*titles)[k].value<std::string>();
        if (!title || title->empty())
            throw Error(file, "milestone title " + std::to_string(k) + " must be a text");
        // The subtitle stays empty, which is fine because DrawMilestone does not use it.
        ClipLook clip{recipe.width, recipe.height, FramesOf(file, milestones), *title, {}, recipe.face};
        // The title's index is the confetti seed, so each milestone has its own pattern, and
        // moving a title to another place in the list changes the pattern behind it.
        const ClipPictures pictures = DrawMilestone(clip, static_cast<uint32_t>(k));
        streams.push_back(MadEncodeStream(pictures.pictures, recipe.quantizer, recipe.keyEvery, pictures.motion));
    }
    WriteClips(job, Text(file, milestones, "file"), streams);
}

}  // namespace content
