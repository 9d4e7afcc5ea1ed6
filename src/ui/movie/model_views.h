// The game's 3D objects inside the movies' rectangles. A movie places an instance of a class that the game draws
// itself, with a parameter text of its properties; the game UI draws it into the placeholder's box with a camera of
// its own, the box as its scissor rectangle and its own render states. A "Skivor" placeholder shows one of the scene's
// two staff figures; "SkivorBust" shows a person in a bust slot and "PhoneHead" the phone's caller in slot 0, each
// once the slot has built his looks; "playCallArt" shows a play's diagram. Other kinds leave the placeholder empty.
#pragma once

#include "render/figures/character.h"
#include "ui/movie/ui_host.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

enum ObjectProperty : size_t {
    kPropValue,
    kPropScale,
    kPropOffsetX,
    kPropOffsetY,
    kPropXRotation,
    kPropYRotation,
    kPropZRotation,
    kPropAlpha,
    kPropBustIndex,
    kPropBustType,
    kObjectPropertyCount,
};
inline constexpr std::array<std::string_view, kObjectPropertyCount> kObjectPropertyNames = {
    "_value",     "_scale",     "_offsetX",  "_offsetY",   "_xrotation",
    "_yrotation", "_zrotation", "_ObjAlpha", "_bustIndex", "_bustType"};
using ObjectValues = std::array<float, kObjectPropertyCount>;
inline constexpr ObjectValues kObjectPropertyDefaults = {-1, 100, 0, 0, 0, 0, 0, 100, 0, 0};

/// Reads pairs of a name, "=" and a value, joined by "&": the first of the names that begins with a pair's name
/// takes its value, a decimal integer read from at most 15 characters, as a float. Pairs that match no name are
/// skipped.
void ParseObjectProperties(std::string_view text, std::span<const std::string_view> names, std::span<float> values);

/// A figure drawn into a placeholder's box, as a "Skivor" placeholder draws its staff figure: the box (stage units)
/// becomes screen pixels and the scissor rectangle, the figure is turned, scaled, moved and faded by the values, seen
/// by the UI camera, and posed as its character is.
void DrawModelInUi(uint32_t record, const render::Character& character, const ObjectValues& values, const StageBox& box,
                   float stageWidth, float stageHeight);

/// The game UI's draw of an external object: dispatch by kind.
void DrawExternalObject(const ColourTransform& colour, std::string_view kind, std::string_view path,
                        std::string_view parameters, const StageBox& box);

/// The scene's own lighting, set again after each figure that was drawn into a box under the UI's light while the
/// office runs, so that what the office draws after the movies is lit as its rooms are; null for none.
void SetUiFigureRelight(void (*relight)());

/// Whether 3D figures may be drawn in the UI (they are not while a generic popup is up); the previous value.
bool SetUiFiguresAllowed(bool on);
/// The rotations, in degrees about x, y and z, of the last figure view.
[[nodiscard]] std::array<float, 3> UiFigureRotations();

}  // namespace ui
