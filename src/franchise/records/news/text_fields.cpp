/*
 * Turns the named fields of news and message templates into words and numbers, mostly by looking
 * up an id in the database. Two tables pair field names with handlers: news handlers add to one
 * running text, while message handlers set a string of their own. FillTextFields drives the news
 * side: WalkTemplate splits the pattern and calls back for literals and fields, NewsValue turns a
 * field's selector into an id or number, and the table row's handler writes it. A status other
 * than Ok ends that walk, and the text built so far is still handed out. The message table is
 * handed out through MessageTokenTable, and its handlers do their own formatting of money and
 * ranks.
 */
#include "franchise/records/news/text_fields.h"

#include "core/random/rand_gen.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace franchise {

namespace {

// Caps the text a news fill builds, and also how many template characters after the last '>' are
// read.
constexpr size_t kNewsTextLimit = 1023;
// Message values that are cut to this limit keep one character less, 255.
constexpr size_t kFieldLimit = 256;
constexpr int32_t kLastRosterPosition = 16;
constexpr int32_t kLastPlayerPosition = 20;
constexpr std::string_view kBlank = " ";
constexpr std::string_view kUnsupportedText = "UNSUPPORTED";

// Indexed by the Roster position number, 0 to kLastRosterPosition. The order must match that
// scheme, and RosterPositionName guards the range.
constexpr std::array<std::string_view, 17> kRosterPositionNames{
    "Quarterback",
    "Halfback",
    "Fullback",
    "Wide Receiver",
    "Tight End",
    "Tackle",
    "Guard",
    "Center",
    "Defensive End",
    "Defensive Tackle",
    "Outside Linebacker",
    "Middle Linebacker",
    "Cornerback",
    "Free Safety",
    "Strong Safety",
    "Kicker",
    "Punter",
};

// Indexed by COPS, where 0 is the post that the selector "c" looks up in NewsValue. Posts from 4
// on have no title in the news.
constexpr std::array<std::string_view, 4> kNewsStaffTitles{"Head Skivor", "Offensive Coordinator",
                                                           "Defensive Coordinator", "Special Teams Skivor"};

// The message titles, indexed by the same COPS as the news titles but reaching post 13.
constexpr std::array<std::string_view, 14> kStaffTitles{
    "HEAD SKIVOR",           "OFFENSIVE COORDINATOR", "DEFENSIVE COORDINATOR", "SPECIAL TEAMS COORDINATOR",
    "QUARTERBACK SKIVOR",    "RUNNING BACK SKIVOR",   "WIDE RECEIVER SKIVOR",  "TIGHT END SKIVOR",
    "OFFENSIVE LINE SKIVOR", "DEFENSIVE LINE SKIVOR", "LINEBACKER SKIVOR",     "SECONDARY SKIVOR",
    "GENERAL MANAGER",       "SCOUTING DIRECTOR",
};

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a letter outside ASCII can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void Append(std::string& text, std::string_view piece)
{
    // With 1020 characters in text a piece of 10 adds its first 3, and with 1023 it adds nothing.
    // The inner min keeps the unsigned subtraction from wrapping if text is already longer than
    // the limit.
    text.append(piece.substr(0, kNewsTextLimit - std::min(text.size(), kNewsTextLimit)));
}

/// A name, or the blank that a failed read leaves in the news.
DbResult AppendRead(std::string& text, DbResult read, const std::string& value)
{
    Append(text, read == DbResult::Ok ? std::string_view(value) : kBlank);
    // The status goes back unchanged, so a failed read both shows the blank and ends the walk in
    // FillTextFields.
    return read;
}

[[nodiscard]] bool IsPlayer(int32_t value)
{
    // Screens out ids that can't name a player, so ReadPlayer runs no query for them.
    return value >= 0 && value != kNoPlayer;
}

[[nodiscard]] std::string_view RosterPositionName(int32_t position)
{
    // A position outside 0 to 16 gives an empty name rather than an index past the table.
    return position >= 0 && position <= kLastRosterPosition ? kRosterPositionNames[static_cast<size_t>(position)]
                                                            : std::string_view{};
}

[[nodiscard]] int32_t ToRoster(int32_t playerPosition)
{
    return PosConvert(PosRef(PosScheme::Player, playerPosition), PosScheme::Roster);
}

// News handlers.

DbResult NewsTeamCity(TeamId, int32_t team, std::string& text)
{
    std::string name;
    // AppendRead takes name by reference, so it sees the value that DbExec stores whichever
    // argument is evaluated first. Passing the string by value here could copy it while it is
    // still empty.
    return AppendRead(text, DbExec("select TLNA into ? from TEAM where TGID = ?"_q, &name, team), name);
}

DbResult NewsTeamMascot(TeamId, int32_t team, std::string& text)
{
    std::string name;
    return AppendRead(text, DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), name);
}

DbResult NewsFirstName(TeamId, int32_t player, std::string& text)
{
    std::string name;
    return AppendRead(text, DbExec("select PFNA into ? from PLAY where PGID = ?"_q, &name, player), name);
}

DbResult NewsLastName(TeamId, int32_t player, std::string& text)
{
    std::string name;
    return AppendRead(text, DbExec("select PLNA into ? from PLAY where PGID = ?"_q, &name, player), name);
}

// Shared by the long and short position fields. The stored PPOS is a Player scheme number and has
// to be converted to the Roster scheme before it can be named. A position with no roster
// equivalent in 0 to 16 leaves a blank and returns kFieldUnsupported, which ends the news text
// there.
DbResult NewsPositionBy(int32_t player, std::string& text, bool shortForm)
{
    int32_t position = 0;
    const DbResult read = DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player);
    if (read != DbResult::Ok)
        return AppendRead(text, read, {});
    const int32_t roster = ToRoster(position);
    if (roster < 0 || roster > kLastRosterPosition) {
        Append(text, kBlank);
        return kFieldUnsupported;
    }
    Append(text, shortForm ? PosAbbrev(PosRef(PosScheme::Roster, roster)) : RosterPositionName(roster));
    return DbResult::Ok;
}

DbResult NewsPosition(TeamId, int32_t player, std::string& text)
{
    return NewsPositionBy(player, text, false);
}

DbResult NewsPositionShort(TeamId, int32_t player, std::string& text)
{
    return NewsPositionBy(player, text, true);
}

DbResult NewsCollege(TeamId, int32_t player, std::string& text)
{
    std::string name;
    const DbResult read = DbExec(
        "select COLL.CONA into ? from PLAY inner join COLL on PLAY.PCOL = COLL.COID where PGID = ?"_q, &name, player);
    return AppendRead(text, read, name);
}

DbResult NewsInjury(TeamId, int32_t type, std::string& text)
{
    constexpr int32_t kInjuryTypes = 230;
    // Types 0 to 229 are named. Others leave a blank and stop the fill before InjTypeName is
    // asked.
    if (type < 0 || type >= kInjuryTypes) {
        Append(text, kBlank);
        return kFieldUnsupported;
    }
    Append(text, Upper(InjTypeName(type)));
    return DbResult::Ok;
}

DbResult NewsNumber(TeamId, int32_t value, std::string& text)
{
    Append(text, std::to_string(value));
    return DbResult::Ok;
}

DbResult NewsRank(TeamId, int32_t value, std::string& text)
{
    Append(text, OrdinalText(value));
    return DbResult::Ok;
}

// Keeps what follows the last dot and its spaces: in "E. Eberly" the dot is at 1, the search from
// 2 finds the E at 3, and "Eberly" remains. If nothing follows the dot the search gives npos, and
// the min with the size turns that into an empty name, where substr would throw on npos. A name
// without a dot is used whole.
DbResult NewsSkivorName(TeamId, int32_t skivor, std::string& text)
{
    std::string name;
    const DbResult read = DbExec("select CLNA into ? from SKVR where CCID = ?"_q, &name, skivor);
    // The stored short name is "E. Eberly" (or, kept from before, "E.Eberly"): the story wants the last name.
    if (const size_t dot = name.rfind('.'); read == DbResult::Ok && dot != std::string::npos)
        name = name.substr(std::min(name.find_first_not_of(' ', dot + 1), name.size()));
    return AppendRead(text, read, name);
}

DbResult NewsSkivorPosition(TeamId, int32_t skivor, std::string& text)
{
    int32_t post = 0;
    // A failed read is reported as kFieldUnsupported here, not as the query's own status.
    if (DbExec("select COPS into ? from SKVR where CCID = ?"_q, &post, skivor) != DbResult::Ok) {
        Append(text, kBlank);
        return kFieldUnsupported;
    }
    // A post past the table adds nothing and still counts as Ok, so the rest of the story goes on.
    Append(text, post >= 0 && post < std::ssize(kNewsStaffTitles) ? kNewsStaffTitles[static_cast<size_t>(post)] : "");
    return DbResult::Ok;
}

DbResult NewsNickname(TeamId, int32_t team, std::string& text)
{
    std::string name;
    return AppendRead(text, DbExec("select TMNC into ? from TEAM where TGID = ?"_q, &name, team), name);
}

DbResult NewsMoney(TeamId, int32_t amount, std::string& text)
{
    Append(text, NewsMoneyText(static_cast<uint32_t>(amount)));
    return DbResult::Ok;
}

DbResult NewsAge(TeamId, int32_t player, std::string& text)
{
    int32_t age = 0;
    const DbResult read = DbExec("select PAGE into ? from PLAY where PGID = ?"_q, &age, player);
    // The number is made after the read, in a separate statement, so it can't be built from the
    // initial 0. When the read fails AppendRead ignores it and writes the blank.
    return AppendRead(text, read, std::to_string(age));
}

// The names as they stand in templates, matched without regard to case by FillTextFields. The
// handlers here take the story's team as first argument but work from the second alone, the value
// that the selector gave.
constexpr std::array<NewsField, 15> kNewsFields{{
    {"team_city", NewsTeamCity},
    {"team_mascot_name", NewsTeamMascot},
    {"plyr_first_name", NewsFirstName},
    {"plyr_last_name", NewsLastName},
    {"plyr_position", NewsPosition},
    {"plyr_position_short", NewsPositionShort},
    {"plyr_college", NewsCollege},
    {"injury_name", NewsInjury},
    {"number", NewsNumber},
    {"rank", NewsRank},
    {"skivor_name", NewsSkivorName},
    {"skivor_position", NewsSkivorPosition},
    {"team_nickname", NewsNickname},
    {"money", NewsMoney},
    {"plyr_age", NewsAge},
}};

// Message handlers. Each writes its own field.

DbResult Read(std::string& out, DbResult read, const std::string& value)
{
    // On a failed read out keeps what the caller had in it, and only the status tells of the
    // failure.
    if (read == DbResult::Ok)
        out = value.substr(0, kFieldLimit - 1);
    return read;
}

DbResult MessageTeamCity(int32_t team, std::string& out)
{
    // The city is cut to 19 characters, well short of the limit used for other names.
    constexpr size_t kCityLimit = 19;
    std::string name;
    // The field always succeeds: a team without a city reads as empty.
    (void)DbExec("select CITY.CYNM into ? from TEAM inner join CITY on CITY.CYID = TEAM.CYID where TGID = ?"_q, &name,
                 team);
    out = name.substr(0, kCityLimit);
    return DbResult::Ok;
}

DbResult MessageMascot(int32_t team, std::string& out)
{
    std::string name;
    return Read(out, DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), name);
}

/// The player's row, or nothing for a value that names no player.
struct PlayerInfo {
    int32_t position = 0;
    int32_t college = 0;
    std::string first;
    std::string last;
};

// Fills info with one query and returns false for an id that names no player or a read that fails.
// The callers then show a blank and still return Ok, unlike the news handlers, which pass the
// failure on.
bool ReadPlayer(int32_t player, PlayerInfo& info)
{
    if (!IsPlayer(player))
        return false;
    return DbExec("select PPOS into ?, PCOL into ?, PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q,
                  &info.position, &info.college, &info.first, &info.last, player) == DbResult::Ok;
}

DbResult MessageFirstName(int32_t player, std::string& out)
{
    PlayerInfo info;
    out = ReadPlayer(player, info) ? info.first : std::string(kBlank);
    return DbResult::Ok;
}

DbResult MessageLastName(int32_t player, std::string& out)
{
    PlayerInfo info;
    out = ReadPlayer(player, info) ? info.last : std::string(kBlank);
    return DbResult::Ok;
}

DbResult MessagePosition(int32_t player, std::string& out)
{
    int32_t position = 0;
    // A failed read is returned to the caller, while the first and last name fields cover it with
    // a blank.
    DB_TRY(DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player));
    out = RosterPositionName(ToRoster(position));
    return DbResult::Ok;
}

// Works from the Player scheme number directly, without converting to the Roster scheme. Numbers
// above 20 are past the last player position and show as "ALL".
DbResult MessagePositionShort(int32_t player, std::string& out)
{
    PlayerInfo info;
    if (!ReadPlayer(player, info))
        out = kBlank;
    else
        out = info.position > kLastPlayerPosition ? "ALL" : std::string(PosAbbrev(Position(info.position)));
    return DbResult::Ok;
}

DbResult MessageCollege(int32_t player, std::string& out)
{
    // Set first, so the blank stands if either the player or the college can't be read.
    out = kBlank;
    PlayerInfo info;
    std::string name;
    if (ReadPlayer(player, info) &&
        DbExec("select CONA into ? from COLL where COID = ?"_q, &name, info.college) == DbResult::Ok)
        out = name;
    return DbResult::Ok;
}

DbResult MessageCity(int32_t city, std::string& out)
{
    std::string name;
    return Read(out, DbExec("select CYNM into ? from CITY where CYID = ?"_q, &name, city), name);
}

DbResult MessageInjury(int32_t type, std::string& out)
{
    out = Upper(InjTypeName(type));
    return DbResult::Ok;
}

DbResult MessageNumber(int32_t value, std::string& out)
{
    out = std::to_string(value);
    return DbResult::Ok;
}

DbResult MessageRank(int32_t value, std::string& out)
{
    // The shown number is one past the value, and only its last digit picks the ending.
    const int32_t n = value + 1;
    std::string_view ending = "th";
    if (n % 10 == 3 && n != 13)
        ending = "rd";
    else if (n % 10 == 2 && n != 12)
        ending = "nd";
    else if (n % 10 == 1 && n != 11)
        ending = "st";
    out = std::to_string(n) + std::string(ending);
    return DbResult::Ok;
}

DbResult MessageStadium(int32_t stadium, std::string& out)
{
    std::string name;
    return Read(out, DbExec("select SNAM into ? from STAD where SGID = ?"_q, &name, stadium), name);
}

DbResult MessageSkivorName(int32_t skivor, std::string& out)
{
    std::string first;
    std::string last;
    DB_TRY(DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, skivor));
    out = first + " " + last;
    return DbResult::Ok;
}

DbResult MessageSkivorPosition(int32_t skivor, std::string& out)
{
    int32_t post = 0;
    DB_TRY(DbExec("select COPS into ? from SKVR where CCID = ?"_q, &post, skivor));
    out = post >= 0 && post < std::ssize(kStaffTitles) ? kStaffTitles[static_cast<size_t>(post)] : "";
    return DbResult::Ok;
}

DbResult MessageUpgrade(int32_t upgrade, std::string& out)
{
    std::string name;
    return Read(out, DbExec("select STUN into ? from OSUI where STID = ?"_q, &name, upgrade), name);
}

DbResult MessageUnsupported(int32_t, std::string& out)
{
    out = kUnsupportedText;
    return kFieldUnsupported;
}

// The value is a Player scheme position itself, not a player's id, so no row is read. One with no
// roster name gives an empty text.
DbResult MessagePositionName(int32_t position, std::string& out)
{
    out = RosterPositionName(ToRoster(position));
    return DbResult::Ok;
}

DbResult MessagePositionNameShort(int32_t position, std::string& out)
{
    out = PosAbbrev(PosRef(PosScheme::Roster, ToRoster(position)));
    return DbResult::Ok;
}

DbResult MessagePositionGroup(int32_t group, std::string& out)
{
    out = PosAbbrev(PosRef(PosScheme::Group, group));
    return DbResult::Ok;
}

DbResult MessageNickname(int32_t team, std::string& out)
{
    std::string name;
    return Read(out, DbExec("select TMNC into ? from TEAM where TGID = ?"_q, &name, team), name);
}

DbResult MessageMoney(int32_t amount, std::string& out)
{
    // Whole dollars with no grouping or shortening: 1500 gives "$1500.00", where the news field
    // gives "$1,500".
    out = "$" + std::to_string(amount) + ".00";
    return DbResult::Ok;
}

DbResult MessageAge(int32_t player, std::string& out)
{
    int32_t age = 0;
    DB_TRY(DbExec("select PAGE into ? from PLAY where PGID = ?"_q, &age, player));
    out = std::to_string(age);
    return DbResult::Ok;
}

DbResult MessageAccessCode(int32_t code, std::string& out)
{
    constexpr size_t kCodeLimit = 7;
    std::string text;
    // The field always succeeds: a code that is not on record reads as empty.
    (void)DbExec("select ACCD into ? from KGLC where DCOY = ?"_q, &text, code);
    out = text.substr(0, kCodeLimit);
    return DbResult::Ok;
}

/// The positions whose ratings describe a skivor, with the rating each stands for, in the order in which equal
/// ratings rank.
struct TraitGroup {
    FourCc field;
    Position position;
};

// The order decides which group comes first when ratings are compared, and it differs from the
// order of the texts in TraitGroupOf. Changing one does not call for changing the other.
constexpr std::array<TraitGroup, 9> kTraitGroups{{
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

/// The place of the rating's group among the trait texts: quarterbacks first, special teams last.
[[nodiscard]] int32_t TraitGroupOf(FourCc field)
{
    // The position in this list is multiplied by 12 to find a group's texts, so reordering it
    // would give skivors the sentences of another group.
    constexpr std::array kOrder{"CRQB"_cc, "CRRB"_cc, "CROL"_cc, "CHTE"_cc, "CRWR"_cc,
                                "CRDL"_cc, "CRLB"_cc, "CRDB"_cc, "CHST"_cc};
    const auto found = std::ranges::find(kOrder, field);
    return found == kOrder.end() ? 0 : static_cast<int32_t>(found - kOrder.begin());
}

// Builds the text id for a running entry number. Entries 0 to 98 give "FC01" to "FC99"; from 99 on
// the digits move to the front and restart, so 99 gives "00FC". The highest entry SkivorTraitText
// can ask for is 12 * 8 + 3 * 3 + 2 = 107, "08FC", just below the "09FC" where the scheme
// sentences begin.
[[nodiscard]] std::string TraitTextId(int32_t entry)
{
    constexpr int32_t kFirstSeries = 99;
    const auto twoDigits = [](int32_t n) {
        const std::string digits = std::to_string(n % 100);
        return digits.size() < 2 ? "0" + digits : digits;
    };
    return entry < kFirstSeries ? "FC" + twoDigits(entry + 1) : twoDigits(entry - kFirstSeries) + "FC";
}

// Texts lie in blocks of 12 per group, each made of four rating bands of 3 variants, best band
// first. A CRRB rating of 72 is group 1 and band 1, so with a draw of 2 the entry is 12 + 3 + 2 =
// 17 and the id "FC18".
std::string SkivorTraitText(FourCc field, int32_t rating, core::RandGen& random)
{
    constexpr int32_t kTextsPerGroup = 12;
    constexpr int32_t kTextsPerBand = 3;
    const int32_t group = TraitGroupOf(field);
    int32_t band = 3;
    if (rating >= 77)
        band = 0;
    else if (rating >= 70)
        band = 1;
    else if (rating >= 62)
        band = 2;
    const int32_t k = core::RandInt(random, kTextsPerBand);
    constexpr size_t kSentenceLimit = 128;
    return LookupUiText(TraitTextId(kTextsPerGroup * group + kTextsPerBand * band + k), kSentenceLimit);
}

// The best rating picks the table, and the matching scheme picks a row of three variants in it. A
// defensive best with scheme 8 is class 3, so a draw of 1 reads kDefence[10], "26FC". Scheme
// numbers that the switch doesn't list fall into class 0, the first three entries.
std::string SchemeSentence(FourCc best, int32_t offenceScheme, int32_t defenceScheme, core::RandGen& random)
{
    constexpr std::array<std::string_view, 15> kDefence{"19FC", "20FC", "35FC", "21FC", "22FC", "36FC", "23FC", "24FC",
                                                        "37FC", "25FC", "26FC", "38FC", "27FC", "28FC", "39FC"};
    constexpr std::array<std::string_view, 15> kOffence{"09FC", "10FC", "30FC", "11FC", "12FC", "31FC", "13FC", "14FC",
                                                        "32FC", "15FC", "16FC", "33FC", "17FC", "18FC", "34FC"};
    constexpr std::array<std::string_view, 3> kSpecial{"42FC", "43FC", "44FC"};
    // Drawn before the table is chosen, so one draw is used up whichever branch is taken.
    const auto k = static_cast<size_t>(core::RandInt(random, 3));
    if (best == "CRDL"_cc || best == "CRLB"_cc || best == "CRDB"_cc) {
        size_t c = 0;
        switch (defenceScheme) {
        case 5:
            c = 2;
            break;
        case 6:
            c = 1;
            break;
        case 8:
            c = 3;
            break;
        case 9:
            c = 4;
            break;
        default:
            break;
        }
        return LookupUiText(kDefence[3 * c + k]);
    }
    if (best == "CRQB"_cc || best == "CHTE"_cc || best == "CROL"_cc || best == "CRWR"_cc) {
        size_t c = 0;
        switch (offenceScheme) {
        case 0:
            c = 2;
            break;
        case 1:
            c = 1;
            break;
        case 3:
            c = 3;
            break;
        case 4:
            c = 4;
            break;
        default:
            break;
        }
        return LookupUiText(kOffence[3 * c + k]);
    }
    return best == "CHST"_cc ? LookupUiText(kSpecial[k]) : std::string{};
}

// Builds two sentences: one for the highest rated group, then one that depends on the second
// highest. If the second rating is below 70 it gets a trait sentence of its own; from 70 up the
// scheme sentence takes its place, chosen by the best group. With ratings of 80 and 65 both
// sentences are trait texts, with 80 and 74 the second one speaks of the scheme.
DbResult MessageSkivorDescription(int32_t skivor, std::string& out)
{
    constexpr int32_t kSchemeRating = 70;
    // Seeded with the skivor's id, so the same member with the same ratings and schemes draws the
    // same sentences each time the field is filled.
    core::RandGen random(core::RandKind::Congruential, static_cast<uint32_t>(skivor));
    // A member who can't be read is described from ratings of 0: the field always gives a text.
    const SkvrRow staff;
    std::array<std::pair<FourCc, int32_t>, kTraitGroups.size()> ratings{};
    for (size_t i = 0; i < kTraitGroups.size(); ++i)
        ratings[i] = {kTraitGroups[i].field, staff.PositionRating(skivor, kTraitGroups[i].position)};
    // A selection order that swaps only on a strictly higher rating, so the earlier group wins a tie.
    for (size_t i = 0; i < ratings.size(); ++i) {
        for (size_t j = i + 1; j < ratings.size(); ++j) {
            if (ratings[j].second > ratings[i].second)
                std::swap(ratings[i], ratings[j]);
        }
    }
    int32_t offenceScheme = 0;
    int32_t defenceScheme = 0;
    // Unread schemes stay 0, the class of no particular scheme.
    (void)DbExec("select AUQQ into ?, AUQB into ? from SKVR where CCID = ?"_q, &offenceScheme, &defenceScheme, skivor);
    // Must stay a statement of its own ahead of the second sentence. Both draw from the same
    // generator, and swapping them would change which variants a given skivor gets.
    const std::string first = SkivorTraitText(ratings[0].first, ratings[0].second, random);
    const std::string second = ratings[1].second < kSchemeRating
                                   ? SkivorTraitText(ratings[1].first, ratings[1].second, random)
                                   : SchemeSentence(ratings[0].first, offenceScheme, defenceScheme, random);
    out = (first + " " + second).substr(0, kFieldLimit - 1);
    return DbResult::Ok;
}

// The column is bound as a parameter, so wins and losses share one query and differ only in the
// field passed.
DbResult MessageSkivorCount(int32_t skivor, std::string& out, FourCc field)
{
    int32_t count = 0;
    // The field always succeeds: an unknown member has no wins or losses.
    (void)DbExec("select ? into ? from SKVR where CCID = ?"_q, field, &count, skivor);
    out = std::to_string(static_cast<uint8_t>(count));
    return DbResult::Ok;
}

DbResult MessageSkivorWins(int32_t skivor, std::string& out)
{
    return MessageSkivorCount(skivor, out, "CSWI"_cc);
}

DbResult MessageSkivorLosses(int32_t skivor, std::string& out)
{
    return MessageSkivorCount(skivor, out, "CSLO"_cc);
}

DbResult MessageDate(int32_t slot, std::string& out)
{
    // While a skivor is being created the slot is not used and a fixed text stands in for the
    // date.
    out = InSkivorCreation() ? LookupUiText("HD38") : CalFormatShortDate(static_cast<Slot>(slot));
    return DbResult::Ok;
}

// Each set bit is a Roster position, listed by abbreviation in rising order with commas between. A
// mask of 5 has bits 0 and 2 set and lists the quarterback and the fullback. Bits above 16 are
// ignored, and a mask of 0 gives an empty text.
DbResult MessageInvalidRoster(int32_t mask, std::string& out)
{
    out.clear();
    for (int32_t bit = 0; bit <= kLastRosterPosition; ++bit) {
        // The shift binds tighter than the &, so this tests the single bit. The unsigned cast
        // keeps a mask with its top bit set from being shifted as a negative number.
        if ((static_cast<uint32_t>(mask) >> bit & 1U) == 0)
            continue;
        if (!out.empty())
            out += ',';
        out += PosAbbrev(PosRef(PosScheme::Roster, bit));
    }
    return DbResult::Ok;
}

DbResult MessageAgent(int32_t agent, std::string& out)
{
    std::string name;
    // A failed read leaves out as the caller passed it, and the field still reports Ok.
    if (DbExec("select CLNA into ? from AGNT where AGID = ?"_q, &name, agent) == DbResult::Ok)
        out = name.substr(0, kFieldLimit - 1);
    return DbResult::Ok;
}

// Shares many names with the news table but not the handlers, so a change to how a field reads in
// messages does not reach the news, nor the other way round.
constexpr std::array<MessageField, 33> kMessageFields{{
    {"team_city", MessageTeamCity},
    {"team_mascot_name", MessageMascot},
    {"plyr_first_name", MessageFirstName},
    {"plyr_last_name", MessageLastName},
    {"plyr_position", MessagePosition},
    {"plyr_position_short", MessagePositionShort},
    {"plyr_college", MessageCollege},
    {"city_name", MessageCity},
    {"injury_name", MessageInjury},
    {"number", MessageNumber},
    {"rank", MessageRank},
    {"stadium_name", MessageStadium},
    {"skivor_name", MessageSkivorName},
    {"skivor_position", MessageSkivorPosition},
    {"stadium_upgrade", MessageUpgrade},
    {"record_name", MessageUnsupported},
    {"position", MessagePositionName},
    {"position_short", MessagePositionNameShort},
    {"position_group", MessagePositionGroup},
    {"movie", MessageUnsupported},
    {"movie_description", MessageUnsupported},
    {"fanappday_name", MessageUnsupported},
    {"team_nickname", MessageNickname},
    {"goods_name", MessageUnsupported},
    {"money", MessageMoney},
    {"plyr_age", MessageAge},
    {"access_code", MessageAccessCode},
    {"skivor_description", MessageSkivorDescription},
    {"skivor_wins", MessageSkivorWins},
    {"skivor_losses", MessageSkivorLosses},
    {"date", MessageDate},
    {"invalid_roster", MessageInvalidRoster},
    {"agent_name", MessageAgent},
}};

[[nodiscard]] bool SameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/// The value that a selector gives a news field, or nothing for a selector that is not one.
std::optional<int32_t> NewsValue(std::string_view selector, TeamId team, std::span<const int32_t, 3> references,
                                 DbResult& status)
{
    // The selector is compared whole and with case, so "T" or "12" is not a selector and falls
    // through to nothing.
    if (selector == "t")
        return team;
    if (selector == "c") {
        int32_t skivor = 0;
        // The team's skivor in post 0. If this fails a value of 0 is still returned, so the caller
        // has to check status before using it.
        status = DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, team);
        return skivor;
    }
    // Only these one-character selectors get here, which keeps the index into the three references
    // within 0 to 2.
    if (selector == "1" || selector == "2" || selector == "3")
        return references[static_cast<size_t>(selector[0] - '1')];
    if (selector == "y")
        return CalCalendarYear();
    if (selector == "w") {
        int32_t week = 0;
        status = DbExec("select SEWN into ? from SEAI"_q, &week);
        return week;
    }
    return std::nullopt;
}

}  // namespace

std::span<const NewsField> NewsFieldTable()
{
    return kNewsFields;
}

std::span<const MessageField> MessageTokenTable()
{
    return kMessageFields;
}

// Numbers ending in 11, 12 or 13 take "th" whatever their last digit: 22 gives "22nd" but 112
// gives "112th". A negative number has a negative remainder, matches no case and also gets "th".
std::string OrdinalText(int32_t n)
{
    std::string_view ending = "th";
    const int32_t tens = n % 100;
    if (tens != 11 && tens != 12 && tens != 13) {
        switch (n % 10) {
        case 1:
            ending = "st";
            break;
        case 2:
            ending = "nd";
            break;
        case 3:
            ending = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(n) + std::string(ending);
}

// Below a thousand the amount is shown plainly, below a million with a comma, and above that in
// millions with one digit. The %03u keeps the zeros, so 12045 gives "$12,045". The tenth is cut,
// not rounded: 2590000 leaves 590000, which divided by 100000 is 5, for "$2.5M".
std::string NewsMoneyText(uint32_t m)
{
    constexpr uint32_t kThousand = 1000;
    constexpr uint32_t kMillion = 1000000;
    constexpr uint32_t kTenth = 100000;
    char text[32]{};
    if (m < kThousand)
        std::snprintf(text, sizeof text, "$%u", m);
    else if (m < kMillion)
        std::snprintf(text, sizeof text, "$%u,%03u", m / kThousand, m % kThousand);
    else
        std::snprintf(text, sizeof text, "$%u.%01uM", m / kMillion, m % kMillion / kTenth);
    return text;
}

// Splits a pattern into literal runs and fields and hands them to the visitor in order.
// "%team_city-t% wins by %number-1%." gives the field team_city with selector t, the literal "
// wins by ", the field number with selector 1, and the literal ".". The pieces are views into the
// pattern, so a visitor that keeps them must not outlive it.
void WalkTemplate(std::string_view pattern, const TemplateVisitor& visit)
{
    // Everything up to and including the last '>' is dropped before any field is looked for.
    if (const size_t marker = pattern.rfind('>'); marker != std::string_view::npos)
        pattern = pattern.substr(marker + 1);
    constexpr auto npos = std::string_view::npos;
    size_t pos = 0;
    std::string_view name;
    // A pattern that opens with a mark has no literal before its first field. That first name may
    // end at a dash or directly at a closing mark, while later names are ended by a dash alone.
    if (!pattern.empty() && pattern[0] == '%') {
        pos = pattern.find_first_of("%-", 1);
        name = pattern.substr(1, pos == npos ? npos : pos - 1);
    } else {
        const size_t mark = pattern.find('%');
        // Without any mark the whole pattern is one literal, and an empty pattern still brings one
        // call with an empty literal.
        visit.literal(pattern.substr(0, mark));
        if (mark == npos)
            return;
        pos = pattern.find('-', mark + 1);
        name = pattern.substr(mark + 1, pos == npos ? npos : pos - mark - 1);
    }
    for (;;) {
        // The selector runs from the dash to the closing mark; a name that ends at a mark has none.
        std::optional<std::string_view> selector;
        // The position is tested against npos first, because a name that ran to the end of the
        // pattern has no character there to look at.
        const size_t close = pos != npos && pattern[pos] == '-' ? pattern.find('%', pos + 1) : npos;
        if (close != npos)
            selector = pattern.substr(pos + 1, close - pos - 1);
        const TemplateStep step = visit.field(name, selector);
        if (step == TemplateStep::Stop)
            return;
        // Only Continue moves past the selector. After SkipSelector the position stays on the
        // dash, so the text behind it goes out as a literal.
        if (step == TemplateStep::Continue && close != npos)
            pos = close;
        if (pos == npos)
            return;
        // The search starts one past the current position, so the mark that closed the last field
        // isn't taken as the start of the next.
        const size_t next = pattern.find('%', pos + 1);
        visit.literal(pattern.substr(pos + 1, next == npos ? npos : next - pos - 1));
        if (next == npos)
            return;
        pos = pattern.find('-', next + 1);
        name = pattern.substr(next + 1, pos == npos ? npos : pos - next - 1);
    }
}

DbResult FillTextFields(std::string& out, size_t capacity, std::string_view pattern, TeamId team,
                        std::span<const int32_t, 3> references)
{
    std::string text;
    DbResult status = DbResult::Ok;
    // When there is no '>' rfind gives npos, and adding 1 wraps it to 0, so the first 1023
    // characters are kept. With the last '>' at index 4 the cut falls at 5 + 1023, so the dropped
    // prefix doesn't use up the limit.
    WalkTemplate(pattern.substr(0, std::max(pattern.rfind('>') + 1, size_t{0}) + kNewsTextLimit),
                 {[&](std::string_view literal) { Append(text, literal); },
                  [&](std::string_view name, std::optional<std::string_view> selector) {
                      const auto row =
                          std::ranges::find_if(kNewsFields, [&](const NewsField& f) { return SameName(f.name, name); });
                      // An unknown name leaves a blank and does not count as a failure, so the
                      // walk goes on.
                      if (row == kNewsFields.end()) {
                          Append(text, kBlank);
                          return TemplateStep::SkipSelector;
                      }
                      if (!selector)
                          return TemplateStep::SkipSelector;
                      // May set status while still returning a value. The handler below therefore
                      // runs only if status is Ok, and a failed lookup stops the walk without
                      // writing anything for the field.
                      const std::optional<int32_t> value = NewsValue(*selector, team, references, status);
                      if (!value)
                          Append(text, kBlank);
                      else if (status == DbResult::Ok)
                          status = row->handler(team, *value, text);
                      return status == DbResult::Ok ? TemplateStep::Continue : TemplateStep::Stop;
                  }});
    // The capacity counts a closing zero, so 128 keeps 127 characters and 0 gives an empty text.
    // This is done after a failure too, so out then holds the text up to the field that failed.
    out = text.substr(0, capacity == 0 ? 0 : capacity - 1);
    return status;
}

}  // namespace franchise
