#include "kiv/display/clip_methods.h"

#include <array>

#include "kiv/builtins/members.h"
#include "kiv/display/clip_properties.h"
#include "kiv/display/display_list.h"
#include "kiv/pool_data.h"

namespace kiv {

namespace {

KivCIH* Receiver(KivValue* self)
{
    return self->isCIH() ? static_cast<KivCIH*>(self) : nullptr;
}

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
    if (argument->isString())
        return sprite.FrameOfLabel(argument->ToString());
    return argument->ToInteger() - 1;
}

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

KivValue* GetDepth(KivValue* self, int32_t)
{
    KivCIH* clip = Receiver(self);
    if (!clip)
        return KivUndefinedValue();
    KivInteger* depth = KivInteger::Create(clip->Depth() - kScriptDepthBase);
    return depth ? static_cast<KivValue*>(depth) : KivUndefinedValue();
}

KivValue* RemoveMovieClip(KivValue* self, int32_t)
{
    KivCIH* clip = Receiver(self);
    if (clip && clip->getIsDefined() && clip->KivCIHGetCharacterData())
        clip->KivCIHGetCharacterData()->RemoveFromParent(*clip);
    return KivUndefinedValue();
}

/// Copies an init object's members (but its prototype links) onto a new clip.
void CopyInitObject(KivCIH& clip, KivValue* init)
{
    KivNativeHash* hash = init->isUndefined() ? nullptr : init->GetNativeHash();
    if (!hash)
        return;
    for (KivHashItem* item = hash->FirstEntry(); item; item = hash->NextEntry(item)) {
        const QvStringC name = QvStringC::FromBuffer(item->key);
        if (name.EqualNoCase("__proto__") || name.EqualNoCase("prototype"))
            continue;
        clip.Set(name, item->value);
    }
}

KivValue* Placed(KivCIH* clip)
{
    if (!clip)
        return KivUndefinedValue();
    if (KivAnimationPoolData* data = KivPoolData())
        data->ProcessNewClips();
    return clip;
}

KivValue* AttachMovie(KivValue* self, int32_t count)
{
    KivSpriteData* sprite = SpriteOf(self);
    if (!sprite || count < 3)
        return KivUndefinedValue();
    const QvStringC linkage = KivArg(1)->ToString();
    for (const KivImageExport& entry : sprite->Movie().exports) {
        if (!entry.name.EqualNoCase(linkage))
            continue;
        KivCIH* clip =
            sprite->PlaceCharacter(*Receiver(self), entry.character, KivArg(3)->ToInteger() + kScriptDepthBase,
                                   KivArg(2)->ToString(), static_cast<int32_t>(kCihPlacedByScript));
        if (clip && count >= 4)
            CopyInitObject(*clip, KivArg(4));
        if (clip && clip->getVtblIndex() == KivValueType::SpriteInstance && KivPoolData())
            KivPoolData()->AddNewClip(clip);
        return Placed(clip);
    }
    return KivUndefinedValue();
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

KivValue* StartDrag(KivValue* self, int32_t count)
{
    KivCIH* clip = Receiver(self);
    KivAnimationPoolData* data = KivPoolData();
    if (!clip || !data)
        return KivUndefinedValue();
    KivDragState drag;
    drag.target = clip;
    const bool lockCenter = count >= 1 && KivArg(1)->ToInteger() != 0;
    if (!lockCenter) {
        drag.offsetX = static_cast<float>(data->MouseX()) - clip->matrix.tx;
        drag.offsetY = static_cast<float>(data->MouseY()) - clip->matrix.ty;
    }
    if (count >= 2) {
        drag.left = KivArgFloat(2);
        drag.top = count >= 3 ? KivArgFloat(3) : 0;
        drag.right = count >= 4 ? KivArgFloat(4) : 0;
        drag.bottom = count >= 5 ? KivArgFloat(5) : 0;
    }
    data->SetDrag(drag);
    return KivUndefinedValue();
}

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

struct Method {
    std::string_view name;
    KivHostFunction function;
};
constexpr std::array<Method, 13> kMethods{{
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
}};
std::array<KivNativeCache, kMethods.size()> methodCache;

}  // namespace

KivValue* KivClipMethodMember(const QvStringC& name)
{
    for (size_t i = 0; i < kMethods.size(); ++i) {
        if (kMethods[i].name == name.View())
            return KivCachedNative(methodCache[i], kMethods[i].function);
    }
    return nullptr;
}

}  // namespace kiv
