// The play-now options of the skivor screens: which rosters the two sides bring (the default rosters, the user's
// franchise team or a saved roster file), on which side of the field the user plays, and the entry that starts the
// game. The choices live in the quick game's team slots; the controller only shows them, and it lists the saved
// roster files through the save and load flow, whose listener it is for as long as it lives.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/value.h"
#include "match/flow/standalone/team_slots.h"
#include "ui/saves/save_load_state.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// One entry of a list option: its caption and, for a roster list, the roster it chooses.
struct PlayNowEntry {
    std::string caption;
    match::TeamSource source = match::TeamSource::League;
    int32_t file = 0;  ///< the roster file's position in the flow's roster list, for a saved file
};

/// A list option: left and right step through the entries, wrapping around.
struct PlayNowList {
    std::string name;
    std::vector<PlayNowEntry> entries;
    int32_t current = 0;
};

/// The four options in the order shown.
enum class PlayNowOption : int32_t { FirstRosters = 0, SecondRosters = 1, UserSide = 2, Start = 3 };
inline constexpr int32_t kPlayNowOptionCount = 4;

class PlayNowOptions final : public WidgetController, public SaveLoadListener {
public:
    /// Makes the options, becomes the flow's listener, fills the lists and refreshes.
    explicit PlayNowOptions(std::string path);
    ~PlayNowOptions() override;

    [[nodiscard]] const PlayNowList& Roster(int32_t side) const { return rosters_[static_cast<size_t>(side)]; }
    [[nodiscard]] const PlayNowList& UserSide() const { return userSide_; }
    [[nodiscard]] bool NeedsListing() const { return needsListing_; }

    /// Lists the roster files first when that was not done yet or the flow has no lists; else only fills the lists.
    void Refresh();
    /// Steps an option's list by one entry (-1 left, +1 right) and applies the entry.
    void Step(PlayNowOption option, int32_t step);
    /// The start entry: refuses a franchise team that cannot play, else loads the chosen roster file or starts.
    void Start();

    void ListingFinished(int32_t code, int32_t detail) override;
    void ReadFinished(int32_t code, int32_t detail) override;
    void StorageNotice(int32_t code) override;

private:
    void FillLists();
    void FillSide(int32_t side);
    void ShowSources();
    void CallMovie(std::string_view function) const;
    void StartMatch();

    std::array<PlayNowList, match::kTeamSlotCount> rosters_;
    PlayNowList userSide_;
    bool needsListing_ = true;
    bool inListingNotice_ = false;
    int32_t franchiseEntry_ = -1;  ///< where the franchise team's entry is; -1 without one
    int32_t firstFileEntry_ = 1;
};

/// What the expand button's native of that name answers for these options; the undefined value for a name that
/// is no native.
[[nodiscard]] kiv::KivValue* PlayNowOptionsNative(PlayNowOptions& options, std::string_view native);

}  // namespace ui
