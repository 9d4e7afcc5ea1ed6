// The match's animation banks as the rules read them: the list of every clip the match's code can start, the check of
// the loaded banks against it, and the rule record of each loaded variant (anim/clip_data.h), decoded once as its
// bank loads, with the pair catalogue that the interaction matcher reads. A bank that lacks a clip the code starts is a
// load failure that names the clip, never a person left waiting in a command for an animation that cannot play.
#pragma once

#include "anim/clip_data.h"
#include "core/math/vector.h"
#include "match/world/contact/interaction.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace anim {
struct BlendSourceList;
}

namespace match {

/// A clip the code starts: its animation set and id.
struct ClipStarted {
    uint16_t set = 0;
    uint16_t id = 0;
};

/// Every clip that the match's commands, steps and callbacks can start.
[[nodiscard]] std::span<const ClipStarted> ClipsStarted();
/// Checks the loaded banks against the list and decodes the rule records of every match bank; false with the
/// fault (naming the first missing clip or damaged record) when they do not serve the code.
[[nodiscard]] bool AnimBanksCheck();
/// Forgets the decoded records as the banks go.
void AnimBanksForget();
/// What the last check found wrong; empty when it passed.
[[nodiscard]] const std::string& AnimBanksFault();

/// The rule record of one variant of a loaded bank; the record of no situation (any attribute) when the bank entry
/// has none.
[[nodiscard]] const anim::ClipData& VariantData(uint16_t slot, uint16_t entry);
/// Counts the decodings and forgettings of the records: what is worked out from them holds while the count stands.
[[nodiscard]] uint32_t VariantRecordsEpoch();
/// The variant's four attribute bytes.
[[nodiscard]] std::array<uint8_t, 4> VariantAttributes(uint16_t slot, uint16_t entry);

/// One variant of the scoop (48) as the pick-up plan reads it from the variant's rule record: the hand it scoops
/// with (1 left, 2 both, 3 right), the tick of its contact, and where the forearms meet the ball then, from where
/// the player stood as it started, facing along +x with his left at +y.
struct ScoopVariant {
    uint8_t hand = 0;
    float contactTime = 0;
    core::Vec3T contactOffset;
};
/// Takes the scoop's variants from their rule records, whose two points are (forward, left) and (height, contact
/// tick); false, with none kept, when a record lacks them. The bank check reads the loaded banks' scoop with it.
[[nodiscard]] bool ScoopVariantsRead(std::span<const anim::ClipData> records);
/// The scoop's variants in the banks' order.
[[nodiscard]] std::span<const ScoopVariant> ScoopVariants();

/// One variant of the toss catch (37), the toss-catch table's entry as the catch-a-toss step reads it: the link bytes
/// it serves, its catch frame (frames at the clip's own rate from its start to the moment the hands meet the ball),
/// and where the hands meet it then, from where the catcher stood as it started, facing along +x with his left at +y.
struct TossCatchVariant {
    std::array<uint8_t, 4> attributes{};
    float catchFrames = 0;
    core::Vec3T handOffset;
};
/// Takes the toss catch's variants from their rule records, whose two points are (forward, left) and (height, catch
/// frame); false, with none kept, when a record lacks them. The bank check reads the loaded banks' toss catch with it.
[[nodiscard]] bool TossCatchVariantsRead(std::span<const anim::ClipData> records);
/// The toss catch's variants in the banks' order, the order its clip's variant list starts them by.
[[nodiscard]] std::span<const TossCatchVariant> TossCatchVariants();

/// The pair catalogue of the loaded banks: the entries of a catalogue class (any animation set of the people reads
/// the one catalogue); empty for a class the catalogue does not have.
[[nodiscard]] std::span<const PairAnimEntry> PairAnimClassList(uint16_t set, uint16_t classId);
/// The roles of a catalogue entry's variant, by the variant id its class entry carries; empty for an unknown id.
[[nodiscard]] std::span<const PairAnimRole> PairAnimVariant(uint16_t variantId, uint16_t set);

}  // namespace match
