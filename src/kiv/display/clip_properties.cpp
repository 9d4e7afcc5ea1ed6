/*
 * Reads and writes the placement, colour and visibility of an instance as numbered properties, and
 * maps script member names onto them. KivClipGetMember and KivClipSetMember turn a name into a
 * member id, take a property index from kPropertyOfMember and call KivGetProperty or
 * KivSetProperty; other names lead to paths, the pointer position, global functions and clip
 * methods or, on writes, to event handlers. Scale, rotation and size are worked out from the
 * matrix and written back into it. Bounds are gathered by recursion through the display lists, and
 * width and height depend on them.
 */
#include "kiv/display/clip_properties.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kiv/builtins/listeners.h"
#include "kiv/builtins/members.h"
#include "kiv/display/clip_methods.h"
#include "kiv/display/display_list.h"
#include "kiv/display/render.h"
#include "kiv/display/text_field.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

constexpr float kHundred = 100;
constexpr float kPercent = 0.01f;
constexpr float kColourScale = 255;
constexpr float kInverseColourScale = 0.003921569f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kHalfTurn = 180;
constexpr float kFullTurn = 360;
constexpr float kUnskewed = 0.0001f;
constexpr float kSmallestSizeRatio = 0.0001f;
constexpr float kSmallestScale = 1.1322573f;
constexpr float kVisibleAbove = 0.5f;

// The values are the ids in kClipNames and also the indexes into kPropertyOfMember, so renumbering
// a member means changing all three together.
enum class ClipMember : int32_t {
    X = 1,
    Y,
    XScale,
    YScale,
    CurrentFrame,
    TotalFrames,
    Alpha,
    Visible,
    Width,
    Height,
    Rotation,
    Target,
    FramesLoaded,
    Name,
    DropTarget,
    Url,
    HighQuality,
    FocusRect,
    SoundBufTime,
    Quality,
    XMouse,
    YMouse,
    Extern,
    SetInterval,
    ClearInterval,
    IsNaN,
    Unescape,
    Escape,
    Boolean,
};

constexpr std::array<KivMemberName, 29> kClipNames{{
    {"_x", 1},
    {"_y", 2},
    {"_xscale", 3},
    {"_yscale", 4},
    {"_currentframe", 5},
    {"_totalframes", 6},
    {"_alpha", 7},
    {"_visible", 8},
    {"_width", 9},
    {"_height", 10},
    {"_rotation", 11},
    {"_target", 12},
    {"_framesloaded", 13},
    {"_name", 14},
    {"_droptarget", 15},
    {"_url", 16},
    {"_highquality", 17},
    {"_focusrect", 18},
    {"_soundbuftime", 19},
    {"_quality", 20},
    {"_xmouse", 21},
    {"_ymouse", 22},
    {"extern", 23},
    {"setInterval", 24},
    {"clearInterval", 25},
    {"isNaN", 26},
    {"unescape", 27},
    {"escape", 28},
    {"Boolean", 29},
}};
constexpr KivMemberTable kClipTable{kClipNames, 2, 20};

/// The property index behind each numeric member, or -1.
constexpr std::array<int32_t, 12> kPropertyOfMember{-1, 0, 1, 2, 3, -1, -1, 7, 11, 4, 5, 6};

/// The wheel handler is kept as an ordinary property: instances do not track it.
constexpr uint32_t kMouseWheelEvent = 0x80000;
/// Handlers that edit-text fields do not take.
constexpr uint32_t kTimelineEvents = 0x100 | 0x2 | 0x1 | 0x4;
/// Handlers that put a sprite on the mouse-event clip list.
constexpr uint32_t kListedEvents =
    0x10000 | 0x8000 | 0x40 | 0x80 | 0x10 | 0x8 | 0x20 | 0x400 | 0x800 | 0x1000 | 0x4000 | 0x2000;

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

bool Unskewed(const KivMatrix& m)
{
    return m.b == 0 && m.c == 0;
}

/// 100 × a / r with r = a / √(a² + b²), which is the length of (a, b) with the sign kept when a is 0.
float ScaleRead(float diagonal, float b)
{
    // This case avoids 0 / 0 below. For a 0.6 and b 0.8 the length is 1, r is 0.6 and the answer
    // is 100.
    if (diagonal == 0)
        return kHundred * Length(diagonal, b);
    const float r = diagonal / Length(diagonal, b);
    return kHundred * diagonal / r;
}

// Without a cached value the angle comes from the direction of (a, b): acos gives 0 to 180 degrees
// and the sign of b picks the side, so a 0 and b -1 give -90.
float RotationRead(const KivCIH& instance)
{
    if (instance.rotationCached)
        return instance.cachedRotation;
    const KivMatrix& m = instance.matrix;
    if (Unskewed(m))
        return 0;
    const float length = Length(m.a, m.b);
    // Rounding can push the quotient just outside -1 to 1, where acos gives NaN, hence the clamp.
    // A zero length counts as no rotation.
    const float r = length == 0 ? 1 : std::clamp(m.a / length, -1.0f, 1.0f);
    const float degrees = std::acos(r) * kDegreesPerRadian;
    return m.b < 0 ? -degrees : degrees;
}

// The value is in percent. A matrix without noticeable skew takes it directly, sign included.
// Otherwise the direction of (a, b) is kept: for a quarter turn with a 0 and b 1, an _xscale of 50
// gives b 0.5. The vertical pair (c, d) is rebuilt at right angles to (a, b), using that same
// direction.
void WriteScale(KivCIH& instance, float value, bool vertical)
{
    KivMatrix& m = instance.matrix;
    const float g = value * kPercent;
    if (std::fabs(m.b) < kUnskewed && std::fabs(m.c) < kUnskewed) {
        (vertical ? m.d : m.a) = g;
        return;
    }
    // With a and b both 0 there is no direction to keep and the division would be by zero, so the
    // write is dropped.
    const float length = Length(m.a, m.b);
    if (length == 0)
        return;
    if (vertical) {
        m.d = m.a * g / length;
        m.c = -m.b * g / length;
    } else {
        m.a = m.a * g / length;
        m.b = m.b * g / length;
    }
}

void WriteRotation(KivCIH& instance, float value)
{
    // One turn is taken off, and only above 180: 270 is stored as -90, while -270 stays as it is.
    if (value > kHalfTurn)
        value -= kFullTurn;
    instance.rotationCached = true;
    instance.cachedRotation = value;
    KivMatrix& m = instance.matrix;
    const float theta = value * kRadiansPerDegree;
    // s = 1/r, so s·a is the length of (a, b); s·d follows it in proportion.
    const float length = Length(m.a, m.b);
    // An unskewed matrix keeps s at 1, so a mirrored clip with a -1 stays mirrored. For a 0.6, b
    // 0.8 and d 0.6, s is 1 / 0.6, and both s·a and s·d come out as 1.
    const float s = Unskewed(m) || m.a == 0 || length == 0 ? 1 : length / m.a;
    // The old values are copied because m.a and m.d are overwritten while the other fields still
    // need them.
    const float a = m.a;
    const float d = m.d;
    m.a = s * a * std::cos(theta);
    m.b = s * a * std::sin(theta);
    m.c = -s * d * std::sin(theta);
    m.d = s * d * std::cos(theta);
}

// Changes the size by way of the matrix, in proportion to the present bounds. A negative value, or
// an instance with no extent to measure, leaves the matrix as it was.
void WriteSize(KivCIH& instance, float value, bool vertical)
{
    if (value < 0)
        return;
    const KivBounds bounds = KivInstanceBounds(instance);
    const float size = vertical ? bounds.ymax - bounds.ymin : bounds.xmax - bounds.xmin;
    if (!(size > 0))
        return;
    // A size of 0 becomes a tiny target, and the scale below has a floor, because an instance
    // scaled to nothing would have no extent left and later size writes would be dropped.
    const float target = value == 0 ? kSmallestSizeRatio : value;
    KivMatrix& m = instance.matrix;
    if (std::fabs(m.b) < kUnskewed && std::fabs(m.c) < kUnskewed) {
        const float diagonal = vertical ? m.d : m.a;
        // Size 100, target 50 and diagonal 1 give 50 here, a percentage that WriteScale turns into
        // 0.5.
        const float scale = std::max(diagonal * std::max(target / size, kSmallestSizeRatio) * kHundred, kSmallestScale);
        WriteScale(instance, scale, vertical);
        return;
    }
    const float n = vertical ? Length(m.d, m.c) : Length(m.a, m.b);
    if (n == 0)
        return;
    const float k = std::max((target - size) / size + n, kSmallestScale);
    if (vertical) {
        m.d = m.d / n * k;
        m.c = m.c / n * k;
    } else {
        m.a = m.a / n * k;
        m.b = m.b / n * k;
    }
}

KivValue* Float(float value)
{
    KivFloat* result = KivFloat::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* Text(const QvStringC& text)
{
    KivString* result = KivString::Create(text);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

/// The pointer position in the instance's own space: the inverse of its matrix to the root.
std::array<float, 2> PointerInside(const KivCIH& instance)
{
    const KivAnimationPoolData* data = KivPoolData();
    const float mx = data ? static_cast<float>(data->MouseX()) : 0;
    const float my = data ? static_cast<float>(data->MouseY()) : 0;
    const KivMatrix m = KivMatrixToRoot(instance);
    const float dx = mx - m.tx;
    const float dy = my - m.ty;
    // With scale 2 and translation (10, 20) to the root and the pointer at (30, 40), dx and dy are
    // 20 and the determinant is 4, so the answer is (10, 10). A zero determinant has no inverse,
    // and then only the translation is taken off.
    const float determinant = m.a * m.d - m.b * m.c;
    if (determinant == 0)
        return {dx, dy};
    return {(m.d * dx - m.c * dy) / determinant, (m.a * dy - m.b * dx) / determinant};
}

/// Every displayed instance takes writes of its properties: a named shape moves as a clip does.
bool TakesScriptWrites(KivValueType type)
{
    switch (type) {
    case KivValueType::SpriteInstance:
    case KivValueType::MovieRoot:
    case KivValueType::EditTextInstance:
    case KivValueType::WaitingRoot:
    case KivValueType::ShapeInstance:
    case KivValueType::ButtonInstance:
    case KivValueType::StaticTextInstance:
    case KivValueType::MorphShapeInstance:
        return true;
    default:
        return false;
    }
}

// Looks at the instance and its direct prototype, not further up the chain.
bool OwnOrPrototypeHas(KivCIH& instance, uint32_t mask)
{
    if (instance.Hash().HasEventHandler(mask) != 0)
        return true;
    KivValue* prototype = instance.Hash().Get__Proto__();
    KivNativeHash* hash = prototype ? prototype->GetNativeHash() : nullptr;
    return hash && hash->HasEventHandler(mask) != 0;
}

// Stores a handler and keeps the event bit of the hash in step: a defined value sets the bit, an
// undefined or null one clears it. False means the name is no handler for this kind of instance,
// and nothing has been stored then.
bool SetHandler(KivCIH& instance, const QvStringC& name, KivValue* value)
{
    const uint32_t bit = KivEventBitOfName(name);
    if (bit == 0 || bit == kMouseWheelEvent)
        return false;
    const KivValueType type = instance.getVtblIndex();
    const bool field = type == KivValueType::EditTextInstance;
    if (field && (bit & kTimelineEvents) != 0)
        return false;
    const bool defined = value && value->getIsDefined();
    instance.Hash().Set(name, value);
    if (defined)
        instance.Hash().SetEventHandler(bit);
    else
        instance.Hash().RemoveEventHandler(bit);
    if ((bit & kListedEvents) == 0)
        return true;
    // Contains keeps a clip from being listed twice. A sprite leaves the list only when neither it
    // nor its prototype has a handler left in kMouseAndKeyEventMask, so clearing one of two keeps
    // it listed. The bit has to be cleared before this test, or the handler just removed would
    // still count.
    const bool sprite = type == KivValueType::SpriteInstance;
    if (defined && (sprite || type == KivValueType::MovieRoot)) {
        if (!KivMouseEventClips().Contains(&instance))
            (void)KivMouseEventClips().Add(&instance);
    } else if (!defined && sprite && !OwnOrPrototypeHas(instance, kMouseAndKeyEventMask)) {
        (void)KivMouseEventClips().Remove(&instance);
    }
    return true;
}

}  // namespace

// Scale and alpha are in percent, where 100 stands for a factor of 1, and rotation is in degrees.
// An index without a case gives kNoProperty.
float KivGetProperty(const KivCIH& instance, int32_t index)
{
    const KivMatrix& m = instance.matrix;
    switch (static_cast<KivProperty>(index)) {
    case KivProperty::X:
        return m.tx;
    case KivProperty::Y:
        return m.ty;
    case KivProperty::XScale:
        return Unskewed(m) ? kHundred * m.a : ScaleRead(m.a, m.b);
    case KivProperty::YScale:
        return Unskewed(m) ? kHundred * m.d : ScaleRead(m.d, m.b);
    case KivProperty::Width: {
        const KivBounds bounds = KivInstanceBounds(instance);
        return std::max(0.0f, bounds.xmax - bounds.xmin);
    }
    case KivProperty::Height: {
        const KivBounds bounds = KivInstanceBounds(instance);
        return std::max(0.0f, bounds.ymax - bounds.ymin);
    }
    case KivProperty::Rotation:
        return RotationRead(instance);
    case KivProperty::Alpha:
        return instance.colour.multiply[0] * kHundred;
    case KivProperty::AddRed:
    case KivProperty::AddGreen:
    case KivProperty::AddBlue:
        // Element 0 belongs to alpha, hence the + 1: AddRed reads add[1]. This counts on red,
        // green and blue being consecutive in KivProperty.
        return instance.colour.add[static_cast<size_t>(index - static_cast<int32_t>(KivProperty::AddRed) + 1)] *
               kColourScale;
    case KivProperty::Visible:
        return instance.visible ? 1 : 0;
    }
    return kNoProperty;
}

// Takes the units that KivGetProperty gives. An unknown index changes nothing, not even the
// override flag.
void KivSetProperty(KivCIH& instance, int32_t index, float value, KivPlacementMark mark)
{
    KivMatrix& m = instance.matrix;
    switch (static_cast<KivProperty>(index)) {
    case KivProperty::X:
        m.tx = value;
        break;
    case KivProperty::Y:
        m.ty = value;
        break;
    case KivProperty::XScale:
        WriteScale(instance, value, false);
        break;
    case KivProperty::YScale:
        WriteScale(instance, value, true);
        break;
    case KivProperty::Width:
        WriteSize(instance, value, false);
        break;
    case KivProperty::Height:
        WriteSize(instance, value, true);
        break;
    case KivProperty::Rotation:
        WriteRotation(instance, value);
        break;
    case KivProperty::Alpha:
        // Negative values become 0, but there is no upper limit: 150 gives a multiplier of 1.5.
        instance.colour.multiply[0] = std::max(0.0f, value) * kPercent;
        break;
    case KivProperty::AddRed:
    case KivProperty::AddGreen:
    case KivProperty::AddBlue:
        instance.colour.add[static_cast<size_t>(index - static_cast<int32_t>(KivProperty::AddRed) + 1)] =
            value * kInverseColourScale;
        break;
    case KivProperty::Visible:
        instance.visible = value > kVisibleAbove;
        break;
    default:
        return;
    }
    // Colour additions are left out, so a script that writes only those does not set the flag.
    // Keep writes leave the flag as it was and do not clear it.
    const bool placement =
        index <= static_cast<int32_t>(KivProperty::Alpha) || index == static_cast<int32_t>(KivProperty::Visible);
    if (mark == KivPlacementMark::Override && placement)
        instance.placementOverridden = true;
}

KivBounds KivTransformBounds(const KivBounds& bounds, const KivMatrix& m)
{
    KivBounds r;
    if (bounds.Empty())
        return r;
    // All four corners are needed, because after a rotation any of them can be the extreme: a
    // square of side 10 turned by 45 degrees is about 14.1 wide. The default bounds in r must be
    // such that the first corner replaces them.
    const std::array<std::array<float, 2>, 4> corners{{{bounds.xmin, bounds.ymin},
                                                       {bounds.xmax, bounds.ymin},
                                                       {bounds.xmin, bounds.ymax},
                                                       {bounds.xmax, bounds.ymax}}};
    for (const auto& [x, y] : corners) {
        const float tx = m.a * x + m.c * y + m.tx;
        const float ty = m.b * x + m.d * y + m.ty;
        r.xmin = std::min(r.xmin, tx);
        r.ymin = std::min(r.ymin, ty);
        r.xmax = std::max(r.xmax, tx);
        r.ymax = std::max(r.ymax, ty);
    }
    return r;
}

namespace {

void Merge(KivBounds& into, const KivBounds& other)
{
    if (other.Empty())
        return;
    into.xmin = std::min(into.xmin, other.xmin);
    into.ymin = std::min(into.ymin, other.ymin);
    into.xmax = std::max(into.xmax, other.xmax);
    into.ymax = std::max(into.ymax, other.ymax);
}

const KivSpriteData* ListOf(const KivCIH* instance)
{
    const KivValueType type = instance ? instance->getVtblIndex() : KivValueType::None;
    if (type != KivValueType::SpriteInstance && type != KivValueType::MovieRoot)
        return nullptr;
    return dynamic_cast<const KivSpriteData*>(instance->KivCIHGetCharacterData());
}

/// The definition an instance was placed from, through its parent's list.
const KivImageCharacter* DefinitionOf(const KivCIH& instance)
{
    // The parent's display list is what knows the definition, so an instance without a parent, or
    // under one that is no sprite or movie root, gives null.
    const KivSpriteData* parent = ListOf(instance.Parent());
    return parent ? parent->DefinitionOf(&instance) : nullptr;
}

KivBounds BoundsAt(const KivCIH& instance, uint32_t nesting);

/// The instance's content in its own space.
KivBounds ContentBounds(const KivCIH& instance, uint32_t nesting)
{
    KivBounds r;
    // Children with a clip depth act as masks and do not add to the size, nor do undefined ones.
    // Child boxes arrive in this instance's space because BoundsAt applies the child's matrix.
    // Kinds without a case, such as buttons, keep the default bounds.
    switch (instance.getVtblIndex()) {
    case KivValueType::SpriteInstance:
    case KivValueType::MovieRoot:
        if (const KivSpriteData* list = ListOf(&instance)) {
            for (KivCIH* child : list->Children()) {
                if (child->getIsDefined() && list->ClipDepthOf(child) == kNoClipDepth)
                    Merge(r, BoundsAt(*child, nesting + 1));
            }
        }
        break;
    case KivValueType::EditTextInstance:
        if (const auto* field = dynamic_cast<const KivTextFieldData*>(instance.KivCIHGetCharacterData()))
            r = field->Bounds();
        break;
    case KivValueType::ShapeInstance:
    case KivValueType::StaticTextInstance:
        if (const KivImageCharacter* definition = DefinitionOf(instance))
            r = definition->bounds;
        break;
    default:
        break;
    }
    return r;
}

/// The walk shares the draw stacks' depth: an instance nested deeper adds nothing.
KivBounds BoundsAt(const KivCIH& instance, uint32_t nesting)
{
    if (nesting >= kDrawStackDepth || instance.getVtblIndex() == KivValueType::WaitingRoot)
        return {};
    return KivTransformBounds(ContentBounds(instance, nesting), instance.matrix);
}

}  // namespace

// The result is in the parent's space, since the instance's own matrix is already applied. Code
// that goes on to the root must therefore start from the parent's matrix, as KivRootBounds does.
KivBounds KivInstanceBounds(const KivCIH& instance)
{
    return BoundsAt(instance, 0);
}

KivBounds KivRootBounds(const KivCIH& instance)
{
    const KivBounds bounds = KivInstanceBounds(instance);
    return instance.Parent() ? KivTransformBounds(bounds, KivMatrixToRoot(*instance.Parent())) : bounds;
}

// Walks up the parents and applies each matrix to the product so far, so a parent's scale also
// stretches the child's offset: tx 5 under a parent with a 2 and tx 10 gives 2 × 5 + 10 = 20.
KivMatrix KivMatrixToRoot(const KivCIH& instance)
{
    KivMatrix r = instance.matrix;
    for (const KivCIH* parent = instance.Parent(); parent; parent = parent->Parent()) {
        const KivMatrix& p = parent->matrix;
        // Copies the product so far, because r is overwritten field by field while later lines
        // still need the old values.
        const KivMatrix m = r;
        r.a = p.c * m.b + p.a * m.a;
        r.b = p.d * m.b + p.b * m.a;
        r.c = p.c * m.d + p.a * m.c;
        r.d = p.d * m.d + p.b * m.c;
        r.tx = p.c * m.ty + p.a * m.tx + p.tx;
        r.ty = p.d * m.ty + p.b * m.tx + p.ty;
    }
    return r;
}

// The cast is unchecked, so self must be a character instance. Null means that no member of this
// name was found here.
KivValue* KivClipGetMember(KivValue* self, const QvStringC& name)
{
    auto& instance = *static_cast<KivCIH*>(self);
    const auto id = static_cast<ClipMember>(kClipTable.Find(name));
    const auto index = static_cast<uint32_t>(id);
    // The index is unsigned, so a negative id would fail the first test. _currentframe and
    // _totalframes pass it but hold -1, and go on to the switch.
    if (index < kPropertyOfMember.size() && kPropertyOfMember[index] >= 0) {
        if (id == ClipMember::Visible) {
            KivBoolean* visible = KivBoolean::Create(instance.visible);
            return visible ? static_cast<KivValue*>(visible) : KivUndefinedValue();
        }
        // A field that sizes itself from the right or the centre moves when it is laid out again.
        if (KivTextFieldData* field = id == ClipMember::X ? KivTextFieldOf(&instance) : nullptr;
            field && (field->autoSize == KivAutoSize::Right || field->autoSize == KivAutoSize::Center))
            field->Relayout(instance);
        return Float(KivGetProperty(instance, kPropertyOfMember[index]));
    }
    const KivInstanceData* data = instance.KivCIHGetCharacterData();
    QvStringC path;
    switch (id) {
    case ClipMember::CurrentFrame:
        // Scripts count frames from 1. An instance without a timeline reports -1, which becomes 0.
        return Float(static_cast<float>((data ? data->CurrentFrame() : -1) + 1));
    case ClipMember::TotalFrames:
    case ClipMember::FramesLoaded:
        // Both names give the same count, so a script that waits for _framesloaded to reach
        // _totalframes can go on at once.
        return Float(static_cast<float>(data ? data->FrameCount() : 0));
    case ClipMember::Target:
        KivGetSlashPath(&instance, path);
        return Text(path);
    case ClipMember::Url:
        KivGetDotPath(&instance, path);
        return Text(path);
    case ClipMember::Name:
        return Text(instance.Name());
    case ClipMember::XMouse:
        return Float(PointerInside(instance)[0]);
    case ClipMember::YMouse:
        return Float(PointerInside(instance)[1]);
    case ClipMember::SetInterval:
    case ClipMember::ClearInterval:
    case ClipMember::IsNaN:
    case ClipMember::Unescape:
    case ClipMember::Escape:
    case ClipMember::Boolean:
        return KivGlobalObject() ? KivGlobalObject()->Lookup(name) : nullptr;
    default:
        // Known names without a case, such as _quality, come here too; they are not in the method
        // table and end as null.
        return KivClipMethodMember(name);
    }
}

// True means the write was taken here; false means that this function has stored nothing.
bool KivClipSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    auto& instance = *static_cast<KivCIH*>(self);
    if (!TakesScriptWrites(instance.getVtblIndex()))
        return false;
    const auto index = static_cast<uint32_t>(kClipTable.Find(name));
    if (index < kPropertyOfMember.size() && kPropertyOfMember[index] >= 0) {
        // An undefined or null value is refused before the conversion, so it does not reach the
        // matrix as a number.
        if (!value || value->isUndefined())
            return false;
        KivSetProperty(instance, kPropertyOfMember[index], static_cast<float>(value->ToNumber()),
                       KivPlacementMark::Override);
        return true;
    }
    // Handlers are taken by the clips that run scripts: sprites, movie roots, fields and level roots.
    switch (instance.getVtblIndex()) {
    case KivValueType::SpriteInstance:
    case KivValueType::MovieRoot:
    case KivValueType::EditTextInstance:
    case KivValueType::WaitingRoot:
        return SetHandler(instance, name, value);
    default:
        return false;
    }
}

}  // namespace kiv
