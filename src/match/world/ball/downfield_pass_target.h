// The play's downfield pass target: the receiver who stood beyond the passer when a pass was released toward him.
// The release records him here with a set flag; he stays recorded until the next release records another.
#pragma once

#include "match/people/entity.h"

#include <optional>

namespace match {

struct FieldPlayer;

/// Records the receiver as the play's downfield pass target.
void SetDownfieldPassTarget(const FieldPlayer& receiver);
/// The recorded target's handle; empty while none has been set.
[[nodiscard]] std::optional<EntityHandle> DownfieldPassTarget();

}  // namespace match
