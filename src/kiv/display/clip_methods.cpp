/*
 * Turns movie clip method calls from scripts into work on the display list, the interpreter and
 * the host. KivClipMethodMember finds a name in a fixed table and hands out a cached native
 * function, which is later entered with the clip as self and reads its arguments through KivArg,
 * counted from 1. Receiver and SpriteOf decide what self is, and a method that cannot use it
 * generally answers undefined. Script depths are shifted by kScriptDepthBase on the way in and
 * shifted back by GetDepth.
 */
#include "kiv/display/clip_methods.h"

#include <algorithm>
#include <array>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/members.h"
#include "kiv/display/clip_properties.h"
#include "kiv/display/display_list.h"
#include "kiv/display/text_field.h"
#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

KivCIH* Receiver(KivValue* self)
{
    return self->isCIH() ? static_cast<KivCIH*>(self) : nullptr;
}

// Gives the timeline data of a sprite or movie root, and null for other kinds or when the data is
// missing or of another class. A non-null result also proves that Receiver(self) is non-null,
// which is why callers dereference Receiver without a second test.
KivSpriteData* SpriteOf(KivValue* self)
{
    KivCIH* clip = Receiver(self);
    const KivValueType type = clip ? clip->getVtblIndex() : KivValueType::None;
    if (type != KivValueType::SpriteInstance && type != KivValueType::MovieRoot)
        return nullptr;
    return dynamic_cast<KivSpriteData*>(clip->KivCIHGetCharacterData());
}

/// A frame argument: a label's frame, or a 1-based number; -1 for none.
int32_t FrameArgument(const KivSpriteData& sprite)
{
    KivValue* argument = KivArg(1);
    // A string is tried as a label only, so "5" looks for a label of that name and not for the
    // fifth frame. The number 5 gives index 4, and 0 gives -1.
    if (argument->isString())
        return sprite.FrameOfLabel(argument->ToString());
    return argument->ToInteger() - 1;
}

// Shared body of gotoAndPlay and gotoAndStop, which differ only in the play flag. A negative
// frame, such as a number below 1 gives, leaves the clip where it is.
KivValue* Goto(KivValue* self, int32_t count, bool play)
{
    KivSpriteData* sprite = SpriteOf(self);
    if (!sprite || count < 1)
        return KivUndefinedValue();
    const int32_t frame = FrameArgument(*sprite);
    if (frame >= 0)
        sprite->GotoFrame(*Receiver(self), frame, play);
    return KivUndefinedValue();
}

KivValue* GotoAndPlay(KivValue* self, int32_t count)
{
    return Goto(self, count, true);
}

KivValue* GotoAndStop(KivValue* self, int32_t count)
{
    return Goto(self, count, false);
}

KivValue* Step(KivValue* self, int32_t by)
{
    if (KivSpriteData* sprite = SpriteOf(self))
        sprite->GotoFrame(*Receiver(self), sprite->CurrentFrame() + by, false);
    return KivUndefinedValue();
}

KivValue* NextFrame(KivValue* self, int32_t)
{
    return Step(self, 1);
}

KivValue* PrevFrame(KivValue* self, int32_t)
{
    return Step(self, -1);
}

KivValue* Play(KivValue* self, int32_t)
{
    if (KivSpriteData* sprite = SpriteOf(self))
        sprite->SetPlaying(true);
    return KivUndefinedValue();
}

KivValue* Stop(KivValue* self, int32_t)
{
    if (KivSpriteData* sprite = SpriteOf(self))
        sprite->SetPlaying(false);
    return KivUndefinedValue();
}

// Undoes the shift that the creating methods add, so a clip attached at script depth 3 answers 3.
// An internal depth below kScriptDepthBase comes out negative.
KivValue* GetDepth(KivValue* self, int32_t)
{
    KivCIH* clip = Receiver(self);
    if (!clip)
        return KivUndefinedValue();
    KivInteger* depth = KivInteger::Create(clip->Depth() - kScriptDepthBase);
    return depth ? static_cast<KivValue*>(depth) : KivUndefinedValue();
}

// Also serves removeTextField. The instance data's own RemoveFromParent does the work, so an
// instance without data, or one no longer defined, is left alone.
KivValue* RemoveMovieClip(KivValue* self, int32_t)
{
    KivCIH* clip = Receiver(self);
    if (clip && clip->getIsDefined() && clip->KivCIHGetCharacterData())
        clip->KivCIHGetCharacterData()->RemoveFromParent(*clip);
    return KivUndefinedValue();
}

// Last step of attachMovie: processes the queue of new clips before the script gets its result, so
// the clip just queued does not wait for a later pass.
KivValue* Placed(KivCIH* clip)
{
    if (!clip)
        return KivUndefinedValue();
    if (KivAnimationPoolData* data = KivPoolData())
        data->ProcessNewClips();
    return clip;
}

/// The definition a linkage name gives a clip: an export of the clip's own movie, then one of that movie's
/// imports, then an export of the movie of a clip above it; no source when none has the name.
KivImportLink FindLinkage(KivCIH& clip, const KivSpriteData& sprite, const QvStringC& linkage)
{
    const KivMovieImage& own = sprite.Movie();
    for (const KivImageExport& entry : own.exports) {
        if (entry.name.EqualNoCase(linkage))
            return own.Resolve(entry.character);
    }
    for (const KivImageImport& entry : own.imports) {
        if (entry.symbol.EqualNoCase(linkage))
            return own.Resolve(entry.character);
    }
    for (KivCIH* above = clip.Parent(); above; above = above->Parent()) {
        const KivSpriteData* data = SpriteOf(above);
        // Ancestors from the same movie are passed over because its exports were searched above,
        // and so are ancestors without sprite data. The nearest ancestor with a match wins, and
        // only its exports count, not its imports.
        if (!data || &data->Movie() == &own)
            continue;
        for (const KivImageExport& entry : data->Movie().exports) {
            if (entry.name.EqualNoCase(linkage))
                return data->Movie().Resolve(entry.character);
        }
    }
    return {};
}

KivValue* AttachMovie(KivValue* self, int32_t count)
{
    KivSpriteData* sprite = SpriteOf(self);
    if (!sprite || count < 3)
        return KivUndefinedValue();
    KivCIH& receiver = *Receiver(self);
    const KivImportLink from = FindLinkage(receiver, *sprite, KivArg(1)->ToString());
    if (!from.source)
        return KivUndefinedValue();
    KivCIH* clip = sprite->PlaceLinked(receiver, from, KivArg(3)->ToInteger() + kScriptDepthBase, KivArg(2)->ToString(),
                                       static_cast<int32_t>(kCihPlacedByScript));
    // The order matters from here on: the initial members go in before the registered class is
    // applied, and the clip is queued only after both, because Placed processes the queue at once.
    if (clip && count >= 4)
        KivCopyInitObject(*clip, KivArg(4));
    if (clip)
        sprite->ApplyRegisteredClass(receiver, *clip);
    if (clip && clip->getVtblIndex() == KivValueType::SpriteInstance && KivPoolData())
        KivPoolData()->AddNewClip(clip);
    return Placed(clip);
}

KivValue* CreateEmptyMovieClip(KivValue* self, int32_t count)
{
    KivSpriteData* sprite = SpriteOf(self);
    if (!sprite || count != 2)
        return KivUndefinedValue();
    KivCIH* clip =
        sprite->PlaceCharacter(*Receiver(self), kEmptySpriteCharacter, KivArg(2)->ToInteger() + kScriptDepthBase,
                               KivArg(1)->ToString(), static_cast<int32_t>(kCihPlacedByScript));
    return clip ? static_cast<KivValue*>(clip) : KivUndefinedValue();
}

/// The first font character of a movie, or -1.
int32_t FirstFont(const KivMovieImage& movie)
{
    for (size_t i = 0; i < movie.characters.size(); ++i) {
        if (movie.characters[i] && movie.characters[i]->kind == KivCharacterType::Font)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Arguments are name, depth, x, y, width and height, and another count does nothing. Width and
// height go into a fresh definition that is handed to the list; x and y are written to the placed
// instance afterwards. The script gets undefined even on success, so it has to reach the field by
// name.
KivValue* CreateTextField(KivValue* self, int32_t count)
{
    constexpr int32_t kArguments = 6;
    constexpr float kNewFieldFontSize = 12;
    KivSpriteData* sprite = SpriteOf(self);
    if (!sprite || count != kArguments)
        return KivUndefinedValue();
    auto definition = std::make_unique<KivEditTextDefinition>();
    definition->xmax = KivArgFloat(5);
    definition->ymax = KivArgFloat(6);
    definition->size = kNewFieldFontSize;
    definition->font = FirstFont(sprite->Movie());
    const QvStringC name = KivArg(1)->ToString();
    const int32_t depth = KivArg(2)->ToInteger() + kScriptDepthBase;
    const float x = KivArgFloat(3);
    const float y = KivArgFloat(4);
    KivCIH* field = sprite->PlaceTextField(*Receiver(self), std::move(definition), depth, name);
    if (!field)
        return KivUndefinedValue();
    // Keep writes the position without setting placementOverridden, unlike a script's own write of
    // _x or _y.
    KivSetProperty(*field, static_cast<int32_t>(KivProperty::X), x, KivPlacementMark::Keep);
    KivSetProperty(*field, static_cast<int32_t>(KivProperty::Y), y, KivPlacementMark::Keep);
    if (KivParameters().textFieldsListenToMouse != 0)
        KivTextFieldJoinMouseLists(*field);
    return KivUndefinedValue();
}

KivValue* StartDrag(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    KivAnimationPoolData* data = KivPoolData();
    if (!clip || !data)
        return KivUndefinedValue();
    KivDragState drag;
    drag.target = clip;
    const bool lockCenter = count >= 1 && KivArg(1)->ToInteger() != 0;
    // Without the lock, the distance from the clip's origin to the pointer is recorded: a pointer
    // at x 120 and a clip at tx 100 give an offset of 20. With the lock the offsets keep the
    // defaults of KivDragState.
    if (!lockCenter) {
        drag.offsetX = static_cast<float>(data->MouseX()) - clip->matrix.tx;
        drag.offsetY = static_cast<float>(data->MouseY()) - clip->matrix.ty;
    }
    // A single limit sets all four, with 0 for those not given: startDrag(false, 10) ends with
    // left 10 and top, right and bottom 0.
    if (count >= 2) {
        drag.left = KivArgFloat(2);
        drag.top = count >= 3 ? KivArgFloat(3) : 0;
        drag.right = count >= 4 ? KivArgFloat(4) : 0;
        drag.bottom = count >= 5 ? KivArgFloat(5) : 0;
    }
    data->SetDrag(drag);
    return KivUndefinedValue();
}

// Changes the point object in place and answers undefined. The matrix includes the clip's own, so
// x 10 in an unrotated clip with scale 2 and tx 100 becomes 120.
KivValue* LocalToGlobal(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    KivValue* point = KivArg(1);
    if (!clip || count < 1 || !point->isObject())
        return KivUndefinedValue();
    KivValue* x = point->GetNativeHash()->Lookup(QvStringC("x"));
    KivValue* y = point->GetNativeHash()->Lookup(QvStringC("y"));
    // A point lacking either member, or holding something other than numbers there, is left as it is.
    if (!x || !y || !x->isNumber() || !y->isNumber())
        return KivUndefinedValue();
    const auto px = static_cast<float>(x->ToNumber());
    const auto py = static_cast<float>(y->ToNumber());
    const KivMatrix m = KivMatrixToRoot(*clip);
    point->GetNativeHash()->Set(QvStringC("x"), KivFloat::Create(m.a * px + m.c * py + m.tx));
    point->GetNativeHash()->Set(QvStringC("y"), KivFloat::Create(m.b * px + m.d * py + m.ty));
    return KivUndefinedValue();
}

/// A defined character instance argument, or null.
KivCIH* ClipArgument(int32_t k)
{
    KivValue* argument = KivArg(k);
    return argument->isCIH() && argument->getIsDefined() ? static_cast<KivCIH*>(argument) : nullptr;
}

// Depths belong to the parent's display list, so depth and mask changes go through the parent's
// sprite data. An instance without a parent gives null, and the callers then do nothing.
KivSpriteData* ParentList(const KivCIH& clip)
{
    return clip.Parent() ? SpriteOf(clip.Parent()) : nullptr;
}

// A clip argument is tried first; one that is not a sibling does nothing and does not fall through
// to the number case.
KivValue* SwapDepths(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    KivSpriteData* list = clip ? ParentList(*clip) : nullptr;
    if (!list || count != 1)
        return KivUndefinedValue();
    if (KivCIH* other = ClipArgument(1)) {
        // Only a sibling shares the depths of this list.
        if (other->Parent() == clip->Parent())
            list->MoveToDepth(*clip, other->Depth());
    } else if (KivArg(1)->isNumber()) {
        // A script number needs the base added, while the Depth() of a sibling above is an
        // internal depth already.
        list->MoveToDepth(*clip, KivArg(1)->ToInteger() + kScriptDepthBase);
    }
    return KivUndefinedValue();
}

KivValue* SetMask(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    KivSpriteData* list = clip ? ParentList(*clip) : nullptr;
    if (!list || count != 1)
        return KivUndefinedValue();
    if (KivArg(1)->isUndefined()) {
        list->SetClipDepth(clip, kNoClipDepth);
        return KivUndefinedValue();
    }
    KivCIH* mask = ClipArgument(1);
    if (!mask || mask->Parent() != clip->Parent() || mask == clip)
        return KivUndefinedValue();
    // The mask's depth is read before the move changes it. With the clip at 5 and the mask at 9,
    // the mask is sent to 5 and the clip gets clip depth 10.
    const int32_t maskDepth = mask->Depth();
    list->MoveToDepth(*mask, clip->Depth());
    list->SetClipDepth(clip, maskDepth + 1);
    return KivUndefinedValue();
}

void SetFloat(KivObject& object, const char* name, float value)
{
    KivFloat* number = KivFloat::Create(value);
    object.Set(QvStringC(name), number ? static_cast<KivValue*>(number) : KivUndefinedValue());
}

KivValue* GetBounds(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    if (!clip || count > 1)
        return KivUndefinedValue();
    const KivCIH* space = count == 1 ? ClipArgument(1) : clip;
    if (!space)
        return KivUndefinedValue();
    const KivBounds bounds = KivInstanceBounds(*clip);
    auto* object = new KivObject();
    if (!object)
        return KivUndefinedValue();
    object->GetNativeHash()->Set__Proto__(KivObjectPrototype());
    // The bounds are in the space of the clip's parent, and the translation of the reference clip
    // is taken off: xmin 130 with a reference at tx 100 gives xMin 30.
    SetFloat(*object, "xMin", bounds.xmin - space->matrix.tx);
    SetFloat(*object, "xMax", bounds.xmax - space->matrix.tx);
    SetFloat(*object, "yMin", bounds.ymin - space->matrix.ty);
    SetFloat(*object, "yMax", bounds.ymax - space->matrix.ty);
    return object;
}

KivValue* Answer(int32_t value)
{
    KivInteger* result = KivInteger::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

// Touching edges count as an overlap: 0 to 10 and 10 to 20 meet at 10.
bool Overlap(const KivBounds& a, const KivBounds& b)
{
    return !a.Empty() && !b.Empty() && a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The arguments pick the test: one compares bounding boxes with another clip, two test a point
// against the box, and a non-zero third hands the point and the clip's path to the host.
KivValue* HitTest(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    if (!clip || count < 1)
        return KivUndefinedValue();
    if (count == 1) {
        KivCIH* other = ClipArgument(1);
        if (!other)
            return KivUndefinedValue();
        return Answer(Overlap(KivInstanceBounds(*clip), KivInstanceBounds(*other)) ? 1 : 0);
    }
    const float x = KivArgFloat(1);
    const float y = KivArgFloat(2);
    if (count >= 3 && KivArg(3)->ToInteger() != 0) {
        const KivUserFunctions& host = KivHost();
        if (!host.hitTestShape)
            return Answer(0);
        QvStringC path;
        KivGetSlashPath(clip, path);
        return Answer(host.hitTestShape(x, y, path.c_str()));
    }
    const KivBounds bounds = KivInstanceBounds(*clip);
    if (bounds.Empty())
        return Answer(0);
    // The bounds already include the clip's own matrix, so only the parent's way to the root is
    // added; starting from the clip would apply its matrix twice.
    const KivMatrix m = clip->Parent() ? KivMatrixToRoot(*clip->Parent()) : KivMatrix{};
    const float x0 = m.a * bounds.xmin + m.c * bounds.ymin + m.tx;
    const float y0 = m.b * bounds.xmin + m.d * bounds.ymin + m.ty;
    const float x1 = m.a * bounds.xmax + m.c * bounds.ymax + m.tx;
    const float y1 = m.b * bounds.xmax + m.d * bounds.ymax + m.ty;
    // A negative scale on the way to the root can swap the two corners, so min and max put them in
    // order first. Points on the edge count as inside.
    const bool inside =
        x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) && y <= std::max(y0, y1);
    return Answer(inside ? 1 : 0);
}

/// The host's byte counts of a loaded movie, through the movie's own root.
KivValue* BytesOf(KivValue* self, double (*query)(const char*, int32_t))
{
    KivCIH* clip = Receiver(self);
    // Stays 0 for an instance that is not a movie root, a root without a movie entry and a host
    // without the query.
    double bytes = 0;
    KivInstanceData* data =
        clip && clip->getVtblIndex() == KivValueType::MovieRoot ? clip->KivCIHGetCharacterData() : nullptr;
    // The host knows a movie by the name it was loaded under.
    if (KivMovieEntry* entry = data ? data->MovieEntry() : nullptr; entry && query)
        bytes = query(entry->FileName().c_str(), 0);
    KivFloat* result = KivFloat::Create(static_cast<float>(bytes));
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* GetBytesLoaded(KivValue* self, int32_t)
{
    return BytesOf(self, KivHost().getBytesLoaded);
}

KivValue* GetBytesTotal(KivValue* self, int32_t)
{
    return BytesOf(self, KivHost().getBytesTotal);
}

KivValue* DuplicateMovieClip(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    if (!clip || count < 2)
        return KivUndefinedValue();
    return KivInterpreter().DuplicateClip(clip, nullptr, clip, KivArg(1), KivArg(2)->ToInteger() + kScriptDepthBase,
                                          count >= 3 ? KivArg(3) : nullptr);
}

constexpr std::string_view kMovieSuffix = ".kvm";

/// A load of a movie name (empty to unload) into the receiver's place.
void LoadInto(KivCIH& clip, const QvStringC& name)
{
    QvStringC target;
    KivGetTargetPath(&clip, target, true);
    KivLoadMovie(name.c_str(), target.c_str());
}

// Only names that end in the movie suffix, in upper or lower case, are loaded, and the suffix is
// cut off first: "menu.KVM" loads "menu". An empty name unloads, and "menu.txt" does nothing.
KivValue* LoadMovie(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    if (!clip || count < 1)
        return KivUndefinedValue();
    const QvStringC url = KivArg(1)->ToString();
    const auto suffix = static_cast<int32_t>(kMovieSuffix.size());
    if (url.GetLength() == 0)
        LoadInto(*clip, url);
    else if (url.GetLength() >= kMovieSuffix.size() &&
             QvStringC(url.Right(suffix)).EqualNoCase(QvStringC(kMovieSuffix)))
        LoadInto(*clip, QvStringC(url.Left(static_cast<int32_t>(url.GetLength()) - suffix)));
    return KivUndefinedValue();
}

KivValue* UnloadMovie(KivValue* self, int32_t)
{
    if (KivCIH* clip = Receiver(self))
        LoadInto(*clip, QvStringC());
    return KivUndefinedValue();
}

KivValue* LoadVariables(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    if (clip && count >= 1)
        KivInterpreter().LoadVariablesInto(clip, nullptr, KivArg(1)->ToString().c_str());
    return KivUndefinedValue();
}

struct Method {
    std::string_view name;
    KivHostFunction function;
};
// The count must match the rows. With too few rows the array still compiles, and the spare entries
// hold a null function that a lookup could hand out.
constexpr std::array<Method, 27> kMethods{{
    {"attachMovie", AttachMovie},
    {"gotoAndPlay", GotoAndPlay},
    {"gotoAndStop", GotoAndStop},
    {"play", Play},
    {"prevFrame", PrevFrame},
    {"removeMovieClip", RemoveMovieClip},
    {"stop", Stop},
    {"nextFrame", NextFrame},
    {"getDepth", GetDepth},
    {"createEmptyMovieClip", CreateEmptyMovieClip},
    {"removeTextField", RemoveMovieClip},
    {"startDrag", StartDrag},
    {"localToGlobal", LocalToGlobal},
    {"swapDepths", SwapDepths},
    {"setMask", SetMask},
    {"getBounds", GetBounds},
    {"hitTest", HitTest},
    {"getBytesLoaded", GetBytesLoaded},
    {"getBytesTotal", GetBytesTotal},
    {"duplicateMovieClip", DuplicateMovieClip},
    {"loadMovie", LoadMovie},
    {"unloadMovie", UnloadMovie},
    {"loadVariables", LoadVariables},
    {"createTextField", CreateTextField},
    {"setTextFormat", KivSetTextFormat},
    {"getTextFormat", KivGetTextFormat},
    {"getNewTextFormat", KivGetNewTextFormat},
}};
// One cache slot for each row, at the same index as in kMethods, so that a method name keeps its
// own function value.
std::array<KivNativeCache, kMethods.size()> methodCache;

}  // namespace

// Compares with exact case, so "Play" is not found although "play" is.
KivValue* KivClipMethodMember(const QvStringC& name)
{
    for (size_t i = 0; i < kMethods.size(); ++i) {
        if (kMethods[i].name == name.View())
            return KivCachedNative(methodCache[i], kMethods[i].function);
    }
    return nullptr;
}

}  // namespace kiv
