// Busts: the people that screens show in their boxes (a caller on the phone, a member of the staff), each slot one
// of the scene's head skivor characters. Loading a person into a slot gives its character that person, whose looks
// the change system then builds; the bust shows from the first frame its change is done. The slots live with the
// head skivor characters: a scene without them has no busts.
#pragma once

#include <cstdint>

namespace render {

/// The person kinds a bust is loaded as: a skivor, an owner or an agent (as the head skivor characters take them).
inline constexpr int32_t kBustSkivor = 0;
inline constexpr int32_t kBustOwner = 14;
inline constexpr int32_t kBustAgent = 15;
/// The light of the room a bust is shown in: the office, the hall, or none named.
inline constexpr uint8_t kBustOfficeLight = 0;
inline constexpr uint8_t kBustHallLight = 1;
inline constexpr uint8_t kBustNoLight = 255;

/// Flag bits of a slot: shown (its person's looks are built), and a load under way.
inline constexpr uint8_t kBustShown = 0x01;
inline constexpr uint8_t kBustLoading = 0x08;

struct Bust {
    uint32_t slot = 0;
    int32_t person = -1;
    int32_t kind = kBustSkivor;
    uint8_t environment = kBustNoLight;
    uint8_t flags = 0;
};

/// The slot; null when the scene has no head skivor character for it. A slot whose load is done is shown.
[[nodiscard]] Bust* BustAt(uint32_t slot);
/// Starts showing the person in the slot: the slot is marked loading (and not shown) and its character takes the
/// person. Nothing for a slot without a character.
void BustLoad(uint32_t slot, int32_t person, int32_t kind, uint8_t environment);
/// The slot's change record and character index, for drawing it.
[[nodiscard]] uint32_t BustRecord(const Bust& bust);
/// Forgets every slot (the scene's characters went).
void BustsReset();

}  // namespace render
