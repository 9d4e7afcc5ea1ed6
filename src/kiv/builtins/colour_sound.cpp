/*
 * Lets scripts tint a clip and play a sound that its movie exports. The two GetMember functions
 * turn a name into a cached native; the colour natives and the sound's attach and start then check
 * the receiver before touching anything, and a call that does not fit is answered with undefined.
 * Colour calls work directly on the target clip, so no copy of the transform is kept in the Color.
 * A sound must be attached before start has any effect. Both object types hold a counted reference
 * on a clip from construction until ReleaseReferences, and mark it as a child.
 */
#include "kiv/builtins/colour_sound.h"

#include <array>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/members.h"
#include "kiv/display/clip_properties.h"
#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"

namespace kiv {

namespace {

// Scripts use percentages for multipliers and a 0 to 255 scale for offsets, while the slots hold
// fractions: a multiplier of 50 is stored as 0.5, and an offset of 255 as about 1.0.
constexpr float kPercent = 0.01f;
constexpr float kHundred = 100;
constexpr float kColourScale = 255;
constexpr float kInverseColourScale = 0.003921569f;
constexpr uint32_t kByte = 0xFF;
constexpr uint32_t kRedShift = 16;
constexpr uint32_t kGreenShift = 8;
constexpr uint32_t kSoundCharacter = 6;
constexpr uint32_t kPlayFlags = 0;

/// Colour-transform slots: alpha, red, green, blue.
constexpr size_t kAlpha = 0;
constexpr size_t kRed = 1;
constexpr size_t kGreen = 2;
constexpr size_t kBlue = 3;

/// The members of getTransform and setTransform: name, slot, and whether it is a multiplier.
struct TransformMember {
    const char* name;
    size_t slot;
    bool multiplier;
};
constexpr std::array<TransformMember, 8> kTransformMembers{{
    {"ra", kRed, true},
    {"rb", kRed, false},
    {"ga", kGreen, true},
    {"gb", kGreen, false},
    {"ba", kBlue, true},
    {"bb", kBlue, false},
    {"aa", kAlpha, true},
    {"ab", kAlpha, false},
}};

void MarkOne(KivValue* value)
{
    KivMark(value);
}

// Common guard of the colour methods. It gives null for a receiver that is not a Color, for a
// Color made without a target, and for a target that is no longer defined, so a Color may outlive
// the use of its clip.
KivCIH* ColourTarget(KivValue* self)
{
    if (!self->isScriptColour())
        return nullptr;
    KivCIH* target = static_cast<KivScriptColour*>(self)->Target();
    return target && target->getIsDefined() ? target : nullptr;
}

// Falls back to undefined when no integer value could be created, so callers need not test for
// null.
KivValue* Integer(int32_t value)
{
    KivInteger* result = KivInteger::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

// Splits the packed number into three byte offsets: 0xFF8000 gives red 255, green 128 and blue 0.
// Bits above the low 24 are ignored.
KivValue* SetRgb(KivValue* self, int32_t count)
{
    KivCIH* target = ColourTarget(self);
    if (!target || count < 1)
        return KivUndefinedValue();
    const auto rgb = static_cast<uint32_t>(KivArg(1)->ToInteger());
    KivSetProperty(*target, static_cast<int32_t>(KivProperty::AddRed), static_cast<float>((rgb >> kRedShift) & kByte),
                   KivPlacementMark::Keep);
    KivSetProperty(*target, static_cast<int32_t>(KivProperty::AddGreen),
                   static_cast<float>((rgb >> kGreenShift) & kByte), KivPlacementMark::Keep);
    KivSetProperty(*target, static_cast<int32_t>(KivProperty::AddBlue), static_cast<float>(rgb & kByte),
                   KivPlacementMark::Keep);
    // With the multipliers at zero the clip's own colours drop out and only the offsets set above
    // remain, giving a flat tint. The alpha slots are left alone, so transparency is kept.
    target->colour.multiply[kRed] = 0;
    target->colour.multiply[kGreen] = 0;
    target->colour.multiply[kBlue] = 0;
    target->placementOverridden = true;
    return KivUndefinedValue();
}

// Packs the additive parts only and ignores the multipliers. Offsets of 255, 128 and 0 give
// 0xFF8000, which is 16744448, the reverse of the split in SetRgb.
KivValue* GetRgb(KivValue* self, int32_t)
{
    KivCIH* target = ColourTarget(self);
    if (!target)
        return KivUndefinedValue();
    auto component = [&](KivProperty property) {
        return static_cast<uint32_t>(KivTruncate(KivGetProperty(*target, static_cast<int32_t>(property))));
    };
    const uint32_t rgb = component(KivProperty::AddRed) << kRedShift | component(KivProperty::AddGreen) << kGreenShift |
                         component(KivProperty::AddBlue);
    return Integer(static_cast<int32_t>(rgb));
}

// Any argument at all makes this answer undefined. Otherwise the result is a fresh object holding
// all eight members, so changing it does not alter the clip until it is passed to setTransform.
KivValue* GetTransform(KivValue* self, int32_t count)
{
    KivCIH* target = ColourTarget(self);
    if (!target || count != 0)
        return KivUndefinedValue();
    auto* result = new KivObject();
    if (!result)
        return KivUndefinedValue();
    for (const TransformMember& member : kTransformMembers) {
        // Reverses the scaling of SetTransform: a multiplier of 0.5 becomes 50 and an offset of
        // 1.0 becomes 255.
        const float value = member.multiplier ? target->colour.multiply[member.slot] * kHundred
                                              : target->colour.add[member.slot] * kColourScale;
        result->Set(QvStringC(member.name), Integer(KivTruncate(value)));
    }
    return result;
}

KivValue* SetTransform(KivValue* self, int32_t count)
{
    KivCIH* target = ColourTarget(self);
    KivValue* source = KivArg(1);
    if (!target || count < 1 || !source->isObject())
        return KivUndefinedValue();
    for (const TransformMember& member : kTransformMembers) {
        KivValue* value = source->GetNativeHash()->Lookup(QvStringC(member.name));
        // A member the source object lacks leaves its slot as it was, so an object with only ra
        // changes the red multiplier and nothing else.
        if (!value)
            continue;
        // The value becomes an integer before scaling and is not clamped: 200 for a multiplier is
        // stored as 2.0.
        const auto amount = static_cast<float>(value->ToInteger());
        if (member.multiplier)
            target->colour.multiply[member.slot] = amount * kPercent;
        else
            target->colour.add[member.slot] = amount * kInverseColourScale;
    }
    return KivUndefinedValue();
}

KivSoundObject* AsSound(KivValue* self)
{
    return self->isSound() ? static_cast<KivSoundObject*>(self) : nullptr;
}

// Follows root, character data and movie entry, giving null as soon as one link is missing.
const KivMovieDefinition* MovieOf(const KivCIH* root)
{
    const KivInstanceData* data = root ? root->KivCIHGetCharacterData() : nullptr;
    const KivMovieEntry* entry = data ? data->MovieEntry() : nullptr;
    return entry ? entry->Movie() : nullptr;
}

// Looks the name up in the exports of the sound's movie, ignoring case. When nothing suitable is
// found, an earlier attachment stays in place.
KivValue* AttachSound(KivValue* self, int32_t count)
{
    KivSoundObject* sound = AsSound(self);
    const KivMovieDefinition* movie = sound ? MovieOf(sound->MovieRoot()) : nullptr;
    if (!movie || count < 1)
        return KivUndefinedValue();
    const QvStringC name = KivArg(1)->ToString();
    for (const KivExport& entry : movie->exports) {
        if (!entry.name.EqualNoCase(name))
            continue;
        // The sign of the id is dropped, so -5 and 5 both select character 5. Widening to 64 bits
        // first keeps the negation defined for the smallest 32-bit id.
        const auto index = static_cast<size_t>(entry.id < 0 ? -static_cast<int64_t>(entry.id) : entry.id);
        const KivCharacter* character = index < movie->characters.size() ? movie->characters[index] : nullptr;
        // The export's own spelling of the name is kept, not the one the script passed.
        if (character && character->kind == kSoundCharacter)
            sound->Attach(character->hostImage, entry.name);
        // Only the first export with a matching name counts, even if its character is absent or is
        // not a sound.
        break;
    }
    return KivUndefinedValue();
}

// A non-empty attached name is the sign that a sound is present. The host's playSound hook is
// optional, and without it the call does nothing.
KivValue* StartSound(KivValue* self, int32_t)
{
    KivSoundObject* sound = AsSound(self);
    if (sound && sound->AttachedName().GetLength() != 0 && KivHost().playSound)
        KivHost().playSound(sound->Sound(), kPlayFlags);
    return KivUndefinedValue();
}

KivValue* StopSound(KivValue*, int32_t)
{
    return KivUndefinedValue();
}

struct ColourMember {
    const char* name;
    KivHostFunction function;
};
// The position here also selects the entry in colourCache, so both arrays must keep the same
// length.
constexpr std::array<ColourMember, 4> kColourMembers{{
    {"setRGB", SetRgb},
    {"getRGB", GetRgb},
    {"getTransform", GetTransform},
    {"setTransform", SetTransform},
}};
std::array<KivNativeCache, 4> colourCache;

// Ids start at 1 and run in the order of kSoundNatives, since the lookup uses id - 1 as the slot.
constexpr std::array<KivMemberName, 3> kSoundNames{{{"attachSound", 1}, {"start", 2}, {"stop", 3}}};
constexpr KivMemberTable kSoundTable{kSoundNames, 4, 11};
constexpr std::array<KivHostFunction, 3> kSoundNatives{AttachSound, StartSound, StopSound};
std::array<KivNativeCache, 3> soundCache;

// Movie roots are accepted besides sprites and text fields. KivNewScriptColour casts whatever
// passes to KivCIH, so a kind added here must be of that class.
bool IsColourTargetKind(KivValueType type)
{
    return type == KivValueType::SpriteInstance || type == KivValueType::MovieRoot ||
           type == KivValueType::EditTextInstance;
}

}  // namespace

KivScriptColour::KivScriptColour(KivCIH* target) : KivObjectBase(KivValueType::ScriptColour, 8), target_(target)
{
    KivRef(target_);
}

void KivScriptColour::ReleaseReferences()
{
    // The member is cleared before the reference is dropped, so code run by the release finds no
    // target here.
    KivCIH* target = target_;
    target_ = nullptr;
    KivUnref(target);
    KivObjectBase::ReleaseReferences();
}

void KivScriptColour::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(target_);
}

KivSoundObject::KivSoundObject(KivCIH* movieRoot) : KivObjectBase(KivValueType::Sound, 8), movieRoot_(movieRoot)
{
    KivRef(movieRoot_);
}

void KivSoundObject::ReleaseReferences()
{
    // Same order as for the Color: forget the root first, then drop the reference.
    KivCIH* root = movieRoot_;
    movieRoot_ = nullptr;
    KivUnref(root);
    KivObjectBase::ReleaseReferences();
}

void KivSoundObject::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(movieRoot_);
}

// Replaces any earlier sound. Handle and name are set together because StartSound tests the name
// and then plays the handle.
void KivSoundObject::Attach(KivHostObject sound, const QvStringC& name)
{
    sound_ = sound;
    name_ = name;
}

// A Color is made in every case; with a target that cannot be resolved, or an argument count other
// than one, it simply holds null.
KivValue* KivNewScriptColour(KivValue* constructingClip, int32_t argumentCount)
{
    KivCIH* target = nullptr;
    if (argumentCount == 1) {
        KivActionInterpreter& interpreter = KivInterpreter();
        KivValue* argument = interpreter.stackAt(0);
        // Only strings and clips are resolved; other argument types give no target.
        KivValue* resolved = argument->isString() || argument->isCIH()
                                 ? interpreter.ResolveTargetValue(constructingClip, nullptr, argument)
                                 : nullptr;
        if (resolved && resolved->getIsDefined() && IsColourTargetKind(resolved->getVtblIndex()))
            target = static_cast<KivCIH*>(resolved);
    }
    return new KivScriptColour(target);
}

// Without a clip as constructing object the root is null, and attachSound then finds no movie to
// search.
KivValue* KivNewSound(KivValue* constructingClip)
{
    KivCIH* root =
        constructingClip && constructingClip->isCIH() ? static_cast<KivCIH*>(constructingClip)->Root() : nullptr;
    return new KivSoundObject(root);
}

KivValue* KivColourGetMember(KivValue*, const QvStringC& name)
{
    for (size_t i = 0; i < kColourMembers.size(); ++i) {
        if (name.EqualNoCase(kColourMembers[i].name))
            return KivCachedNative(colourCache[i], kColourMembers[i].function);
    }
    // Null tells the caller that the name is not a member, unlike undefined, which is a value.
    return nullptr;
}

KivValue* KivSoundGetMember(KivValue*, const QvStringC& name)
{
    const int32_t id = kSoundTable.Find(name);
    if (id == kNotAMember)
        return nullptr;
    const auto slot = static_cast<size_t>(id - 1);
    return KivCachedNative(soundCache[slot], kSoundNatives[slot]);
}

}  // namespace kiv
