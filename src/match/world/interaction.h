// Interaction requests: every two-person contact that plays as one joint animation (a tackle, a sack, a block
// engagement) is asked for with one request of up to seven acceptable options; the matcher searches the catalogue
// class for a pair animation whose roles fit the two people, and on a match both get their commands. The reach
// tables, filled once when the animation interface starts, bound how far apart a pair may begin.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kInteractionOptions = 7;
inline constexpr int32_t kInteractionParticipants = 11;
inline constexpr int32_t kTackleKinds = 17;
inline constexpr uint16_t kNoInteractionClass = 0xFFFF;

struct InteractionOption {
    int32_t angleTolerance = 2796202;  ///< 60 degrees
    float spotTolerance = 0.3f;
    std::array<int32_t, 4> filters{255, 255, 255, 255};  ///< the kind, then three category codes; 255 any
    int32_t priority = 0;
};

struct InteractionRequest {
    uint32_t initiator = 0;  ///< entity handles
    std::array<uint32_t, kInteractionParticipants> participants{};
    std::array<InteractionOption, kInteractionOptions> options{};
    int32_t chosenOption = 0;
    uint8_t matched = 0;
    int32_t facingWindow = 2796202;
    float reach = 4.0f;
    uint16_t classId = kNoInteractionClass;
    uint16_t variant = kNoInteractionClass;
    uint8_t optionCount = 0;
    uint8_t mayMirror = 0;
    uint8_t mirrored = 0;
    uint8_t uprightTest = 1;
    uint8_t spotOrderTest = 0;
};

/// What a preview hands back for one person to play himself.
struct InteractionAction {
    float x = 0;
    float y = 0;
    int32_t alignment = 0;
    uint16_t animationId = 0;
    uint8_t partnerSlot = 0;
    uint8_t value = 0;
};

void InteractionRequestInit(InteractionRequest& request);
void InteractionOptionInit(InteractionOption& option);
void InteractionOptionMake(InteractionOption& option, int32_t angleTolerance, float spotTolerance, int32_t kind,
                           int32_t priority);
/// An eighth option is dropped.
void InteractionAddOption(InteractionRequest& request, const InteractionOption& option);
void InteractionReachRaise(InteractionRequest& request, float tolerance, int32_t kind);
bool InteractionStart(InteractionRequest& request);
bool InteractionStartPair(InteractionRequest& request);
bool InteractionStartPairLoose(InteractionRequest& request);
bool InteractionPreview(InteractionRequest& request, InteractionAction& actionA, InteractionAction& actionB);
bool InteractionTackleByDefender(FieldPlayer& tackler, FieldPlayer& carrier, uint16_t classId, float spotTolerance,
                                 int32_t angleTolerance);
bool InteractionTackleByCarrier(FieldPlayer& carrier, FieldPlayer& tackler, uint16_t classId, float spotTolerance,
                                int32_t angleTolerance);
void InteractionSetPendingAction(FieldPlayer& player, const InteractionAction& action, bool mirrored);
void InteractionPendingAction(const FieldPlayer& player, uint16_t& id, uint16_t& variant, bool& mirrored);

/// Fills the reach tables from the catalogue; run once as the animation interface starts.
void InteractionReachTablesBuild();
[[nodiscard]] float InteractionTackleReach(int32_t kind);
[[nodiscard]] float InteractionGroupReach1();
[[nodiscard]] float InteractionGroupReach2();
[[nodiscard]] float InteractionGroupReach3();
[[nodiscard]] float InteractionGroupReach4();

}  // namespace match
