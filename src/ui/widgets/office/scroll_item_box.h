// The office's scrolling lists: each scroll item box gets one data provider by its kind, which the movie opens with
// a list kind, reads entry by entry and listing by listing, and closes. The providers serve a conversation's reply
// choices, the free-agent skivors or a team's players to call, the teams and skivors to call, and the task types that
// fit into a free calendar slot. The selection they make (a person, a team) is shared with the office screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

inline constexpr int32_t kScrollIdle = 7;

class ScrollDataProvider {
public:
    virtual ~ScrollDataProvider() = default;
    [[nodiscard]] virtual int32_t NumEntries() = 0;
    [[nodiscard]] virtual int32_t NumListings() = 0;
    /// The text of one listing of one entry; empty for an entry that cannot be reached.
    [[nodiscard]] virtual std::string GetData(int32_t entry, int32_t listing) = 0;
    virtual void OnSelect(int32_t first, int32_t second) = 0;
    virtual void OnOver(int32_t) {}
    virtual void Initialize() {}
    virtual void Shutdown() {}

    /// 7 while idle, else the list kind that opened it.
    int32_t state = kScrollIdle;
};

/// What the office's lists chose last: a skivor (2), a team or player (4), or nothing (7).
struct ScrollSelection {
    int32_t kind = kScrollIdle;
    int32_t id = 0;
    int32_t listTeam = 0;  ///< the team whose players the person list shows
};
[[nodiscard]] ScrollSelection& OfficeScrollSelection();

/// The scroll item box's natives; null for the others.
[[nodiscard]] kiv::KivHostFunction ScrollItemBoxNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
