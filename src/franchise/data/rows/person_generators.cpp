// The owner and agent generators: one rule for each field of the new row, applied in order, so that a rule may use
// what earlier ones wrote. Every rule draws its own numbers from the franchise's stream.

#include "franchise/data/on_demand.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/person_rows.h"
#include "franchise/data/text/text_format.h"
#include "franchise/season/fran_random.h"

namespace franchise {
namespace {

constexpr int32_t kShortNameLength = 16;
constexpr int32_t kMostBuild = 100;
constexpr int32_t kOwnerMostMuscle = 50;
constexpr int32_t kOwnerShirtGoals = 5;
constexpr int32_t kAgentShirtGoals = 4;
constexpr int32_t kEyebrowHairType = 2;
constexpr int32_t kAgentHairType = 0;

enum class Rule {
    Range,            ///< low + r (high - low), cut
    Fixed,            ///< low, with no draw
    NewId,            ///< the row's own id; done by the driver
    Team,             ///< the team given to the driver
    GivenName,        ///< a random given name
    FamilyName,       ///< a random family name
    ShortName,        ///< "J.Smith" of the two names
    OwnerFace,        ///< a face of 41..45, and its skin
    AgentFace,        ///< a face of 1..39, and its skin
    OwnerBuild,       ///< the body's fat and muscle, muscle at most 50
    AgentBuild,       ///< the same without the cap
    OwnerShirt,       ///< a goal key of the owners' goals
    AgentShirt,       ///< a goal key of either kind
    Eyebrows,         ///< one of the eyebrow styles
    OwnerHair,        ///< by his skin
    AgentHair,        ///< one of the hair styles
    AgentHairColour,  ///< one of the hair colours
    AgentTeam,        ///< a league team
    Negotiation,      ///< his skill at the table, most often middling
    AgencyName,       ///< a random agency
};

struct FieldRule {
    FourCc field;
    Rule rule;
    int32_t low = 0;
    int32_t high = 0;
};

constexpr FieldRule kOwnerRules[] = {
    {"OWID"_cc, Rule::NewId},           {"TGID"_cc, Rule::Team},
    {"CRFN"_cc, Rule::GivenName},       {"CRLN"_cc, Rule::FamilyName},
    {"CLNA"_cc, Rule::ShortName},       {"CAGE"_cc, Rule::Range, 0, 0},
    {"OFSI"_cc, Rule::Range, 1, 1},     {"OOSC"_cc, Rule::Range, 1, 1},
    {"CFUC"_cc, Rule::Range, 0, 0},     {"CFRP"_cc, Rule::Range, 1, 1},
    {"CFFA"_cc, Rule::Range, 1, 1},     {"CFDA"_cc, Rule::Range, 1, 1},
    {"CFDP"_cc, Rule::Range, 1, 1},     {"CFRR"_cc, Rule::Range, 1, 1},
    {"CFFR"_cc, Rule::Range, 1, 1},     {"CFEX"_cc, Rule::Range, 1, 1},
    {"OFRN"_cc, Rule::Range, 0, 0},     {"OFRB"_cc, Rule::Range, 0, 0},
    {"OFRT"_cc, Rule::Range, 0, 0},     {"OFYR"_cc, Rule::Range, 0, 0},
    {"CFCO"_cc, Rule::Range, 1, 1},     {"TRUS"_cc, Rule::Range, 45, 55},
    {"OWNF"_cc, Rule::Range, 0, 4},     {"OWNM"_cc, Rule::Range, 0, 3},
    {"SLTM"_cc, Rule::Range, 0, 0},     {"CHFC"_cc, Rule::OwnerFace},
    {"CBFL"_cc, Rule::OwnerBuild},      {"COSH"_cc, Rule::OwnerShirt},
    {"COLE"_cc, Rule::Range, 502, 503}, {"COSO"_cc, Rule::Range, 510, 510},
    {"CHEB"_cc, Rule::Eyebrows},        {"CHHT"_cc, Rule::Range, 5, 24},
    {"CHTY"_cc, Rule::Fixed, 0},        {"CHHR"_cc, Rule::OwnerHair},
    {"CHHC"_cc, Rule::Fixed, 4},        {"CHEC"_cc, Rule::Range, 0, 4},
};

constexpr FieldRule kAgentRules[] = {
    {"AGID"_cc, Rule::NewId},           {"TGID"_cc, Rule::AgentTeam},       {"PAFN"_cc, Rule::GivenName},
    {"PALN"_cc, Rule::FamilyName},      {"CLNA"_cc, Rule::ShortName},       {"CAGE"_cc, Rule::Range, 40, 45},
    {"CHSD"_cc, Rule::Range, 0, 0},     {"TRUS"_cc, Rule::Range, 45, 55},   {"SGEN"_cc, Rule::Negotiation},
    {"AGNM"_cc, Rule::AgencyName},      {"CBFL"_cc, Rule::AgentBuild},      {"COSH"_cc, Rule::AgentShirt},
    {"COLE"_cc, Rule::Range, 502, 503}, {"COSO"_cc, Rule::Range, 510, 510}, {"CHHR"_cc, Rule::AgentHair},
    {"CHHC"_cc, Rule::AgentHairColour}, {"CHFC"_cc, Rule::AgentFace},       {"CHEB"_cc, Rule::Eyebrows},
    {"CHHT"_cc, Rule::Range, 5, 24},    {"CHTY"_cc, Rule::Fixed, 0},        {"CHEC"_cc, Rule::Range, 0, 4},
};

/// His skill at the table: the draw picks a band, and the same draw a place in it.
struct NegotiationBand {
    float below;
    int32_t base;
};
constexpr NegotiationBand kNegotiationBands[] = {{0.15F, 90}, {0.5F, 80}, {0.85F, 70}, {1.0F, 60}};
constexpr float kNegotiationSpread = 9.0F;

int32_t Scaled(float r, int32_t low, int32_t high)
{
    return low + core::TruncateTo<int32_t>(r * static_cast<float>(high - low));
}

/// A random row's text of a list of names in the stream file.
std::string RandomText(FourCc table, FourCc field)
{
    const OnDemandTable names(table);
    const int32_t count = DbCount("select * from ?"_q, table);
    const int32_t pick = core::RandInt(FranRandomGenerator(), count);
    std::string text;
    DbScan rows("select ? into ? from ?"_q, field, &text, table);
    return rows.Fetch(pick) ? text : std::string();
}

/// The goal key of a random one of the open goals of that type; 0 when there is none.
int32_t RandomGoalKey(int32_t type)
{
    const float r = FranRandomReal();
    const int32_t count = DbCount("select * from COGR where GRTI = ? and GRTC != 0"_q, type);
    int32_t key = 0;
    DbScan goals("select GPKY into ? from COGR where GRTI = ? and GRTC != 0"_q, &key, type);
    return count > 0 && goals.Fetch(core::TruncateTo<int32_t>(r * static_cast<float>(count))) ? key : 0;
}

int32_t HairStyleCount(int32_t type)
{
    return DbCount("select * from CHHR where HRTD = ?"_q, type);
}

/// The rules draw a style by its id within its type (HRID); the person's row keeps the key of its row (HRPK), which
/// is what the figures look the style up by.
DbResult HairStyleKey(int32_t type, int32_t id, int32_t& key)
{
    return DbExec("select HRPK into ? from CHHR where HRTD = ? and HRID = ?"_q, &key, type, id);
}

class Generator {
public:
    Generator(PersonRow& row, TeamId team) : row_(row), team_(team) {}

    DbResult Apply(std::span<const FieldRule> rules)
    {
        DbResult result = DbResult::Ok;
        for (const FieldRule& rule : rules) {
            result = ApplyOne(rule);
            if (result != DbResult::Ok)
                return result;
        }
        return result;
    }

private:
    DbResult Write(FourCc field, DbValue value) { return row_.SetField(PersonRow::kCurrent, field, std::move(value)); }

    DbResult Build(int32_t mostMuscle)
    {
        const float fat = FranRandomReal() * kMostBuild;
        // The muscle shares what the fat leaves, the fat counted before it is cut to a whole number.
        const float muscle = FranRandomReal() * (static_cast<float>(kMostBuild) - fat);
        DB_TRY(Write("CBFL"_cc, core::TruncateTo<int32_t>(fat)));
        return Write("CBML"_cc, std::min(core::TruncateTo<int32_t>(muscle), mostMuscle));
    }

    DbResult WriteStyle(FourCc field, int32_t type, int32_t id)
    {
        int32_t key = 0;
        DB_TRY(HairStyleKey(type, id, key));
        return Write(field, key);
    }

    DbResult Face(FourCc field, int32_t low, int32_t span)
    {
        const int32_t face = core::TruncateTo<int32_t>(FranRandomReal() * static_cast<float>(span) + low);
        DB_TRY(Write(field, face));
        return Write("CSKI"_cc, FranFaceSkin(face));
    }

    DbResult ApplyOne(const FieldRule& rule)
    {
        const FourCc field = rule.field;
        switch (rule.rule) {
        case Rule::Range:
            return Write(field, Scaled(FranRandomReal(), rule.low, rule.high));
        case Rule::Fixed:
            return Write(field, rule.low);
        case Rule::NewId:
            return DbResult::Ok;
        case Rule::Team:
            return Write(field, team_);
        case Rule::GivenName:
            return Write(field, RandomText("SPNM"_cc, "PFNA"_cc));
        case Rule::FamilyName:
            return Write(field, RandomText("DRYR"_cc, "PLNA"_cc));
        case Rule::ShortName: {
            const std::string name = InitialAndName(row_.FirstName(), row_.LastName());
            return Write(field, name.substr(0, kShortNameLength));
        }
        case Rule::OwnerFace:
            return Face(field, 41, 5);
        case Rule::AgentFace:
            return Face(field, 1, 39);
        case Rule::OwnerBuild:
            return Build(kOwnerMostMuscle);
        case Rule::AgentBuild:
            return Build(kMostBuild);
        case Rule::OwnerShirt:
            return Write(field, RandomGoalKey(kOwnerShirtGoals));
        case Rule::AgentShirt:
            return Write(field, RandomGoalKey(FranRandomReal() < 0.5F ? kAgentShirtGoals : kOwnerShirtGoals));
        case Rule::Eyebrows:
            return WriteStyle(field, kEyebrowHairType,
                              1 + Scaled(FranRandomReal(), 0, HairStyleCount(kEyebrowHairType) - 2));
        case Rule::OwnerHair: {
            const int32_t skin = row_.Field(PersonRow::kCurrent, "CSKI"_cc);
            return Write(field, skin == 3 || skin == 4 ? 2 : 5);
        }
        case Rule::AgentHair:
            return WriteStyle(field, kAgentHairType, Scaled(FranRandomReal(), 0, HairStyleCount(kAgentHairType) - 1));
        case Rule::AgentHairColour:
            return Write(field, Scaled(FranRandomReal(), 0, DbCount("select * from CHHC"_q) - 1));
        case Rule::AgentTeam:
            return Write(field, core::TruncateTo<int32_t>(FranRandomReal() * 31 + 1));
        case Rule::Negotiation: {
            const float r = FranRandomReal();
            const auto band =
                std::ranges::find_if(kNegotiationBands, [r](const NegotiationBand& b) { return r < b.below; });
            const int32_t base = band == std::end(kNegotiationBands) ? kNegotiationBands[3].base : band->base;
            return Write(field, core::TruncateTo<int32_t>(static_cast<float>(base) + kNegotiationSpread * r));
        }
        case Rule::AgencyName:
            return Write(field, RandomText("SPAN"_cc, "AGNM"_cc));
        }
        return DbResult::BadArgument;
    }

    PersonRow& row_;
    TeamId team_;
};

}  // namespace

DbResult OwnerGenerate(OwnrRow& owners, TeamId team)
{
    OwnerId owner = kNoOwner;
    DB_TRY(owners.NewOwner(owner));
    return Generator(owners, team).Apply(kOwnerRules);
}

DbResult AgentGenerate(AgntRow& agents)
{
    AgentId agent = 0;
    DB_TRY(agents.NewAgent(agent));
    return Generator(agents, kNoTeam).Apply(kAgentRules);
}

}  // namespace franchise
