// The starter playbooks from their text: formation sets (content/playbooks/sets.txt) and an offense and a defense
// book (offense.txt, defense.txt), each of families, formations and plays. A play names, for each player it gives
// work to, an entry and option of the designer's menus for that player, or the commands themselves; the rest get
// the defaults of the play's kind. The books are built into playbook databases as the match reads them.
#pragma once

#include "content/common/job.h"
#include "content/database/schema.h"
#include "content/playbooks/text_lines.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content::playbooks {

inline constexpr size_t kSlots = 11;

/// A spot that a player of the set may go in motion to before the snap: "M1ri" to "M5ri" to the right, "M1le" to
/// "M5le" to the left. A preferred spot leads its group when several players share its name.
struct MotionSpot {
    std::string name;
    float x = 0;
    float y = 0;
    bool preferred = false;
};

/// A defender's spot under one of the defence's pre-snap adjustments, named as the match calls it: the line's
/// "DL_P" (pinch), "DL_S" (spread), "DL_L" and "DL_R" (slide a gap to the left or right, as x runs); the linebackers'
/// "LB_P", "LB_S", "LB_L" and "LB_R" alike; "Blit", a blitz look; "Tigh" and "Loos", tight and loose coverage. A
/// defender without a spot for the called name keeps his own.
struct ShiftSpot {
    std::string name;
    float x = 0;
    float y = 0;
};

struct SetPosition {
    std::string label;
    uint8_t role = 0;         ///< the line-up role (the match's position codes)
    uint8_t eligibility = 0;  ///< 1 wide out, 2 tight end, 3 back, 4 passer, 0 none
    float x = 0;
    float y = 0;
    int32_t facing = 90;  ///< degrees, 90 downfield
    int32_t stance = 1;
    int32_t order = 0;
    std::vector<MotionSpot> motions;
    std::vector<ShiftSpot> shifts;
};

struct FormationSet {
    int32_t id = 0;
    std::string name;
    bool flip = false;
    int32_t type = 0;
    std::array<SetPosition, kSlots> positions{};
    std::filesystem::path file;
    size_t line = 0;
};

/// The sets of the sets file, by id.
[[nodiscard]] std::map<int32_t, FormationSet> ReadSets(const std::filesystem::path& file);

/// A built book: its database image, the items of "gamedata.dat" that hold it, and what the call scripts may name
/// of it: its plays' ids by name, and each computer group's plays with their weights.
struct BuiltBook {
    std::vector<uint8_t> image;
    std::vector<int32_t> items;
    bool offense = true;
    std::map<std::string, int32_t> playIds;
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> groups;
};

/// Reads a book and builds its database; throws content::Error naming the file and line of the fault.
[[nodiscard]] BuiltBook BuildBook(const Schema& schema, const std::map<int32_t, FormationSet>& sets,
                                  const std::filesystem::path& file);

/// Compiles the books and the call scripts into "gamedata.dat".
void CompilePlaybooks(const Job& job);

}  // namespace content::playbooks
