// The command work area: the 96 bytes of a person's entity header that belong to whichever command is at the head of
// his script. Each opcode lays its own fields over the area, as one member of the union below; a handler reaches its
// fields only through the accessor of its opcode's member, and a new head starts from the bytes its predecessor left,
// so a start handler sets every field it later reads. The area is part of the entity record, which lives in a state
// block: every member is trivially copyable and holds indexes, never pointers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {

inline constexpr size_t kCommandWorkAreaSize = 96;

// ---- The states of the commands of officials, ball boys, the chain gang and sideline staff.

// ---- The states of the player commands whose handlers the command routines give.

// ---- The states of the player commands whose handlers are step handlers.

/// The work area as its bytes, and as each opcode's state.
union CommandWorkArea {
    std::array<std::byte, kCommandWorkAreaSize> bytes;

    // ---- members: officials, ball boys, chain gang, staff

    // ---- members: player commands of the command routines

    // ---- members: player commands of the step handlers
};
static_assert(sizeof(CommandWorkArea) == kCommandWorkAreaSize);
static_assert(std::is_trivially_copyable_v<CommandWorkArea>);

}  // namespace match
