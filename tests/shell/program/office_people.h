// Who the office shows at the start-of-year meeting: the user's head skivor at his desk, and his team's owner in the
// visitor's chair, each a figure of the room that shows that person and may be drawn.
#pragma once

#include "franchise/data/people_queries.h"
#include "office/people/task_cast.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "render/figures/character.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// What a test sees of one staff figure of the user's side; empty when the room has no figure of the role.
struct OfficePerson {
    int32_t person = -1;
    bool shown = false;
    bool drawable = false;  ///< not waiting on a change of his looks
    std::array<float, 3> at{};
};

/// A figure of the user's side by its role; side 1 is a visitor's (an interview's candidate is its head).
inline std::optional<OfficePerson> OfficeFigureOf(uint8_t role, uint8_t side = 0)
{
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i) {
        const render::SkivorFigure* figure = render::SkivorFigureAt(i);
        const render::Character* character = render::SkivorFigureCharacter(i);
        if (figure == nullptr || character == nullptr || figure->side != side || figure->role != role)
            continue;
        return OfficePerson{figure->person,
                            figure->shown,
                            render::SkivorFigureVisible(i) && render::SkivorChangeReady(i),
                            {character->position.x, character->position.y, character->position.z}};
    }
    return std::nullopt;
}

/// Checks the meeting's two people; `when` names the moment in the failure messages.
inline void ExpectTheMeetingsPeople(const std::string& when)
{
    constexpr uint8_t kHeadSkivorRole = 0;
    constexpr int32_t kHeadChairSeat = 0;
    const std::optional<OfficePerson> head = OfficeFigureOf(kHeadSkivorRole);
    const std::optional<OfficePerson> owner = OfficeFigureOf(static_cast<uint8_t>(office::kOwnerRole));
    ASSERT_TRUE(head && owner) << when << ": the meeting brings the head skivor and the owner";
    EXPECT_EQ(head->person, franchise::FranUserSkivorId()) << when;
    EXPECT_TRUE(head->shown && head->drawable) << when << ": the head skivor is drawn";
    const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    const std::optional<office::Placement> desk = office::OfficeSeatPlacement(room.Scene(), kHeadChairSeat);
    ASSERT_TRUE(desk) << when;
    EXPECT_EQ(head->at, desk->position) << when << ": the head skivor stands at his desk";
    EXPECT_EQ(owner->person, franchise::FranOwnerOfTeam(franchise::FranUserTeamId())) << when;
    EXPECT_TRUE(owner->shown && owner->drawable) << when << ": the owner is drawn";
    EXPECT_NE(owner->at, desk->position) << when << ": the owner has the visitor's chair";
}
