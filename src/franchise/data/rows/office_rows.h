// The office's small tables: the garment catalogue that people are dressed from (COGR), the owners' yearly goals
// catalogue (YRGL), short texts by year code (KGLC), and the office's lights (OFLT) and cameras (OFCM).
#pragma once

#include "franchise/data/rows/table_row.h"

namespace franchise {

/// A garment of the catalogue, read as one record. The key 5 (the base clothing) is never offered for choosing.
struct SkivorGoal {
    int32_t key = 0;   ///< GPKY
    int32_t type = 0;  ///< GRTI
    int32_t id = 0;    ///< COGT
    std::string name;  ///< COGN, cut at its first blank
    int32_t picture = 0;
    std::string shortName;  ///< GRTN, cut at its first blank
    int32_t size = 0;
    std::array<int32_t, 6> values{};  ///< GRTH, GRTL, GRTJ, GRTP, GRTE, GRTA
    int32_t descriptionId = 0;
    std::string description;
    bool open = false;  ///< GRTC
};

enum class GoalChoice { OpenOnly, All };

[[nodiscard]] std::optional<SkivorGoal> FranGoalByKey(int32_t key);
/// The goals of a type that may be offered; with OpenOnly those whose GRTC is 0.
[[nodiscard]] int32_t FranGoalCountOfType(int32_t type, GoalChoice choice);
/// The goal id (COGT) of the goal after (or before) the one with this key among its type's offered goals, round the
/// end; nothing when there is none.
[[nodiscard]] std::optional<int32_t> FranGoalNext(int32_t key, GoalChoice choice);
[[nodiscard]] std::optional<int32_t> FranGoalPrev(int32_t key, GoalChoice choice);
/// The key of a random goal of the type among those whose GRTC is set; 0 when there is none.
[[nodiscard]] int32_t FranGoalRandomOfType(int32_t type);

/// The items of a yearly goal of the catalogue, without the empty ones (item 66).
struct GoalItem {
    int32_t item = 0;
    int32_t value = 0;
};
[[nodiscard]] std::vector<GoalItem> FranYearlyGoalItems(int32_t goal);

/// The two texts of a year code; empty when there are none.
struct YearCodeTexts {
    std::string first;
    std::string second;
};
[[nodiscard]] YearCodeTexts FranYearCodeTexts(int32_t code);

struct OfficeLight {
    std::array<float, 24> values{};  ///< two lights' direction and colour, then ambient, two spots and shade
};
struct OfficeCamera {
    int32_t id = 0;
    std::array<float, 3> position{};
    std::array<float, 3> target{};
    int32_t kind = 0;
    float nearPlane = 0;
    float fieldOfView = 0;
};

[[nodiscard]] std::optional<OfficeLight> FranOfficeLight(int32_t lightSet);
[[nodiscard]] std::optional<OfficeCamera> FranOfficeCamera(int32_t camera);

}  // namespace franchise
