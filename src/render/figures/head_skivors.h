// The head skivor characters of the office and of meetings: the user's head skivor and the people he meets
// (skivors, owners, agents), each a game object of the head-skivor type with a character of its own, so that scene
// scripts can place and show them. They share the looks, parts and textures of the sideline figures, and their change
// records follow the sideline figures' records: character i uses record (sideline figures + i). The table exists
// between `HeadSkivorsStart` and `HeadSkivorsStop`; a character is drawn only once its change is ready.
#pragma once

#include "core/math/angle.h"
#include "core/math/matrix.h"
#include "match/people/entity.h"
#include "render/figures/character.h"
#include "render/scene/game_objects.h"

#include <cstdint>
#include <string_view>

namespace render {

/// The tracks of a head skivor's track list.
inline constexpr uint16_t kHeadSkivorTracks = 10;

struct HeadSkivor {
    GameObj header;
    uint32_t index = 0;
    int32_t person = -1;
    int32_t kind = 0;
    int32_t value = 0;
    uint32_t serial = 0;
    uint32_t secondSerial = 0;
    float scale = 1.0f;
    core::Vec3T position{};
    core::Angle heading = 0;
    int32_t placementValue = 0;
};

/// Registers the type for that many characters and gives them a table; `firstRecord` is the change record of
/// character 0 (the sideline figure count), `list` the list they run in (none: the table only).
void HeadSkivorsStart(uint32_t count, uint32_t firstRecord, GameObjList* list, bool inMatch);
void HeadSkivorsStop();
[[nodiscard]] uint32_t HeadSkivorCount();

/// Makes the character of that index; none when the index is past the table, taken, or the pool is empty.
HeadSkivor* HeadSkivorCreate(uint32_t index, int32_t person, int32_t kind, int32_t value);
[[nodiscard]] HeadSkivor* HeadSkivorAt(uint32_t index);
/// None when no character shows the person.
[[nodiscard]] HeadSkivor* HeadSkivorByPerson(int32_t person);
/// The character's own character data; null outside the table.
[[nodiscard]] Character* HeadSkivorCharacter(uint32_t index);

/// The character shows the person: his name text is read and, while the change system runs, his looks are rebuilt
/// at person priority.
void HeadSkivorSetPerson(uint32_t index, int32_t person, int32_t kind, int32_t tint, bool force);
void HeadSkivorRequestChange(uint32_t index, std::string_view name, uint8_t priority, int32_t tint, bool force);

/// A pose's clip that leaves the one playing.
inline constexpr uint16_t kNoPoseClip = 0;
/// Moves the character's entity, and so the character, to the position, and plays the pose's clip of the people bank
/// on his layers; false when there is no such character, or the bank no such clip.
bool HeadSkivorSetPose(uint32_t index, core::Vec3T position, uint16_t clip);
/// The entity stands at the position with the heading; the value is kept with the placement.
void HeadSkivorSetPlacement(uint32_t index, core::Vec3T position, core::Angle heading, int32_t value);
/// The entity header of the character's index, through which scene scripts move and animate him (his command script
/// is of the staff kind); null outside the table.
[[nodiscard]] match::FieldEntity* HeadSkivorEntityOf(uint32_t index);
/// The character plays the people bank's clip on his own layers; false when there is no such character or clip.
bool HeadSkivorPlay(uint32_t index, uint16_t clip);
void HeadSkivorSetVisible(uint32_t index, bool on);
/// How many times life size the character is drawn, about the point it stands on.
void HeadSkivorSetScale(uint32_t index, float scale);
/// A frozen character is held as he stands: his pose and place no longer follow his frame, and he is drawn at life
/// size. A scene that places and scales its people clears it.
void HeadSkivorSetFrozen(uint32_t index, bool on);
[[nodiscard]] bool HeadSkivorVisible(uint32_t index);

/// The per-frame handler of the type: the character's layers and tracks move on by the step and pose him, his
/// script ticks, then, unless he is frozen, his tracks take his entity's heading and he is placed where the entity
/// stands; last the draw, once he is shown (or frozen) and his change is ready. Returns 1 when it drew.
int32_t HeadSkivorUpdate(GameObj* object, int32_t step);

}  // namespace render
