#include "content/office/office_textures.h"

#include "content/common/job.h"
#include "content/office/team_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace content {
namespace {

constexpr uint32_t kSide = 64;
constexpr uint32_t kPaletteEntries = 256;
/// In a tinted picture, index 200 stands for the surface's colour itself; lower indices are its shade.
constexpr float kTintReference = 200.0f;
/// The neutral colour that tinted surfaces show until a team's colours are given.
constexpr std::array<float, 3> kNeutral = {184, 180, 172};
constexpr uint32_t kOpaque = 0xFF000000;

/// A repeatable value in [0, 1) for a texel and a seed.
float Noise(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

uint32_t Channel(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f));
}

uint32_t Argb(float r, float g, float b)
{
    return kOpaque | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

using Rgb = std::array<float, 3>;

uint32_t Shade(const Rgb& colour, float light)
{
    return Argb(colour[0] * light, colour[1] * light, colour[2] * light);
}

/// A tinted surface's brightness at a texel: 1 is the surface's colour.
using Brightness = float (*)(uint32_t x, uint32_t y);
/// A full-colour surface's texel.
using Colour = uint32_t (*)(uint32_t x, uint32_t y);

float Carpet(uint32_t x, uint32_t y)
{
    // A tight weave: alternate rows of loops, with speckle.
    const float weave = ((x + (y / 2) % 2) % 2 == 0) ? 0.06f : -0.04f;
    return 0.82f + weave + (Noise(x, y, 1) - 0.5f) * 0.18f;
}

float Wall(uint32_t x, uint32_t y)
{
    // Plaster with a panel seam at the tile's edge, a metre apart.
    const float seam = x == 0 ? -0.1f : 0.0f;
    return 1.0f + seam + (Noise(x / 2, y / 2, 2) - 0.5f) * 0.06f;
}

float Ceiling(uint32_t x, uint32_t y)
{
    // Acoustic tiles, four to the metre, with pinholes.
    const bool joint = x % 16 == 0 || y % 16 == 0;
    const float hole = Noise(x, y, 3) > 0.93f ? -0.12f : 0.0f;
    return joint ? 0.78f : 1.08f + hole;
}

float Fabric(uint32_t x, uint32_t y)
{
    const float twill = ((x + y) % 4 < 2) ? 0.05f : -0.05f;
    return 0.9f + twill + (Noise(x, y, 4) - 0.5f) * 0.08f;
}

float Glaze(uint32_t x, uint32_t y)
{
    return 1.0f + (Noise(x / 4, y / 4, 5) - 0.5f) * 0.04f;
}

float Binder(uint32_t x, uint32_t y)
{
    // A playbook's cover: a light band across it where its label sits.
    const bool band = y > 24 && y < 36 && x > 8 && x < kSide - 8;
    return band ? 1.25f : 0.95f + (Noise(x, y, 6) - 0.5f) * 0.05f;
}

uint32_t DeskWood(uint32_t x, uint32_t y)
{
    // Grain runs along the first axis; rings wander with a slow noise.
    const float wander = Noise(x / 16, y / 8, 7) * 3.0f;
    const float ring = std::sin((static_cast<float>(y) + wander) * 0.9f) * 0.5f + 0.5f;
    const float fleck = (Noise(x, y, 8) - 0.5f) * 0.06f;
    return Shade({142, 92, 52}, 0.78f + ring * 0.22f + fleck);
}

uint32_t DarkPlastic(uint32_t x, uint32_t y)
{
    return Shade({46, 46, 52}, 1.0f + (Noise(x, y, 9) - 0.5f) * 0.1f);
}

uint32_t LightPlastic(uint32_t x, uint32_t y)
{
    return Shade({206, 202, 192}, 1.0f + (Noise(x, y, 10) - 0.5f) * 0.05f);
}

/// The picture spans each face once: a dark bezel around a lit screen of lines of text under a title bar.
uint32_t Screen(uint32_t x, uint32_t y)
{
    constexpr uint32_t kBezel = 4;
    if (x < kBezel || y < kBezel || x >= kSide - kBezel || y >= kSide - kBezel)
        return Argb(24, 24, 28);
    if (y < 12)
        return Argb(210, 160, 40);
    const bool line = (y - 12) % 6 < 2 && x > 8 && x < 8 + static_cast<uint32_t>(Noise(0, y / 6, 11) * 44.0f) + 4;
    const float glow = 1.0f - static_cast<float>(y) / static_cast<float>(kSide) * 0.35f;
    return line ? Argb(200, 220, 240) : Shade({30, 70, 150}, glow);
}

/// Keys in a grid of `columns` by `rows` on a dark frame; the picture spans each face once.
uint32_t Keys(uint32_t x, uint32_t y, uint32_t columns, uint32_t rows, const Rgb& key)
{
    const uint32_t cellX = kSide / columns;
    const uint32_t cellY = kSide / rows;
    const uint32_t inX = x % cellX;
    const uint32_t inY = y % cellY;
    const bool onKey = inX > 0 && inX + 1 < cellX && inY > 0 && inY + 1 < cellY;
    if (!onKey)
        return Argb(34, 34, 38);
    // A lit upper edge gives each key its shape.
    return Shade(key, inY == 1 ? 1.15f : 1.0f);
}

uint32_t Keypad(uint32_t x, uint32_t y)
{
    return Keys(x, y, 3, 4, {196, 196, 200});
}

uint32_t Keyboard(uint32_t x, uint32_t y)
{
    return Keys(x, y, 16, 5, {226, 224, 216});
}

uint32_t Glass(uint32_t x, uint32_t y)
{
    const bool streak = (x + y) % 23 == 0;
    return streak ? Argb(236, 244, 250) : Argb(176, 200, 214);
}

uint32_t Paper(uint32_t, uint32_t y)
{
    const bool rule = y % 6 == 0 && y > 8;
    return rule ? Argb(170, 190, 220) : Argb(244, 242, 234);
}

uint32_t Trophy(uint32_t x, uint32_t y)
{
    const float sheen = std::sin(static_cast<float>(x) / static_cast<float>(kSide) * std::numbers::pi_v<float>);
    return Shade({212, 170, 60}, 0.7f + sheen * 0.45f + (Noise(x, y, 12) - 0.5f) * 0.04f);
}

uint32_t Marble(uint32_t x, uint32_t y)
{
    const float vein = std::sin((static_cast<float>(x) + Noise(x / 8, y / 8, 13) * 12.0f) * 0.3f);
    return Shade({222, 220, 214}, vein > 0.92f ? 0.7f : 0.95f + (Noise(x, y, 14) - 0.5f) * 0.06f);
}

uint32_t Floor(uint32_t x, uint32_t y)
{
    return Shade({120, 118, 112}, 1.0f + (Noise(x, y, 15) - 0.5f) * 0.1f);
}

struct Drawing {
    std::string_view material;
    Brightness tinted;  ///< set for the surfaces that take the team's colours
    Colour colour;
};
// The tinted names are the materials whose colour rows the office fills with the team's colours.
constexpr Drawing kDrawings[] = {
    {"CARPET", Carpet, nullptr},
    {"WALL1", Wall, nullptr},
    {"WALL2", Wall, nullptr},
    {"WALL3", Wall, nullptr},
    {"CEILING_B", Ceiling, nullptr},
    {"CEILING_C", Ceiling, nullptr},
    {"SOFACHAIR", Fabric, nullptr},
    {"SOFACHAIR2", Fabric, nullptr},
    {"SOFACOUCH", Fabric, nullptr},
    {"MUG", Glaze, nullptr},
    {"PLAYBOOK", Binder, nullptr},
    {"DESKWOOD", nullptr, DeskWood},
    {"PLASTIC_D", nullptr, DarkPlastic},
    {"PLASTIC_L", nullptr, LightPlastic},
    {"SCREEN", nullptr, Screen},
    {"KEYPAD", nullptr, Keypad},
    {"KEYBOARD", nullptr, Keyboard},
    {"GLASS", nullptr, Glass},
    {"PAPER", nullptr, Paper},
    {"TROPHY", nullptr, Trophy},
    {"BUSTBASE", nullptr, Marble},
    {"FLOOR", nullptr, Floor},
};

const Drawing* DrawingOf(std::string_view material)
{
    const auto* found = std::ranges::find(kDrawings, material, &Drawing::material);
    return found == std::end(kDrawings) ? nullptr : found;
}

Picture Draw(const Drawing& drawing)
{
    Picture picture;
    picture.width = kSide;
    picture.height = kSide;
    if (drawing.tinted == nullptr) {
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
                picture.pixels.push_back(drawing.colour(x, y));
        return picture;
    }
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            picture.indices.push_back(static_cast<uint8_t>(Channel(drawing.tinted(x, y) * kTintReference)));
    for (uint32_t i = 0; i < kPaletteEntries; ++i)
        picture.palette.push_back(Shade(kNeutral, static_cast<float>(i) / kTintReference));
    return picture;
}

}  // namespace

bool OfficeMaterialDrawn(std::string_view material)
{
    return DrawingOf(material) != nullptr || OfficeTeamMaterial(material);
}

std::vector<std::byte> OfficeTexturePackage(const std::set<std::string>& materials)
{
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    for (const std::string& material : materials) {
        if (OfficeTeamMaterial(material)) {
            pictures.push_back(OfficeTeamPlainPicture(material));
            names.push_back(material);
            continue;
        }
        const Drawing* drawing = DrawingOf(material);
        if (drawing == nullptr)
            throw Error("the office has no drawing for the material \"" + material + "\"");
        pictures.push_back(Draw(*drawing));
        names.push_back(material);
    }
    return TextureImage(pictures, names);
}

}  // namespace content
