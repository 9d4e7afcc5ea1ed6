// The small tables beside PLAY: depth charts (DCHT, and DCGA, the match's copy), the scouting list (PTBS), the spans
// of a career by roster position (PLCP), playbook mastery (PBOT) and a player's season lines (PSOF).
#pragma once

#include "franchise/data/rows/play_row.h"

namespace franchise {

/// A depth chart, the franchise's or the running match's.
class DchtRow : public TableRow {
public:
    explicit DchtRow(TeamId team, PlayerTable table = PlayerTable::Franchise, FourCc orderField = FourCc::None);

    bool SelectPlayer(PlayerId player) { return SelectWhere({{"PGID"_cc, player}}); }
    /// kNoPlayer for an empty slot.
    [[nodiscard]] PlayerId PlayerAt(Position position, int32_t depth) const;
    /// kNoPlayer empties the slot; an empty slot with kNoPlayer is left as it is.
    DbResult SetPlayerAt(Position position, int32_t depth, PlayerId player);

private:
    TeamId team_;
};

/// The players listed for scouting.
[[nodiscard]] bool FranScoutingListed(PlayerId player);
/// Whether anybody is listed: the scouts' draft reports are written on the listed prospects.
[[nodiscard]] bool FranScoutingListHolds();
/// False, with nothing changed, for a player who is listed already.
[[nodiscard]] bool FranScoutingAdd(PlayerId player);
DbResult FranScoutingRemove(PlayerId player);

/// The players on waivers whom the user watches.
[[nodiscard]] bool FranWatchListed(PlayerId player);
/// False, with nothing changed, for a player who is watched already.
[[nodiscard]] bool FranWatchAdd(PlayerId player);

/// Where a season of a career falls for the roster position: 0 improving, 1 at the peak, 2 declining; kNoSpan
/// without a span for the position.
inline constexpr int32_t kNoSpan = 7;
[[nodiscard]] int32_t FranCareerSpanClass(RosterPosition position, int32_t season);

/// The seasons for which the team is good at a playbook; the playbook gets a row with 0 when it has none.
DbResult FranPlaybookMastery(int32_t playbook, int32_t& seasons);
DbResult FranSetPlaybookMastery(int32_t playbook, int32_t seasons);

/// The seasons for which the team is good at each playbook (PBOT), with the last playbook looked up kept at hand.
class PbotRow : public TableRow {
public:
    void OpenAll();
    /// 1 when the playbook has a row, which the row then stands on; 0, with nothing kept, when it has none.
    int32_t Select(int32_t playbook);
    /// Gives the playbook a row with 0 seasons when it has none.
    DbResult SelectOrAdd(int32_t playbook);
    /// The seasons of the selected playbook; kMissing when none is selected.
    [[nodiscard]] int32_t Boot() const { return boot_; }
    /// Writes the low byte of the value to the selected playbook; nothing without one.
    DbResult SetBoot(int32_t value);

private:
    int32_t playbook_ = kMissing;
    int32_t boot_ = kMissing;
};

/// The scouts' sentences of the team summary (PRCT, from the stream data file), walked one position at a time.
class PrctRow : public TableRow {
public:
    static constexpr int32_t kNoPosition = 31;

    /// The position's sentences, the highest band first; the table is loaded while they are open.
    void OpenForPosition(int32_t position);
    /// The sentence of the position's first band for the rating and career phase that holds the number, cut to length
    /// characters; false, with text left as it is, when the position has no sentences or no band holds the number.
    bool RangeText(int32_t position, int32_t rating, int32_t phase, int32_t number, std::string& text, size_t length);

private:
    int32_t position_ = kNoPosition;
};

/// How a player's in-game ratings change at each rating event of a play (DYAB, from the stream data file). The table
/// is loaded when it is opened and given up when the last row object reading it closes.
class DyabRow : public TableRow {
public:
    static constexpr size_t kChanges = 32;

    /// Loads DYAB when it is absent and opens it keyed by the event.
    void OpenAll();
    /// DY01..DY32 of the event's row, in that order; out is left as it is without the row or when it is null, and
    /// false then tells the caller that nothing was read.
    bool Read(int32_t event, int8_t* out);
};

/// A season's passing, receiving and rushing line, each group ending with a 0; all zero without a row.
using SeasonLine = std::array<int32_t, 24>;
[[nodiscard]] SeasonLine FranPlayerSeasonLine(PlayerId player, int32_t season);

}  // namespace franchise
