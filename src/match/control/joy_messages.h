// The listeners of the controllers' messages: the block 'jmsg' of the match's arena, which holds up to its capacity
// of callbacks, and through which every controller message that the shell passes on reaches the match's systems
// that listen for one. The callbacks must be plain functions that stay valid for the whole match, since the block
// comes back with every snapshot.
#pragma once

#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

/// A listener: the controller's port, the action and its value.
using JoyMsgListener = void (*)(int32_t port, int32_t action, float value);

/// The match module's capacity of listeners.
inline constexpr int32_t kJoyMsgListeners = 3;

/// Registers 'jmsg' with room for that many listeners; null when the match's group has no room.
core::StateBlock* JoyMsgBlockRegister(int32_t capacity);
/// Forgets the block as the match's arena goes.
void JoyMsgRelease();
[[nodiscard]] bool JoyMsgRegistered();
/// Adds a listener; nothing when the block is missing or full.
void JoyMsgListen(JoyMsgListener listener);
/// Takes the listener out; nothing when it does not listen.
void JoyMsgUnlisten(JoyMsgListener listener);
/// Calls every listener, in the collection's order, with the message.
void JoyMsgBroadcast(int32_t port, int32_t action, float value);

}  // namespace match
