/*
 * Keeps the match's props: where each one is, who holds it, how it moves, and the scene object it
 * is drawn through. The records live in a state block that is saved, restored and compared, while
 * the scene objects and the load requests stay in the module beside it; a record names its object
 * by a number from 1, and 0 means none. PropBlockCreate must come first and PropStart next.
 * PropsUpdate then moves each record by its mode, and PropSyncObject copies the pose to the
 * object. A prop on request gets its object in PropsLoaded after PropRequest, and loses it in
 * PropRelease. The replay channel keeps the objects, not the records.
 */
#include "match/setup/props.h"

#include "match/engine/players/helmet.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/state/state_blocks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/world/ball/ball.h"

#include "pending/match_people.h"
#include "pending/match_replay.h"
#include "pending/match_scene.h"

#include <bit>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPropTag = "prop"_cc;
// Entry i of the request table belongs to prop kFirstRequestProp + i.
constexpr int32_t kRequestEntries = kPropCount - kFirstRequestProp;
/// The props that the module makes at its start; the others come when a scene asks for them.
constexpr int32_t kStandingProps = kFirstRequestProp;
constexpr float kRestHeight = 0.04f;
constexpr int32_t kHeadBone = 13;
/// Half a turn about the vertical, exact, so that two mirrorings give the attitude back.
constexpr core::QuatT kHalfTurnAboutVertical = {0, 0, 1, 0};
// Restoring, comparing and checksumming work on the bytes from spare to the end of the record. A
// field placed before spare is left out of all three, so the order of the record's fields matters
// here.
constexpr size_t kComparedBytes = sizeof(PropRecord) - offsetof(PropRecord, spare);

/// The player data file's items of each prop type, -1 where a type has no second (or no) item.
struct TypeItems {
    int32_t first;
    int32_t second;
};
// Indexed by PropType. No item number stands here twice, and PropItemLoaded relies on that, since
// it finds the waiting entry by the item number alone.
constexpr std::array<TypeItems, 9> kTypeItems = {{
    {281, -1},   // chain-gang poles
    {283, -1},   // chain-gang markers
    {306, -1},   // the spare
    {-1, -1},    // the loose helmet, dressed by the helmet code
    {307, 308},  // trophy
    {309, 310},  // bucket
    {311, 312},  // dry-erase board
    {313, 314},  // presentation prop at the field centre
    {315, 316},  // team prop at the field centre
}};

/// A prop number's type: 0-3 the poles, 4 and 5 the markers, then one type a prop.
constexpr int32_t PropType(int32_t prop)
{
    // Prop 3 gives type 0 and prop 5 type 1; from 6 on each prop has its own type, so prop 6 gives
    // 2 and prop 8 gives 4, the items 307 and 308.
    return prop < 4 ? 0 : prop < 6 ? 1 : prop - 4;
}

// The load state of one prop on request. PropRequest fills it, PropItemLoaded marks each item as
// it arrives, and PropsLoaded sets bound once both are marked. The item numbers are -1 while
// nothing is asked for, so an arriving item does not match an idle entry.
struct RequestEntry {
    int32_t firstItem = -1;
    int32_t secondItem = -1;
    const void* firstData = nullptr;
    const void* secondData = nullptr;
    uint8_t firstLoaded = 0;
    uint8_t secondLoaded = 0;
    uint8_t bound = 0;
    uint8_t requested = 0;
};

// Only what block points to goes into a snapshot. The rest belongs to the running module, which is
// why object numbers have to be worked out again from it after a restore.
struct PropModule {
    PropBlock* block = nullptr;
    std::array<RequestEntry, kRequestEntries> requests{};
    std::array<PropObject, kPropCount> objects{};
    uint32_t helmetHolder = 0;  ///< entity handle of the player the loose helmet follows
    bool started = false;       ///< between the module's start and stop, when the standing props have objects
};
PropModule props;

bool Valid(int32_t prop)
{
    return prop >= 0 && prop < kPropCount;
}

void InitRecord(PropRecord& record)
{
    record = PropRecord{};
    // Both orientations start equal, so a prop put in flight before it has moved gets no spin from
    // their difference. The spin has to be the identity rather than zeros, because FallStep
    // multiplies the orientation by it.
    record.orientation = core::QuatFromEuler(-core::kQuarterTurn, -core::kQuarterTurn, 0);
    record.prevOrientation = record.orientation;
    record.spin = core::QuatIdentity();
}

void BlockInit(void* data)
{
    auto& block = *static_cast<PropBlock*>(data);
    block.count = kPropCount;
    for (PropRecord& record : block.props)
        InitRecord(record);
}

std::span<const std::byte> Compared(const PropRecord& record)
{
    // Starts at spare, so the object number, which belongs to the running module, is not part of
    // the view.
    return {reinterpret_cast<const std::byte*>(&record) + offsetof(PropRecord, spare), kComparedBytes};
}

std::span<std::byte> Compared(PropRecord& record)
{
    return {reinterpret_cast<std::byte*>(&record) + offsetof(PropRecord, spare), kComparedBytes};
}

/// A prop's own scene object, which a restored block must not take from the snapshot: the standing props always have
/// theirs, and a prop on request has one while it is bound.
uint32_t OwnObject(int32_t prop)
{
    // Tested first, because PropStop leaves the request entries as they are and a bound mark may
    // outlive the objects.
    if (!props.started)
        return 0;
    if (prop < kStandingProps)
        return static_cast<uint32_t>(prop + 1);
    return props.requests[static_cast<size_t>(prop - kFirstRequestProp)].bound != 0 ? static_cast<uint32_t>(prop + 1)
                                                                                    : 0;
}

void FixUpBlock(void* data)
{
    auto& block = *static_cast<PropBlock*>(data);
    // The number is derived from the module's state and not from the block, so it is right
    // whatever the block held before.
    for (int32_t i = 0; i < kPropCount; ++i)
        block.props[static_cast<size_t>(i)].object = OwnObject(i);
}

void SaveBlock(const void* data, std::byte* record)
{
    std::memcpy(record, data, sizeof(PropBlock));
}

void RestoreBlock(void* data, const std::byte* record)
{
    auto& block = *static_cast<PropBlock*>(data);
    const auto* saved = reinterpret_cast<const PropBlock*>(record);
    // Only the count and the compared bytes are copied. The object number in the live record stays
    // as it was, although SaveBlock wrote the snapshot's own number along with the whole block.
    std::memcpy(&block.count, &saved->count, sizeof(block.count));
    for (int32_t i = 0; i < kPropCount; ++i)
        std::memcpy(Compared(block.props[static_cast<size_t>(i)]).data(),
                    Compared(saved->props[static_cast<size_t>(i)]).data(), kComparedBytes);
}

uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto& a = *static_cast<const PropBlock*>(data);
    if (other != nullptr) {
        const auto& b = *static_cast<const PropBlock*>(other);
        if (a.count != b.count)
            return 1;
        for (int32_t i = 0; i < kPropCount; ++i) {
            const auto x = Compared(a.props[static_cast<size_t>(i)]);
            const auto y = Compared(b.props[static_cast<size_t>(i)]);
            // The object numbers are compared on their own because the compared bytes leave them
            // out. The checksum below does not cover them, nor the count.
            if (a.props[static_cast<size_t>(i)].object != b.props[static_cast<size_t>(i)].object ||
                std::memcmp(x.data(), y.data(), x.size()) != 0)
                return 1;
        }
        return 0;
    }
    uint32_t crc = 0;
    // Each record's checksum is the starting value of the next, so the result depends on the order
    // of the props as well as on their contents.
    for (const PropRecord& record : a.props)
        crc = core::Crc32(Compared(record), crc);
    return crc;
}

// Turns the number in a record into its scene object: number 1 is objects[0]. A null record, 0 and
// a number past the last prop all give null, which SetObjectVisible and PropSyncObject accept.
PropObject* ObjectOf(const PropRecord* record)
{
    if (record == nullptr || record->object == 0 || record->object > static_cast<uint32_t>(kPropCount))
        return nullptr;
    return &props.objects[record->object - 1];
}

void SetObjectVisible(PropObject* object, bool on)
{
    if (object == nullptr)
        return;
    if (on)
        object->flags |= kPropObjectVisible;
    else
        object->flags &= ~kPropObjectVisible;
}

// Half a turn about the vertical through the origin: (10, -5, 1) becomes (-10, 5, 1). The height
// stays. It is the counterpart for points of kHalfTurnAboutVertical.
void Flip(core::Vec3T& v)
{
    v.x = -v.x;
    v.y = -v.y;
}

/// A prop in flight falls by its velocity and turns by its spin until it lies on the ground.
void FallStep(PropRecord& record)
{
    // The velocity is a distance for each update, so no time step is applied. The spin is
    // multiplied on the right, which matches how PropSetMode derives it from two orientations; the
    // other order would turn the prop about different axes.
    record.position = core::Vec3Add(record.position, record.velocity);
    record.orientation = core::QuatNormalize(core::QuatMul(record.orientation, record.spin));
    // With a rest height of 0.04, a prop at 0.10 that moves by -0.09 comes to 0.01 and lands in
    // this step. One that comes to exactly 0.04 lands too.
    if (record.position.z > kRestHeight)
        return;
    // It stops where it came down, but on the ground: the last step may have taken it below the rest height, and a
    // prop drawn sunk into the turf is plainly wrong.
    record.position.z = kRestHeight;
    record.velocity = {};
    record.spin = core::QuatIdentity();
    // It comes to lie flat on the turf, turned the way it was heading.
    const core::EulerAngles landed = core::QuatToEuler(record.orientation);
    // Of the attitude at the landing only the z angle is kept; the other two are replaced by fixed
    // values.
    record.orientation = core::QuatFromEuler(landed.z, core::kHalfTurn, 0);
    record.mode = static_cast<int32_t>(PropMode::Placed);
}

/// What a replay frame keeps of a prop's scene object: its flags, position and orientation, a word each.
constexpr unsigned kFrameWordBits = 32;
// Eight words are one of flags, three of position and four of orientation, so a prop takes 8 * 32
// = 256 bits. A field added to the writer must be read at the same place in PropsFrameRead and
// counted here, or every later prop is read from the wrong bits.
constexpr uint32_t kPropFrameBits = 8 * kFrameWordBits;

/// Saves the scene object of every prop that has one, in prop order; a prop without one saves an empty object, so
/// that every frame holds the same bits.
void PropsFrameWrite(core::BitStreamT& stream, bool)
{
    for (int32_t i = 0; i < kPropCount; ++i) {
        const PropObject* drawn = ObjectOf(PropAt(i));
        const PropObject object = drawn != nullptr ? *drawn : PropObject{};
        core::BitStreamWrite(stream, object.flags, kFrameWordBits);
        // The bit pattern of the float is stored, not a rounded value, so the reader gets back
        // exactly the same number.
        for (const float value : {object.position.x, object.position.y, object.position.z, object.orientation.x,
                                  object.orientation.y, object.orientation.z, object.orientation.w})
            core::BitStreamWrite(stream, std::bit_cast<uint32_t>(value), kFrameWordBits);
    }
}

/// Puts every prop's scene object back as the frame kept it; a prop that has no object now skips its part.
void PropsFrameRead(core::BitStreamT& stream, int32_t)
{
    for (int32_t i = 0; i < kPropCount; ++i) {
        PropObject object;
        object.flags = static_cast<uint32_t>(core::BitStreamRead(stream, kFrameWordBits));
        for (float* value : {&object.position.x, &object.position.y, &object.position.z, &object.orientation.x,
                             &object.orientation.y, &object.orientation.z, &object.orientation.w})
            *value = std::bit_cast<float>(static_cast<uint32_t>(core::BitStreamRead(stream, kFrameWordBits)));
        // Tested only after the words are read: a prop without an object must still move the
        // stream on by its 256 bits, or the next prop would take this one's words.
        if (PropObject* drawn = ObjectOf(PropAt(i)))
            *drawn = object;
    }
}

}  // namespace

void PropReplayRegister()
{
    pending::ReplayRegisterChannel("Prop Objs", PropsFrameWrite, PropsFrameRead, kPropCount * kPropFrameBits);
}

bool PropBlockCreate()
{
    // The registration is handed props.block, the pointer that the later calls test. When it gives
    // no block, nothing more is set and the caller gets false.
    core::StateBlock* block =
        core::RegisterStateBlock(core::kMatchGroup, props.block, kPropTag, core::StateBlockKind::Props);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block, {BlockInit, nullptr, FixUpBlock, CompareOrChecksum});
    // Both sets of callbacks are in place before the commit, so the block is never committed
    // without them. The size given here must match what SaveBlock writes, which is the whole
    // PropBlock.
    core::StateBlockSetSaveCallbacks(*block, {SaveBlock, [] { return sizeof(PropBlock); }, RestoreBlock});
    core::CommitStateBlock(*block);
    return true;
}

void PropStart()
{
    if (props.block == nullptr)
        return;
    // The scene objects are the drawing's; a prop that has one is marked by its number, from 1. Each starts off the
    // field.
    constexpr float kOffField = 1000.0f;
    for (int32_t i = 0; i < kPropCount; ++i) {
        PropRecord& record = props.block->props[static_cast<size_t>(i)];
        // Only the standing props get their number here; one on request waits for PropsLoaded.
        if (i < kStandingProps)
            record.object = static_cast<uint32_t>(i + 1);
        record.position.x = record.position.y = kOffField;
        // The previous position moves along with the position. Otherwise the jump off the field
        // would look like the prop's last movement and become its velocity if it were put in
        // flight.
        record.prevPosition.x = record.prevPosition.y = kOffField;
    }
    SetupHelmetProp(props.block->props[static_cast<size_t>(kLooseHelmetProp)]);
    props.requests.fill(RequestEntry{});
    props.objects.fill(PropObject{});
    props.started = true;
}

void PropStop()
{
    if (props.block == nullptr)
        return;
    // Goes from the last prop to the first, and the helmet is released while its record still has
    // its object number.
    for (int32_t i = kPropCount - 1; i >= 0; --i) {
        if (i == kLooseHelmetProp)
            ReleaseHelmetProp();
        props.block->props[static_cast<size_t>(i)].object = 0;
    }
    props.objects.fill(PropObject{});
    props.started = false;
}

PropRecord* PropAt(int32_t prop)
{
    // Gives null without a block or for a number out of range. The functions that take a record
    // accept that null, so a caller can pass the result straight on.
    return props.block != nullptr && Valid(prop) ? &props.block->props[static_cast<size_t>(prop)] : nullptr;
}

FieldEntity* PropHolder(const PropRecord* record)
{
    return record == nullptr || record->holder == 0 ? nullptr : EntityFromHandle(record->holder);
}

// Ties a prop to an entity and makes it Held, or with a null holder unties it and makes it Free.
// The handle is stored before PropSyncToHolder runs, because that looks the holder up from the
// record; the prop then takes its pose at once and not only at the next update.
void PropAttach(PropRecord* record, const FieldEntity* holder)
{
    if (record == nullptr)
        return;
    record->holder = holder != nullptr ? holder->Handle() : 0;
    record->mode = static_cast<int32_t>(holder != nullptr ? PropMode::Held : PropMode::Free);
    if (holder != nullptr)
        PropSyncToHolder(record);
}

int32_t PropModeOf(const PropRecord* record)
{
    return record == nullptr ? 0 : record->mode;
}

// Changes how PropsUpdate treats the prop and sets the motion that the mode starts with. The
// holder stays as it is, so a prop thrown by this call still names the entity that held it. A
// number that is no known mode is stored and leaves the motion alone.
void PropSetMode(PropRecord* record, int32_t mode)
{
    if (record == nullptr)
        return;
    record->mode = mode;
    switch (static_cast<PropMode>(mode)) {
    case PropMode::Free:
    case PropMode::Placed:
        record->velocity = {};
        record->spin = core::QuatIdentity();
        return;
    case PropMode::Held:
        record->velocity = {};
        record->spin = core::QuatIdentity();
        PropSyncToHolder(record);
        return;
    case PropMode::InFlight:
        // The throw carries on the prop's last movement. From a previous position of (10, 5, 1.0)
        // to a position of (10.2, 5, 0.9) the velocity is (0.2, 0, -0.1) for each update. The spin
        // is likewise the turn that leads from the previous orientation to the present one, so the
        // previous pose must still be the older one when this runs.
        record->velocity = core::Vec3Sub(record->position, record->prevPosition);
        record->spin = core::QuatMul(core::QuatInverse(record->prevOrientation), record->orientation);
        return;
    default:
        return;
    }
}

void PropSyncToHolder(PropRecord* record)
{
    const FieldEntity* holder = PropHolder(record);
    // PropHolder accepts a null record, so it may be asked before this test.
    if (record == nullptr || record->object == 0 || holder == nullptr)
        return;
    EntityHeldItemPose(*holder, record->position, &record->orientation);
    PropSyncObject(record);
    const pending::SceneFigure* figure = pending::FigureAt(holder->figure);
    // A held prop is shown only while its holder's figure is, so it does not hang in the air
    // beside a hidden player.
    SetObjectVisible(ObjectOf(record), figure != nullptr && (figure->flags & pending::kFigureVisible) != 0);
}

PropRecord* PropOfHolder(const FieldEntity& holder)
{
    // Returns the prop with the lowest number when several name this holder. The mode is not
    // looked at, so a prop in flight can be found too.
    for (int32_t i = 0; props.block != nullptr && i < kPropCount; ++i)
        if (props.block->props[static_cast<size_t>(i)].holder == holder.Handle())
            return &props.block->props[static_cast<size_t>(i)];
    return nullptr;
}

void PropGetPosition(const PropRecord* record, core::Vec3T& out)
{
    if (record != nullptr)
        out = record->position;
}

void PropSetPosition(PropRecord* record, core::Vec3T position)
{
    // Only the record changes; the scene object follows at the next PropSyncObject. The previous
    // position stays, so going in flight straight after this turns the jump into velocity.
    if (record != nullptr)
        record->position = position;
}

void PropGetAngles(const PropRecord* record, core::EulerAngles& out)
{
    if (record != nullptr)
        out = core::QuatToEuler(record->orientation);
}

void PropSetAngles(PropRecord* record, const core::EulerAngles& angles)
{
    // The z angle goes in first, as it does in FallStep.
    if (record != nullptr)
        record->orientation = core::QuatFromEuler(angles.z, angles.y, angles.x);
}

void PropSetVisible(int32_t prop, bool on)
{
    SetObjectVisible(ObjectOf(PropAt(prop)), on);
}

void PropsSetVisibleAll(bool on)
{
    for (int32_t i = 0; i < kPropCount; ++i)
        PropSetVisible(i, on);
}

void PropSyncObject(PropRecord* record)
{
    PropObject* object = ObjectOf(record);
    if (object == nullptr)
        return;
    object->position = record->position;
    object->orientation = record->orientation;
    // The record keeps its own coordinates and only the drawn copy is turned. The half turn is
    // multiplied on the left, so it turns the prop about the field's vertical and not about an
    // axis of its own.
    if (ScrimFieldMirrored()) {
        Flip(object->position);
        object->orientation = core::QuatMul(kHalfTurnAboutVertical, object->orientation);
    }
}

const PropObject* PropObjectOf(int32_t prop)
{
    return ObjectOf(PropAt(prop));
}

int32_t PropIndexOf(const PropRecord* record)
{
    for (int32_t i = 0; props.block != nullptr && i < kPropCount; ++i)
        if (&props.block->props[static_cast<size_t>(i)] == record)
            return i;
    // kPropCount means not found, for a null record or a missing block as well. PropAt refuses
    // that number, so it must be tested before it is used as an index.
    return kPropCount;
}

void PropsMirror()
{
    for (int32_t i = 0; props.block != nullptr && i < kPropCount; ++i) {
        PropRecord& record = props.block->props[static_cast<size_t>(i)];
        if (record.object == 0)
            continue;
        Flip(record.position);
        // The previous position has to turn with the position. If (10, 5) became (-10, -5) while
        // the previous one stayed, a prop then put in flight would get a step of (-20, -10).
        Flip(record.prevPosition);
        Flip(record.velocity);
        record.orientation = core::QuatMul(kHalfTurnAboutVertical, record.orientation);
        record.prevOrientation = core::QuatMul(kHalfTurnAboutVertical, record.prevOrientation);
        record.spin = core::QuatMul(kHalfTurnAboutVertical, record.spin);
    }
}

void PropsUpdate()
{
    for (int32_t i = 0; props.block != nullptr && i < kPropCount; ++i) {
        PropRecord& record = props.block->props[static_cast<size_t>(i)];
        if (record.object == 0)
            continue;
        // Taken before the prop moves, so that after the update the two poses differ by exactly
        // this update's movement, which PropSetMode reads when the prop is thrown.
        record.prevPosition = record.position;
        record.prevOrientation = record.orientation;
        switch (static_cast<PropMode>(record.mode)) {
        case PropMode::Free:
            SetObjectVisible(ObjectOf(&record), false);
            break;
        case PropMode::Held:
            if (PropHolder(&record) != nullptr)
                PropSyncToHolder(&record);
            else
                SetObjectVisible(ObjectOf(&record), false);
            // A holder that can no longer be found hides the prop, but the mode stays Held.
            break;
        case PropMode::InFlight:
            if (i == kLooseHelmetProp)
                HelmetTick();
            else
                FallStep(record);
            // Done after the step in every case, so the update in which a prop lands already draws
            // it at rest, although its mode has just become Placed.
            PropSyncObject(&record);
            SetObjectVisible(ObjectOf(&record), true);
            break;
        case PropMode::Placed:
            PropSyncObject(&record);
            SetObjectVisible(ObjectOf(&record), true);
            break;
        default:
            break;
        }
    }
}

void HelmetFollowHolder()
{
    PropRecord* helmet = PropAt(kLooseHelmetProp);
    // Once the helmet is off, its pose is left to its own movement, and this must not pull it back
    // to a head.
    if (helmet == nullptr || helmet->object == 0 || HelmetIsOff())
        return;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr || holder->kind != EntityKind::Player)
        return;
    props.helmetHolder = holder->Handle();
    helmet->prevPosition = helmet->position;
    core::Mat4 rotation{};
    EntityBonePosition(*holder, kHeadBone, helmet->position, &rotation);
    helmet->orientation = core::QuatFromMatrix(rotation);
    PropSyncObject(helmet);
}

namespace {

/// The completion of an item's load: the entry that waits for that item keeps its data and counts it loaded.
void PropItemLoaded(int32_t item, const void* data)
{
    for (RequestEntry& entry : props.requests) {
        if (entry.firstItem == item) {
            entry.firstData = data;
            entry.firstLoaded = 1;
            return;
        }
        if (entry.secondItem == item) {
            entry.secondData = data;
            entry.secondLoaded = 1;
            return;
        }
    }
}

}  // namespace

bool PropRequest(int32_t prop)
{
    if (prop < kFirstRequestProp || prop >= kPropCount)
        return false;
    RequestEntry& entry = props.requests[static_cast<size_t>(prop - kFirstRequestProp)];
    const TypeItems& items = kTypeItems[static_cast<size_t>(PropType(prop))];
    // The entry is filled and its marks cleared before either load starts, because a completion
    // finds its entry by these numbers and a mark cleared afterwards could be lost.
    entry.firstItem = items.first;
    entry.secondItem = items.second;
    entry.firstLoaded = entry.secondLoaded = entry.bound = 0;
    entry.requested = 1;
    // A type without a second item counts that item as loaded, so PropsLoaded waits for the first
    // alone.
    if (entry.secondItem == -1)
        entry.secondLoaded = 1;
    else
        pending::PropItemLoad(entry.secondItem, PropItemLoaded);
    pending::PropItemLoad(entry.firstItem, PropItemLoaded);
    // True means that the loads were started, not that they are done; PropsLoaded tells that.
    return true;
}

// More than a question: this call is what gives a loaded prop its object, so it has to be repeated
// until it returns true. With nothing requested it returns true at once.
bool PropsLoaded()
{
    bool all = true;
    for (int32_t i = 0; i < kRequestEntries; ++i) {
        RequestEntry& entry = props.requests[static_cast<size_t>(i)];
        if (entry.requested == 0 || entry.bound != 0)
            continue;
        if (entry.firstLoaded != 0 && entry.secondLoaded != 0) {
            entry.bound = 1;
            // The number is the prop's own plus 1, the same rule as for the standing props and in
            // OwnObject.
            if (PropRecord* record = PropAt(kFirstRequestProp + i))
                record->object = static_cast<uint32_t>(kFirstRequestProp + i + 1);
        } else {
            all = false;
        }
    }
    // The requests are closed together, once the last one is bound. The bound marks stay, since
    // OwnObject reads them.
    if (all)
        for (RequestEntry& entry : props.requests)
            entry.requested = 0;
    return all;
}

void PropRelease(int32_t prop)
{
    if (prop < kFirstRequestProp || prop >= kPropCount)
        return;
    RequestEntry& entry = props.requests[static_cast<size_t>(prop - kFirstRequestProp)];
    // An entry that was never requested holds -1 for both items, so releasing it asks for no item
    // release.
    if (entry.firstItem != -1)
        pending::PropItemRelease(entry.firstItem);
    if (entry.secondItem != -1 && entry.secondLoaded != 0)
        pending::PropItemRelease(entry.secondItem);
    entry = RequestEntry{};
    props.objects[static_cast<size_t>(prop)] = PropObject{};
    // With the number gone, PropsUpdate and PropsMirror pass the prop over. Its pose and mode stay
    // in the record.
    if (PropRecord* record = PropAt(prop))
        record->object = 0;
}

}  // namespace match
