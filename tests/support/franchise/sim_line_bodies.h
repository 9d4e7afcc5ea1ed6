// The screens' hooks of a test that reads what the season writes to the simulation's log: it keeps the body lines, the
// ones that tell what happened, and lets the others go.
#pragma once

#include "franchise/season/hooks.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Keeps each body line of the log in the order the season wrote it.
class SimLineBodies final : public franchise::ScreenHooks {
public:
    void AddSimLine(franchise::SimLineKind kind, std::string_view text) override
    {
        if (kind == franchise::SimLineKind::Body)
            bodies.emplace_back(text);
    }
    std::vector<std::string> bodies;
};

}  // namespace test
