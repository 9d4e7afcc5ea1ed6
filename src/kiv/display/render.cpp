/*
 * Turns sprites' display lists into host draw calls. KivRenderLevels starts at the level roots,
 * KivDrawDisplayList walks one list's children and keeps its open masks, and DrawInstance sets up
 * an instance's transforms around DrawContent, which goes back into KivDrawDisplayList for nested
 * sprites. The running transforms live in one file-wide context, so a push that succeeds must be
 * popped before its function returns, and a refused one must not be. In transform-stack mode the
 * clip stack carries the instances' transforms instead.
 */
#include "kiv/display/render.h"

#include <algorithm>
#include <array>

#include "kiv/display/clip_properties.h"
#include "kiv/display/text_field.h"
#include "kiv/display/transform.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/url.h"
#include "kiv/values/native_hash.h"

namespace kiv {

namespace {

// A push saves the running value in the next free slot and then combines; a pop takes it back. The
// colour and matrix stacks fill and refuse separately, so each push result is kept on its own.
struct DrawContext {
    KivColourTransform colour;
    KivMatrix matrix;
    std::array<KivColourTransform, kDrawStackDepth> colours{};
    std::array<KivMatrix, kDrawStackDepth> matrices{};
    uint32_t colourDepth = 0;
    uint32_t matrixDepth = 0;
    uint32_t refusals = 0;
    uint32_t flags = 0;
};
DrawContext context;

void SendColour()
{
    const KivUserFunctions& host = KivHost();
    if (!host.setColorTransform)
        return;
    const float values[8] = {context.colour.multiply[0], context.colour.multiply[1], context.colour.multiply[2],
                             context.colour.multiply[3], context.colour.add[0],      context.colour.add[1],
                             context.colour.add[2],      context.colour.add[3]};
    host.setColorTransform(values);
}

void SendMatrix()
{
    const KivUserFunctions& host = KivHost();
    if (host.setTransform) {
        const KivMatrix& m = context.matrix;
        host.setTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
    }
}

bool PushColour(const KivColourTransform& colour)
{
    if (context.colourDepth >= kDrawStackDepth) {
        ++context.refusals;
        return false;
    }
    context.colours[context.colourDepth++] = context.colour;
    // Multipliers multiply and offsets simply add, the child's offset unscaled: multiply 0.5 under
    // 0.5 gives 0.25, add 10 under 20 gives 30.
    for (size_t i = 0; i < colour.multiply.size(); ++i) {
        context.colour.multiply[i] *= colour.multiply[i];
        context.colour.add[i] += colour.add[i];
    }
    SendColour();
    return true;
}

void PopColour()
{
    context.colour = context.colours[--context.colourDepth];
}

/// The parent's matrix p with the child's m applied inside it.
KivMatrix Concatenate(const KivMatrix& p, const KivMatrix& m)
{
    // Points map as x' = a*x + c*y + tx and y' = b*x + d*y + ty. Under a parent scaled by 2 and
    // moved by 10, a child at tx 5 lands at 2*5 + 10 = 20; swapping the arguments would give 15.
    return {p.c * m.b + p.a * m.a, p.d * m.b + p.b * m.a,          p.c * m.d + p.a * m.c,
            p.d * m.d + p.b * m.c, p.c * m.ty + p.a * m.tx + p.tx, p.d * m.ty + p.b * m.tx + p.ty};
}

bool PushMatrix(const KivMatrix& matrix)
{
    if (context.matrixDepth >= kDrawStackDepth) {
        ++context.refusals;
        return false;
    }
    context.matrices[context.matrixDepth++] = context.matrix;
    context.matrix = Concatenate(context.matrix, matrix);
    SendMatrix();
    return true;
}

void PopMatrix()
{
    context.matrix = context.matrices[--context.matrixDepth];
    SendMatrix();
}

KivSpriteData* ListOf(KivCIH* instance)
{
    const KivValueType type = instance ? instance->getVtblIndex() : KivValueType::None;
    if (type != KivValueType::SpriteInstance && type != KivValueType::MovieRoot)
        return nullptr;
    return dynamic_cast<KivSpriteData*>(instance->KivCIHGetCharacterData());
}

/// The sprite's "_type", its own or its class's, or null.
KivValue* ExternalType(KivCIH& sprite)
{
    KivValue* at = &sprite;
    const QvStringC name("_type");
    // The link count bounds the walk, so a prototype chain that loops back on itself still ends,
    // with null.
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            return nullptr;
        if (KivValue* value = hash->Lookup(name))
            return value;
        at = hash->Get__Proto__();
    }
    return nullptr;
}

/// A sprite with a "_type" is an object the game draws: its kind, its path and its "_" properties as parameters.
bool DrawExternal(KivCIH& sprite, const KivSpriteData& parent)
{
    KivValue* type = ExternalType(sprite);
    if (!type || !type->getIsDefined())
        return false;
    const KivUserFunctions& host = KivHost();
    // True tells DrawContent that the sprite is dealt with, so without a host callback neither the
    // object nor the sprite's children are drawn.
    if (!host.drawExternal)
        return true;
    KivHostObject movie = parent.Movie().movieData;
    QvStringC path;
    KivGetSlashPath(&sprite, path);
    // Without a filter the parameters are sent; with one, only the answer 1 lets them through and
    // other answers send an empty string.
    const bool filtered = host.externalFilter && host.externalFilter(movie) != 1;
    const QvStringC parameters = filtered ? QvStringC() : KivEncodeClipVariables(&sprite);
    const KivBounds box = KivRootBounds(sprite);
    host.drawExternal(type->ToString().c_str(), path.c_str(), movie, parameters.c_str(), box.xmin, box.ymin, box.xmax,
                      box.ymax);
    return true;
}

/// The host shape of glyph `glyph` of a font character, or null.
KivHostObject GlyphShape(const KivMovieImage& movie, uint32_t font, int32_t glyph)
{
    const auto& characters = movie.characters;
    if (font >= characters.size() || !characters[font] || characters[font]->kind != KivCharacterType::Font)
        return nullptr;
    const std::vector<uint32_t>& glyphs = characters[font]->glyphShapes;
    if (glyph < 0 || static_cast<size_t>(glyph) >= glyphs.size())
        return nullptr;
    const uint32_t shape = glyphs[static_cast<size_t>(glyph)];
    return shape < characters.size() && characters[shape] ? characters[shape]->host : nullptr;
}

/// Static text: each run in its colour, each glyph as its font's shape scaled to the run's height, the pen moving
/// on by the glyph's advance along a line and starting again where a run moves the pen.
void DrawStaticText(const KivImageCharacter& text, const KivMovieImage& movie, KivDrawMode mode)
{
    constexpr float kAdvanceScale = 0.05f;
    const KivUserFunctions& host = KivHost();
    float advance = 0;
    const KivTextRun* previous = nullptr;
    for (const KivTextRun& run : text.runs) {
        // Runs that share a start position continue one line: after glyph advances of 200 and 100
        // the pen stands 15 units on, and the next such run begins there.
        if (!previous || previous->x != run.x || previous->y != run.y)
            advance = 0;
        previous = &run;
        const bool colourPushed = PushColour(run.colour);
        for (const KivGlyph& glyph : run.glyphs) {
            const KivMatrix place{run.height, 0, 0, run.height, run.x + advance, run.y};
            // When the matrix stack is full the glyph is left out, but the pen below still moves,
            // so later glyphs keep their places.
            if (PushMatrix(place)) {
                KivHostObject shape = GlyphShape(movie, run.font, glyph.index);
                if (shape && host.drawShape)
                    host.drawShape(shape, static_cast<int32_t>(mode));
                PopMatrix();
            }
            advance += static_cast<float>(glyph.advance) * kAdvanceScale;
        }
        if (colourPushed)
            PopColour();
    }
}

void DrawContent(KivCIH& instance, const KivSpriteData& parent, KivDrawMode mode)
{
    const KivUserFunctions& host = KivHost();
    switch (instance.getVtblIndex()) {
    case KivValueType::SpriteInstance:
    case KivValueType::MovieRoot:
        if (!DrawExternal(instance, parent))
            KivDrawDisplayList(instance, mode);
        break;
    case KivValueType::ShapeInstance:
        if (const KivImageCharacter* shape = parent.DefinitionOf(&instance); shape && host.drawShape)
            host.drawShape(shape->host, static_cast<int32_t>(mode));
        break;
    case KivValueType::StaticTextInstance:
        if (const KivImageCharacter* text = parent.DefinitionOf(&instance))
            DrawStaticText(*text, parent.MovieOf(&instance), mode);
        break;
    case KivValueType::EditTextInstance:
        if (const KivTextFieldData* field = KivTextFieldOf(&instance); field && field->Layout() && host.drawTextLayout)
            host.drawTextLayout(field->Layout(), static_cast<int32_t>(mode));
        break;
    default:
        break;
    }
}

/// The parent entry's matrix and colour combined with the instance's, as a new transform-stack entry.
bool PushStackEntry(const KivCIH& instance)
{
    // An empty clip stack returns false without counting, while a failed push counts as a refusal.
    // In both cases DrawInstance still draws and skips the pop.
    const KivMath::ClipTransform_t* top = KivMath::ClipStackGetTop();
    if (!top)
        return false;
    const KivMath::ClipTransform_t parent = *top;
    KivMath::ClipTransform_t* entry = KivMath::ClipStackPush();
    if (!entry) {
        ++context.refusals;
        return false;
    }
    KivMath::Mat44_t local;
    KivMath::MatConvert(local, instance.matrix);
    entry->matrix = parent.matrix;
    KivMath::MatMul2d(entry->matrix, parent.matrix, local);
    for (size_t i = 0; i < entry->multiply.size(); ++i) {
        entry->multiply[i] = parent.multiply[i] * instance.colour.multiply[i];
        entry->add[i] = parent.add[i] + instance.colour.add[i];
    }
    return true;
}

void DrawInstance(KivCIH& instance, const KivSpriteData& parent, KivDrawMode mode)
{
    // The layout has to be current before the matrix is pushed, because a centre or right
    // auto-sizing field moves its X when its width changes. Hidden fields are laid out too.
    if (KivTextFieldData* field = KivTextFieldOf(&instance))
        field->Relayout(instance);
    if ((context.flags & kiv_render::kTransformStackMode) != 0) {
        const bool pushed = PushStackEntry(instance);
        if (instance.visible)
            DrawContent(instance, parent, mode);
        if (pushed)
            (void)KivMath::ClipStackPop();
        return;
    }
    const bool colourPushed = PushColour(instance.colour);
    const bool matrixPushed = PushMatrix(instance.matrix);
    if (instance.visible)
        DrawContent(instance, parent, mode);
    if (matrixPushed)
        PopMatrix();
    if (colourPushed)
        PopColour();
}

struct OpenMask {
    KivCIH* instance;
    int32_t clipDepth;
};

}  // namespace

void KivDrawDisplayList(KivCIH& sprite, KivDrawMode mode)
{
    KivSpriteData* list = ListOf(&sprite);
    if (!list)
        return;
    // Open masks, largest clip depth first, so that the ones to close sit at the end.
    std::array<OpenMask, kMaxOpenMasks> open{};
    uint32_t openCount = 0;
    // Masks are closed by comparing depths as the walk goes, so this relies on the children coming
    // in rising depth.
    for (KivCIH* child : list->Children()) {
        if (!child->getIsDefined() || child->getVtblIndex() == KivValueType::WaitingRoot)
            continue;
        const int32_t clipDepth = list->ClipDepthOf(child);
        const int32_t depth = child->Depth();
        if (clipDepth == kNoClipDepth) {
            // A mask covers siblings up to and including its clip depth: with clip depth 10, the
            // child at depth 10 is still masked and one at 11 closes the mask first.
            while (openCount > 0 && open[openCount - 1].clipDepth < depth) {
                --openCount;
                DrawInstance(*open[openCount].instance, *list, KivDrawMode::EndMask);
            }
            DrawInstance(*child, *list, mode);
            continue;
        }
        // A mask beyond the limit is not drawn at all, and the siblings it would cover are drawn
        // without it.
        if (openCount == kMaxOpenMasks) {
            ++context.refusals;
            continue;
        }
        // With 20 and 10 open, a new 15 moves 10 up one slot and takes its place, giving 20, 15,
        // 10. An equal depth goes after the older one and so closes before it.
        uint32_t at = openCount;
        while (at > 0 && open[at - 1].clipDepth < clipDepth) {
            open[at] = open[at - 1];
            --at;
        }
        open[at] = {child, clipDepth};
        ++openCount;
        DrawInstance(*child, *list, KivDrawMode::BeginMask);
    }
    // Masks whose range reaches past the last child are closed here, so each BeginMask gets its
    // EndMask.
    while (openCount > 0) {
        --openCount;
        DrawInstance(*open[openCount].instance, *list, KivDrawMode::EndMask);
    }
}

void KivRenderLevels()
{
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        if (KivCIH* root = KivFindLevelRoot(level))
            KivDrawDisplayList(*root);
    }
}

// Counts refused colour, matrix and transform-stack pushes as well as masks over kMaxOpenMasks,
// and starts again from zero at KivResetDrawContext.
uint32_t KivDrawRefusals()
{
    return context.refusals;
}

// The flag word is a setting and not drawing state, so it is carried across the reset; the refusal
// count is not.
void KivResetDrawContext()
{
    const uint32_t flags = context.flags;
    context = DrawContext{};
    context.flags = flags;
}

void KivSetRenderFlags(uint32_t flags)
{
    context.flags = flags;
}

uint32_t KivRenderFlags()
{
    return context.flags;
}

}  // namespace kiv
