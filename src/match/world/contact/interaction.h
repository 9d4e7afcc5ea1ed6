// Interaction requests: every two-person contact that plays as one joint animation (a tackle, a sack, a block
// engagement) is asked for with one request of up to seven acceptable options; the matcher searches the catalogue
// class for a pair animation whose roles fit the two people, and on a match both get their commands. The reach
// tables, filled once when the animation interface starts, bound how far apart a pair may begin.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

/// The category codes of a catalogue entry.
enum class PairCategory : size_t { Kind = 0, SpeedClass = 1, Weight = 2, Approach = 3 };

/// One pair animation of a catalogue class, as the matcher reads it.
struct PairAnimEntry {
    uint16_t animationId = 0;
    uint16_t variantId = 0;               ///< bit 15 is a flag of the catalogue's and is masked off
    std::array<uint8_t, 4> categories{};  ///< by PairCategory; 0 = any
};

/// One role of a pair animation's variant.
struct PairAnimRole {
    uint8_t initiator = 0;  ///< set on the initiator's role
    uint8_t slot = 0;
    uint8_t type = 0;  ///< 2: a person in the special stance; 3: an upright diver
    uint8_t pad = 0;
    float x = 0;  ///< the start offset in the initiator's frame, yards
    float y = 0;
    std::array<uint16_t, 4> orientations{};  ///< 16-bit angles: the role's heading against the initiator's
};
static_assert(sizeof(PairAnimRole) == 20);

/// Where the matcher reads the pair animations: a class's entries for an animation set, and a variant's roles.
struct PairCatalogue {
    std::span<const PairAnimEntry> (*classList)(uint16_t set, uint16_t classId) = nullptr;
    std::span<const PairAnimRole> (*variantRoles)(uint16_t variantId, uint16_t set) = nullptr;
};

/// How a match is asked for: a live start checks speeds, approach and weight; a preview does not.
enum class InteractionMatchMode : uint8_t { Live, Preview };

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

/// The matcher over a given catalogue: filters nothing and issues nothing; on a match the request's participants are
/// in role order, its chosen option and matched flag set, and the entry is written out.
[[nodiscard]] bool InteractionMatch(InteractionRequest& request, InteractionMatchMode mode,
                                    const PairCatalogue& catalogue, PairAnimEntry* matched);
/// The catalogue that the matcher reads: the one bound last, else the animation library's.
[[nodiscard]] const PairCatalogue& InteractionCatalogue();
/// Binds the catalogue of the banks that the animation interface has loaded; rebuild the reach tables after it.
void InteractionCatalogueBind(const PairCatalogue& catalogue);
/// Fills the reach tables from the catalogue; run once as the animation interface starts.
void InteractionReachTablesBuild(const PairCatalogue& catalogue = InteractionCatalogue());
[[nodiscard]] float InteractionTackleReach(int32_t kind);
[[nodiscard]] float InteractionGroupReach1();
[[nodiscard]] float InteractionGroupReach2();
[[nodiscard]] float InteractionGroupReach3();
[[nodiscard]] float InteractionGroupReach4();

}  // namespace match
