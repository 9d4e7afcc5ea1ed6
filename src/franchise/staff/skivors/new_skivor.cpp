#include "franchise/staff/skivors/new_skivor.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/office_rows.h"
#include "franchise/data/text/text_format.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace franchise {
namespace {

/// The ratings of OPCA, in the order of the new row's fields: every rating that a skivor's overall is made of and
/// that develops, so that none of them starts at nothing.
constexpr std::array<FourCc, 21> kTemplateRatings = {
    "CSPC"_cc, "CMOT"_cc, "CETH"_cc, "COFF"_cc, "CDEF"_cc, "CCHM"_cc, "CKNW"_cc,
    "CHSG"_cc, "CHPE"_cc, "CROL"_cc, "CRQB"_cc, "CRRB"_cc, "CRWR"_cc, "CHTE"_cc,
    "CRDL"_cc, "CRLB"_cc, "CRDB"_cc, "CRSA"_cc, "CHST"_cc, "CRKS"_cc, "CRPS"_cc,
};
/// Each rating between the first and the last is drawn within 5 percent either side of the template's.
constexpr float kLeastShare = 0.95F;
constexpr float kShareSpread = 0.1F;

/// The playbooks of each philosophy, both ends included: the first five offensive, the rest defensive.
struct PlaybookRange {
    int32_t first;
    int32_t last;
};
constexpr std::array<PlaybookRange, 10> kPlaybookRanges = {{
    {53, 70},
    {83, 88},
    {78, 83},
    {75, 78},
    {70, 75},
    {3, 6},
    {6, 9},
    {18, 21},
    {9, 12},
    {12, 18},
}};
constexpr int32_t kOffensivePhilosophies = 5;

/// A number stands in place of the names of a player known only by it.
constexpr char kNumberName = '#';
/// Each name is cut to what its field holds, less its closing zero.
constexpr size_t kShortNameLength = 17;
constexpr size_t kFirstNameLength = 12;
constexpr size_t kLastNameLength = 15;

std::string Capitals(std::string text, size_t length)
{
    std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text.substr(0, length);
}

/// The name of a random row of a names table.
template <size_t N>
DbResult RandomName(DbQuery<N> query, std::string& name)
{
    std::vector<std::string> names;
    std::string row;
    DbScan rows(query, &row);
    while (rows.Next())
        names.push_back(row);
    DB_TRY(AllowNoRow(rows.Result()));
    if (names.empty())
        return DbResult::NoRow;
    name = names[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(names.size())))];
    return DbResult::Ok;
}

int32_t InRange(const PlaybookRange& range)
{
    return FranRandom(range.first, range.last + 1);
}

/// The body of a former player: broad for the big men of the lines, lean for a light player, between otherwise.
struct Body {
    int32_t fat = 0;     ///< CBFL
    int32_t muscle = 0;  ///< CBML
    int32_t height = 0;  ///< CHHT
};

/// A light player's weight, with this added, stays below kHeavyFrame.
constexpr int32_t kFrameAllowance = 160;
constexpr int32_t kHeavyFrame = 260;
constexpr int32_t kFullBody = 80;
constexpr int32_t kEvenBody = 50;

[[nodiscard]] bool BigMan(Position position)
{
    return (position >= Position::LT && position <= Position::RT) || position == Position::DT;
}

Body BodyOf(const FormerPlayer& player)
{
    Body body;
    const float u = FranRandomReal();
    if (BigMan(player.position)) {
        body.fat = kFullBody;
        body.height = core::TruncateTo<int32_t>(u * 10.0f + 5.0f);
    } else if (player.weight + kFrameAllowance < kHeavyFrame) {
        body.muscle = kFullBody;
        body.height = core::TruncateTo<int32_t>(u * 9.0f + 15.0f);
    } else {
        body.muscle = kEvenBody;
        body.fat = kEvenBody;
        body.height = core::TruncateTo<int32_t>(u * 4.0f + 10.0f);
    }
    return body;
}

/// The player's hair colour (PHCL) as a skivor's (CHHC).
[[nodiscard]] int32_t HairColourOf(int32_t playerHair)
{
    constexpr std::array<std::pair<int32_t, int32_t>, 4> kHair{{{1, 0}, {2, 2}, {4, 1}, {5, 4}}};
    constexpr int32_t kOtherHair = 3;
    for (const auto& [from, to] : kHair)
        if (from == playerHair)
            return to;
    return kOtherHair;
}

/// The player's skin (PSKI) as a skivor's (CSKI), and the hair style (CHHR) that goes with it.
[[nodiscard]] std::pair<int32_t, int32_t> SkinAndHairStyleOf(int32_t playerSkin)
{
    constexpr std::array<std::array<int32_t, 3>, 2> kSkins{{{0, 0, 5}, {1, 2, 2}}};
    constexpr std::pair<int32_t, int32_t> kOtherSkin{4, 2};
    for (const auto& [from, skin, style] : kSkins)
        if (from == playerSkin)
            return {skin, style};
    return kOtherSkin;
}

/// The catalogue kinds of a skivor's shirt, the two trousers he may wear, the kind and id of the goal whose first
/// value is his tie, and the type and id of his eyebrows.
constexpr std::array<int32_t, 2> kShirtKinds{5, 4};
constexpr std::array<int32_t, 2> kTrousers{502, 503};
constexpr int32_t kTieKind = 14;
constexpr int32_t kTieId = 0;
constexpr int32_t kEyebrowType = 2;
constexpr int32_t kEyebrowId = 2;
constexpr int32_t kShoes = 510;

/// A catalogue that lacks the row leaves the value 0; any other failure is returned.
DbResult TieOf(int32_t& tie)
{
    tie = 0;
    return AllowNoRow(DbExec("select GRTH into ? from COGR where GRTI = ? and COGT = ?"_q, &tie, kTieKind, kTieId));
}

DbResult EyebrowsOf(int32_t& eyebrows)
{
    eyebrows = 0;
    return AllowNoRow(
        DbExec("select HRPK into ? from CHHR where HRTD = ? and HRID = ?"_q, &eyebrows, kEyebrowType, kEyebrowId));
}

}  // namespace

DbResult NewSkivorAttributes(const FormerPlayer& player, std::vector<SkivorField>& fields)
{
    const OnDemandTable templates("OPCA"_cc);
    DB_TRY(templates.Result());
    for (size_t i = 0; i < kTemplateRatings.size(); ++i) {
        int32_t rating = 0;
        DB_TRY(DbExec("select ? into ? from OPCA where PPOS = ?"_q, kTemplateRatings[i], &rating, player.position));
        const bool varied = i > 0 && i + 1 < kTemplateRatings.size();
        if (varied)
            rating =
                core::TruncateTo<int32_t>((kLeastShare + kShareSpread * FranRandomReal()) * static_cast<float>(rating));
        fields.push_back({kTemplateRatings[i], rating});
    }
    return DbResult::Ok;
}

DbResult NewSkivorAppearance(const FormerPlayer& player, std::vector<SkivorField>& fields)
{
    const Body body = BodyOf(player);
    const auto [skin, hairStyle] = SkinAndHairStyleOf(player.skin);
    const std::optional<int32_t> face = FranRandomFaceForSkin(skin);
    const int32_t shirtKind = kShirtKinds[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(kShirtKinds.size())))];
    const int32_t shirt = FranGoalRandomOfType(shirtKind);
    const int32_t trousers = kTrousers[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(kTrousers.size())))];
    int32_t tie = 0;
    DB_TRY(TieOf(tie));
    int32_t eyebrows = 0;
    DB_TRY(EyebrowsOf(eyebrows));
    const SkivorField looks[] = {{"CHHR"_cc, hairStyle},
                                 {"CHHC"_cc, HairColourOf(player.hairColour)},
                                 {"CHEC"_cc, 0},
                                 {"CHEB"_cc, eyebrows},
                                 {"CHHT"_cc, body.height},
                                 {"CSKI"_cc, skin},
                                 {"CHFC"_cc, face.value_or(0)},
                                 {"COSO"_cc, kShoes},
                                 {"COLE"_cc, trousers},
                                 {"COSH"_cc, shirt},
                                 {"CHTY"_cc, tie},
                                 {"CBFL"_cc, body.fat},
                                 {"CBML"_cc, body.muscle}};
    fields.insert(fields.end(), std::begin(looks), std::end(looks));
    return DbResult::Ok;
}

OffenseAndDefense NewSkivorPlaybookPairs()
{
    const int32_t offense = FranRandom(0, kOffensivePhilosophies);
    const int32_t defense = FranRandom(kOffensivePhilosophies, static_cast<int32_t>(kPlaybookRanges.size()));
    return {offense, defense};
}

OffenseAndDefense NewSkivorPlaybookRanges(OffenseAndDefense philosophies)
{
    const auto offense = static_cast<size_t>(std::clamp(philosophies.offense, 0, kOffensivePhilosophies - 1));
    const auto defense = static_cast<size_t>(std::clamp<int32_t>(philosophies.defense, kOffensivePhilosophies,
                                                                 static_cast<int32_t>(kPlaybookRanges.size()) - 1));
    const int32_t offensivePlaybook = InRange(kPlaybookRanges[offense]);
    const int32_t defensivePlaybook = InRange(kPlaybookRanges[defense]);
    return {offensivePlaybook, defensivePlaybook};
}

DbResult NewSkivorNames(PlayerId player, SkivorNames& names)
{
    std::string first;
    std::string last;
    DB_TRY(DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player));
    if (last.starts_with(kNumberName)) {
        const OnDemandTable givenNames("SPNM"_cc);
        const OnDemandTable familyNames("DRYR"_cc);
        DB_TRY(givenNames.Result());
        DB_TRY(familyNames.Result());
        DB_TRY(RandomName("select PFNA into ? from SPNM"_q, first));
        DB_TRY(RandomName("select PLNA into ? from DRYR"_q, last));
    }
    names = {Capitals(InitialAndName(first, last), kShortNameLength), Capitals(first, kFirstNameLength),
             Capitals(last, kLastNameLength)};
    return DbResult::Ok;
}

}  // namespace franchise
