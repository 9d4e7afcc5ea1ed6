/*
 * Reads and changes skivors in the SKVR table, and rates them for a post. OverallForRole weighs
 * the thirteen skills by the post's row of CECI, and the staff averages, the summary and
 * SkivorRating01 all build on its result. The weights sit in one state shared by the whole file,
 * filled on the first rating and kept until FranRoleWeightsInvalidate. The user's skivor is the
 * row with CFUC set, so the methods that change that mark, his team or his CIGM flag also call
 * FranUserSkivorReset.
 */
#include "franchise/data/rows/skivor_row.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/players/attributes.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr FourCc kId = "CCID"_cc;
constexpr SkivorId kFirstCopiedId = 1004;
constexpr int32_t kDrivenEthic = 85;
constexpr int32_t kLaxEthic = 40;
constexpr int32_t kMostChange = 100;
constexpr int32_t kMostPoints = 127;
constexpr float kRatingScale = 99.0F;

/// The flags that mark the skivor who was the user's before the present one.
constexpr FourCc kFormerUserFlags[] = {"CFDA"_cc, "CFRP"_cc, "CFFA"_cc, "CFFR"_cc, "CFDP"_cc, "CFRR"_cc, "CFCO"_cc};

/// The position groups, each with a position that stands for it, in the order in which ties are broken.
struct GroupField {
    FourCc field;
    Position position;
};
// GroupRatingRanked reads each group through its position, so GroupFieldOf must map that position
// back to the same field.
constexpr std::array<GroupField, 9> kGroups{{
    {"CRQB"_cc, Position::QB},
    {"CRWR"_cc, Position::WR},
    {"CHTE"_cc, Position::TE},
    {"CRRB"_cc, Position::HB},
    {"CROL"_cc, Position::C},
    {"CRDL"_cc, Position::DT},
    {"CRLB"_cc, Position::MLB},
    {"CRDB"_cc, Position::CB},
    {"CHST"_cc, Position::K},
}};

// None marks a position without a group: PositionRating then answers 0, and SetPositionRating
// refuses with NoSuchField.
FourCc GroupFieldOf(Position position)
{
    switch (position) {
    case Position::QB:
        return "CRQB"_cc;
    case Position::HB:
    case Position::FB:
        return "CRRB"_cc;
    case Position::WR:
        return "CRWR"_cc;
    case Position::TE:
        return "CHTE"_cc;
    case Position::LT:
    case Position::LG:
    case Position::C:
    case Position::RG:
    case Position::RT:
        return "CROL"_cc;
    case Position::LE:
    case Position::RE:
    case Position::DT:
        return "CRDL"_cc;
    case Position::LOLB:
    case Position::MLB:
    case Position::ROLB:
        return "CRLB"_cc;
    case Position::CB:
    case Position::FS:
    case Position::SS:
        return "CRDB"_cc;
    case Position::K:
    case Position::P:
        return "CHST"_cc;
    default:
        return FourCc::None;
    }
}

/// The weights that make a post's overall of a skivor's skills, from CECI.
struct RoleWeights {
    // The weighted skill average that counts as 99, and below it the one that counts as 0.
    int8_t high = 0;
    int8_t low = 0;
    std::array<int8_t, kSkivorSkillCount> weights{};
};

struct SkivorState {
    bool weightsLoaded = false;
    std::array<RoleWeights, kStaffPostCount> roles{};
};

SkivorState state;

// In the order of kSkivorSkillFields, because OverallForRole multiplies weight i by the rating of
// type i + 1.
constexpr FourCc kWeightFields[kSkivorSkillCount] = {"CMWT"_cc, "CSWT"_cc, "CPEW"_cc, "CWEW"_cc, "CQKW"_cc,
                                                     "CRKW"_cc, "CWKW"_cc, "CTKW"_cc, "COKW"_cc, "CDLW"_cc,
                                                     "CLKW"_cc, "CDKW"_cc, "CSKW"_cc};

// Averages the overalls of those who hold the posts, each rated for his own post. A vacant post
// clears allFilled but stays out of the divisor: 80, 71 and a vacancy give 151 / 2 = 75, with the
// fraction dropped.
StaffAverage AverageOf(std::initializer_list<StaffPost> posts)
{
    const TeamId team = FranSkivorTeam(FranUserSkivorId());
    StaffAverage average;
    int32_t sum = 0;
    int32_t count = 0;
    const SkvrRow skivors;
    for (const StaffPost post : posts) {
        const std::optional<SkivorId> skivor = FranSkivorByTeamRole(team, post);
        if (!skivor) {
            average.allFilled = false;
            continue;
        }
        sum += skivors.OverallForRole(*skivor);
        ++count;
    }
    average.average = count > 0 ? sum / count : 0;
    return average;
}

bool HasRunningContract(SkivorId skivor)
{
    return skivor != SkvrRow::kNobody && FranSkivorYearsLeft(skivor) != 0;
}

TeamId TeamOrUsers(TeamId team)
{
    return team == kNoTeam ? FranUserTeamId() : team;
}

}  // namespace

DbResult SkvrRow::OpenTeamStaff(TeamId team, StaffPost post, const DbOrder& order)
{
    DbCond where = DbCol("TGID"_cc) == team;
    // None has to leave the condition out, since comparing with it would look for rows that store
    // None as their post.
    if (post != StaffPost::None)
        where = where && DbCol("COPS"_cc) == post;
    Open("SKVR"_cc, {kId}, order, where);
    return Result();
}

// The source is read before anything is deleted, so a skivor who can't be read leaves the target's
// row untouched. It also lets a skivor be copied onto his own id, as his row is already in memory
// when it is deleted.
DbResult SkvrRow::CopyTo(SkivorId skivor, SkivorId target)
{
    DbValueList row;
    DB_TRY(DbBuildValueList("SKVR"_cc, row));
    DB_TRY(ReadWhere({{kId, skivor}}, row));
    row.Set(kId, target);
    DB_TRY(DbDelete(DbTableList("SKVR"_cc), DbCol(kId) == target));
    return DbInsertRow("SKVR"_cc, row);
}

DbResult SkvrRow::CopyAsNew(SkivorId skivor, SkivorId& copy)
{
    DB_TRY(NextId(kFirstCopiedId, copy));
    DB_TRY(CopyTo(skivor, copy));
    // Replaces whatever this object had open with a cursor over all skivors, highest id first.
    Open("SKVR"_cc, {kId}, {{kId, DbDirection::Descending}});
    return Result();
}

SkivorId SkvrRow::SelectByTeamRole(TeamId team, StaffPost post)
{
    if (post == StaffPost::GeneralManager)
        return ActingGeneralManager(team);
    const std::optional<SkivorId> skivor = FranSkivorByTeamRole(team, post);
    if (!skivor)
        return kNobody;
    // The result of Select is dropped on purpose: the id is right even if the open cursor doesn't
    // contain him.
    if (IsOpen())
        static_cast<void>(Select(*skivor));
    return *skivor;
}

// Tries three sources in turn: the skivor flagged with CIGM, the holder of the manager's post, and
// last the head. Only a team that has none of them yields kNobody.
SkivorId SkvrRow::ActingGeneralManager(TeamId team)
{
    SkivorId skivor = kNobody;
    if (DbExec("select CCID into ? from SKVR where TGID = ? and CIGM = 1"_q, &skivor, team) == DbResult::Ok)
        return skivor;
    if (const std::optional<SkivorId> manager = FranSkivorByTeamRole(team, StaffPost::GeneralManager))
        return *manager;
    return FranSkivorByTeamRole(team, StaffPost::Head).value_or(kNobody);
}

SkivorId SkvrRow::HighestPaidAssistant(TeamId team)
{
    SkivorId best = kNoSkivor;
    int32_t bestPay = 0;
    SkivorId skivor = kNobody;
    int32_t post = 0;
    int32_t pay = 0;
    DbScan staff("select CCID into ?, COPS into ?, CSAL into ? from SKVR where TGID = ?"_q, &skivor, &post, &pay, team);
    while (staff.Next()) {
        // The strict comparison against a start of 0 passes over the unpaid, and among equal
        // salaries keeps the one scanned first.
        if (IsAssistantPost(static_cast<StaffPost>(post)) && pay > bestPay) {
            best = skivor;
            bestPay = pay;
        }
    }
    return best;
}

std::vector<StaffPost> SkvrRow::FilledRoles(TeamId team)
{
    const TeamId whose = TeamOrUsers(team);
    std::vector<StaffPost> filled;
    for (const StaffPost post : kStaffPosts) {
        // A head who also acts as manager fills both posts here, so one skivor can account for two
        // entries.
        const SkivorId skivor = post == StaffPost::GeneralManager ? ActingGeneralManager(whose)
                                                                  : FranSkivorByTeamRole(whose, post).value_or(kNobody);
        if (HasRunningContract(skivor))
            filled.push_back(post);
    }
    return filled;
}

// Not the complement of FilledRoles: a head's or manager's post without a running contract appears
// in neither list.
std::vector<StaffPost> SkvrRow::VacantRoles(TeamId team)
{
    const TeamId whose = TeamOrUsers(team);
    std::vector<StaffPost> vacant;
    for (const StaffPost post : kStaffPosts) {
        if (IsAssistantPost(post) && !HasRunningContract(FranSkivorByTeamRole(whose, post).value_or(kNobody)))
            vacant.push_back(post);
    }
    return vacant;
}

DbResult SkvrRow::SetUserSkivor(SkivorId skivor)
{
    DbValueList former{{"CFUC"_cc, 0}};
    DbValueList user{{"CFUC"_cc, 1}};
    for (const FourCc flag : kFormerUserFlags) {
        former.Add(flag, 1);
        user.Add(flag, 0);
    }
    // Must come before the new mark is set, or this update would match the new skivor as well and
    // hand him over too. It may find no row, as there need not be a user's skivor yet. Passing the
    // present one again is harmless, since the second update restores his flags.
    DB_TRY(AllowNoRow(DbUpdate(DbTableList("SKVR"_cc), DbCol("CFUC"_cc) == 1, former)));
    // Stands before the early return so that the reset also happens when kNobody leaves no user's
    // skivor.
    FranUserSkivorReset();
    if (skivor == kNobody)
        return DbResult::Ok;
    return DbUpdateFirst(DbTableList("SKVR"_cc), DbCol(kId) == skivor, user);
}

DbResult SkvrRow::MoveUserSkivorToTeam(TeamId team)
{
    FranUserSkivorReset();
    return DbExec("update SKVR set TGID = ? where CFUC = 1"_q, team);
}

DbResult SkvrRow::SetCigm(SkivorId skivor, bool actsAsManager)
{
    // Asked before the write, while the reset follows only a write that succeeded.
    const bool isUser = skivor == FranUserSkivorId();
    DB_TRY(SetField(skivor, "CIGM"_cc, actsAsManager));
    if (isUser)
        FranUserSkivorReset();
    return DbResult::Ok;
}

PersonKind SkvrRow::Kind(SkivorId skivor) const
{
    return static_cast<PersonKind>(Field(skivor, "COTY"_cc));
}

StaffPost SkvrRow::Role(SkivorId skivor) const
{
    return static_cast<StaffPost>(Field(skivor, "COPS"_cc, static_cast<int32_t>(StaffPost::None)));
}

// Types 1 to 13 index the skill fields directly, Chemistry (14) and Knowledge (17) have fields of
// their own, and any other number gives 0. The mask keeps the low byte, so a field that reads as
// -1 comes out as 255.
int32_t SkvrRow::RatingByType(SkivorId skivor, SkivorRating type) const
{
    const auto number = static_cast<size_t>(type);
    if (type == SkivorRating::Chemistry)
        return Field(skivor, "CCHM"_cc, kUnknown) & 0xFF;
    if (type == SkivorRating::Knowledge)
        return Field(skivor, "CKNW"_cc, kUnknown) & 0xFF;
    // The number is unsigned, so a negative type has become a huge one and fails the upper bound.
    if (number < 1 || number > kSkivorSkillCount)
        return 0;
    return Field(skivor, kSkivorSkillFields[number - 1]) & 0xFF;
}

int32_t SkvrRow::PositionRating(SkivorId skivor, Position position) const
{
    const FourCc field = GroupFieldOf(position);
    return field == FourCc::None ? 0 : Field(skivor, field) & 0xFF;
}

DbResult SkvrRow::SetPositionRating(SkivorId skivor, Position position, int32_t rating)
{
    const FourCc field = GroupFieldOf(position);
    if (field == FourCc::None)
        return DbResult::NoSuchField;
    // Only the low eight bits are stored, so the caller must keep the rating within 0 to 255.
    return SetField(skivor, field, static_cast<uint8_t>(rating));
}

int32_t SkvrRow::MotivationBlend(SkivorId skivor, Position position) const
{
    // Whole-number division drops the half: 80 and 75 blend to 77.
    return (Cmot(skivor) + PositionRating(skivor, position)) / 2;
}

EthicClass SkvrRow::EthicClass(SkivorId skivor) const
{
    // 85 and above is Driven, 40 to 84 Ordinary, and 39 or less Lax.
    const int32_t ethic = Ceth(skivor);
    if (ethic >= kDrivenEthic)
        return EthicClass::Driven;
    return ethic < kLaxEthic ? EthicClass::Lax : EthicClass::Ordinary;
}

EthicClass SkvrRow::UserEthicClass() const
{
    // Inside the class this name finds the member function, so the id is classified and not cast
    // to the enum.
    return EthicClass(FranUserSkivorId());
}

RatedField SkvrRow::GroupRatingRanked(SkivorId skivor, size_t rank) const
{
    std::array<RatedField, kGroups.size()> groups{};
    for (size_t i = 0; i < kGroups.size(); ++i)
        groups[i] = {kGroups[i].field, PositionRating(skivor, kGroups[i].position)};
    // A selection sort: each place takes the first of the best that follow, and swaps with it. Equal ratings mostly
    // keep the order above, but a swap can carry one behind its equals, and the screens rank them so.
    for (size_t i = 0; i < groups.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < groups.size(); ++j) {
            if (groups[j].rating > groups[best].rating)
                best = j;
        }
        // With 70, 70 and 90, the 90 changes places with the first 70, which then ranks behind the
        // second. A stable sort would give a different order.
        std::swap(groups[i], groups[best]);
    }
    // Ranks count from 0; from 9 on, the answer is an empty field with rating 0.
    return rank < groups.size() ? groups[rank] : RatedField{};
}

RatedField SkvrRow::StrongestTrait(SkivorId skivor) const
{
    const RatedField best = BestGroup(skivor);
    const std::array<RatedField, 5> traits{{
        {"CMOT"_cc, Cmot(skivor) & 0xFF},
        {"CHSG"_cc, Chsg(skivor) & 0xFF},
        {"CETH"_cc, Ceth(skivor) & 0xFF},
        {"CHPE"_cc, Chpe(skivor) & 0xFF},
        best,
    }};
    // The first of equal maxima wins, so motivation comes before the other traits, and the best
    // position group wins only when it is strictly higher.
    return *std::ranges::max_element(traits, std::less<>{}, &RatedField::rating);
}

// Takes the weighted average of the skills and stretches it so that the post's low end becomes 0
// and its high end 99. The post need not be the skivor's own, which allows rating him for a job he
// doesn't hold.
int32_t SkvrRow::OverallForRole(SkivorId skivor, StaffPost post, Limit limit) const
{
    if (skivor == kNobody || !Exists(skivor))
        return 0;
    // A table that failed to load leaves every weight 0, which rates the skivor 0 below.
    static_cast<void>(FranLoadRoleWeights());
    const StaffPost role = post == StaffPost::None ? Role(skivor) : post;
    if (!IsStaffPost(role))
        return 0;
    const RoleWeights& weights = state.roles[static_cast<size_t>(role)];
    float sum = 0;
    float total = 0;
    for (size_t i = 0; i < kSkivorSkillCount; ++i) {
        const int8_t weight = weights.weights[i];
        if (weight == 0)
            continue;
        sum += weight;
        total +=
            static_cast<float>(weight) * static_cast<float>(RatingByType(skivor, static_cast<SkivorRating>(i + 1)));
    }
    // Both this and the numerator carry the factor sum, so the weights need not add up to any
    // fixed total. With ends 40 and 90, an average of 60 gives 20 * 99 / 50 = 39.6, and the added
    // half makes it 40 once truncated.
    const float span = sum * static_cast<float>(weights.high - weights.low) / kRatingScale;
    if (span == 0)
        return 0;  // a post without weights, or whose ends are equal, rates nobody
    const float overall = (total - static_cast<float>(weights.low) * sum) / span + 0.5F;
    if (overall <= 0)
        return 0;
    const auto result = core::TruncateTo<int32_t>(overall);
    // Skills above the high end pass 99: with ends 40 and 90, an average of 95 gives 109, which
    // Limit::None returns as it is.
    return limit == Limit::Highest ? std::min(result, kHighestRating) : result;
}

std::array<int32_t, 1 + kSkivorSkillCount> SkvrRow::RatingSummary(SkivorId skivor) const
{
    std::array<int32_t, 1 + kSkivorSkillCount> summary{};
    summary[0] = OverallForRole(skivor);
    for (size_t i = 0; i < kSkivorSkillCount; ++i)
        summary[1 + i] = Field(skivor, kSkivorSkillFields[i]) & 0xFF;
    return summary;
}

StaffAverage SkvrRow::StaffAverageAll()
{
    using enum StaffPost;
    return AverageOf({Head, ScoutingDirector, OffensiveCoordinator, DefensiveCoordinator, SpecialTeams, Quarterbacks,
                      RunningBacks, Receivers, TightEnds, OffensiveLine, DefensiveLine, Linebackers, DefensiveBacks});
}

StaffAverage SkvrRow::StaffAverageOffense()
{
    using enum StaffPost;
    return AverageOf(
        {Head, OffensiveCoordinator, SpecialTeams, Quarterbacks, RunningBacks, Receivers, TightEnds, OffensiveLine});
}

StaffAverage SkvrRow::StaffAverageDefense()
{
    using enum StaffPost;
    // Head and SpecialTeams count for the offense and the defense alike, while the
    // ScoutingDirector enters only the average of all.
    return AverageOf({Head, DefensiveCoordinator, SpecialTeams, DefensiveLine, Linebackers, DefensiveBacks});
}

DbResult SkvrRow::AddProgression(SkivorId skivor, std::span<const int8_t, kSkivorSkillCount> changes)
{
    if (skivor == kNobody || !Exists(skivor))
        return DbResult::NoRow;
    DbValueList points(kSkivorPointFields);
    DB_TRY(ReadWhere({{kId, skivor}}, points));
    for (size_t i = 0; i < kSkivorSkillCount; ++i) {
        // A change beyond the scale counts as its end, so that no sum falls below nothing.
        const int32_t change = std::clamp<int32_t>(changes[i], -kMostChange, kMostChange);
        // Shifts -100..100 to 0..200 before scaling, so -100 adds 0, 0 adds 63, 25 adds 79 and 100
        // adds 127. A change of 0 therefore still brings points.
        const int32_t added = (change + kMostChange) * kMostPoints / (2 * kMostChange);
        // Points stop at 127 and the surplus is lost: 100 + 79 is stored as 127.
        points[i] = std::min(points[i].Int() + added, kMostPoints);
    }
    return WriteWhere({{kId, skivor}}, points);
}

// Only the call that does the loading can report a failure; later ones return Ok until the weights
// are invalidated. If a row can't be read, the posts before it keep their weights and the rest
// stay 0.
DbResult FranLoadRoleWeights()
{
    if (state.weightsLoaded)
        return DbResult::Ok;
    // Cleared first, so that a post that CECI no longer lists doesn't keep its weights from an
    // earlier load.
    state.roles = {};
    state.weightsLoaded = true;  // also after a failure, which would only repeat itself
    const OnDemandTable weights("CECI"_cc);
    DB_TRY(weights.Result());
    DbValueList fields{"COPS"_cc, "CRDH"_cc, "CRLO"_cc};
    fields.Add(kWeightFields);
    DbScan rows(DbTableList("CECI"_cc), {});
    while (rows.Next()) {
        DB_TRY(rows.Read(fields));
        const auto post = static_cast<size_t>(fields.Int("COPS"_cc));
        // A negative post turns into a huge unsigned number, so this one test keeps both ends
        // inside the array.
        if (post >= kStaffPostCount)
            continue;
        // If two rows name the same post, the later one replaces the earlier.
        RoleWeights& role = state.roles[post];
        role.high = static_cast<int8_t>(fields.Int("CRDH"_cc));
        role.low = static_cast<int8_t>(fields.Int("CRLO"_cc));
        for (size_t i = 0; i < kSkivorSkillCount; ++i)
            role.weights[i] = static_cast<int8_t>(fields.Int(kWeightFields[i]));
    }
    return rows.Result();
}

// Needed whenever CECI changes. The old weights stay in memory until the next rating loads them
// anew.
void FranRoleWeightsInvalidate()
{
    state.weightsLoaded = false;
}

float SkivorRating01(SkivorId skivor)
{
    constexpr int32_t kUnreadRating = 50;
    constexpr float kRatingTop = 99.0F;
    const SkvrRow skivors;
    // Exists is asked first because OverallForRole answers 0 for an unknown skivor, which would
    // rate him worst; this way he gets 50 / 99, about 0.51.
    const int32_t rating = skivors.Exists(skivor) ? skivors.OverallForRole(skivor) : kUnreadRating;
    return static_cast<float>(rating) / kRatingTop;
}

}  // namespace franchise
