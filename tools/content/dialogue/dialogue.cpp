/*
 * Reads dialogue scripts and turns them into rows of numbered tables. `Reader` takes each file
 * line by line, with `Lexer` cutting the words, and the first word picks the handler. Rules, texts
 * and actions become rows at once, while a topic is held in `topic_` until the next topic or the
 * end of the file, because its lines and replies are repeated for each id it covers. `Put` sends
 * each row to the table of every current kind. Counters run on over all files of one `Reader`, and
 * `Take` checks the links between topics last.
 */
#include "content/dialogue/dialogue.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <sstream>

namespace content::dialogue {
namespace {

using core::FourCc;
using namespace core::literals;

// A word of the script and the number that is stored for it. The whole word has to match.
struct Named {
    std::string_view name;
    int32_t number;
};

/// Conditions that the rules name in words; any other is written by its number.
constexpr Named kConditions[] = {
    {"always", 1},
    {"staff-departed", 3},
    {"staff-changed", 4},
    {"second-event", 5},
    {"first-event", 6},
    {"over-staff-budget", 7},
    {"vacancy", 8},
    {"slot", 11},
    {"trust", 12},
    {"injured", 34},
    {"never", 35},
    {"first-season", 49},
    {"goal-made", 50},
    {"goal-open", 51},
    {"yearly-goals", 58},
    {"first-week", 60},
    {"goals-this-week", 65},
    {"goals-open", 66},
    {"goals-made", 67},
    {"goals-last-week", 69},
    {"before-resigning", 57},
};

// The words and the signs are synonyms: `is` and `=` both store 1, `not` and `!=` both store 2.
constexpr Named kOperators[] = {{"is", 1}, {"not", 2}, {"=", 1}, {"!=", 2}, {">", 3}, {">=", 4}, {"<", 5}, {"<=", 6}};

/// The participant slots that a rule can name, by the code that it is written with.
constexpr Named kSlotCodes[] = {{"0", 3},   {"1", 4},   {"2", 5},   {"3", 6},   {"4", 7},   {"5", 8},
                                {"6", 9},   {"7", 10},  {"10", 11}, {"11", 12}, {"12", 13}, {"13", 14},
                                {"14", 15}, {"20", 16}, {"9", 17},  {"8", 18},  {"17", 19}};

// Which numbers follow an action in the script: none, one, or the detail and then the value. A
// number that the shape leaves out is stored as 0.
enum class Shape { None, Value, Detail, DetailValue };

struct ActionName {
    std::string_view name;
    int32_t op;
    Shape shape;
};

// A trailing `-`, `+` or `=` is part of the name, so the number must stand apart as its own word:
// `rating- 3 5` gives op 8, detail 3 and value 5.
constexpr ActionName kActions[] = {
    {"recheck-goals", 1, Shape::None},
    {"replace-staff", 2, Shape::None},
    {"fill-staff", 3, Shape::None},
    {"open-goals", 7, Shape::None},
    {"rating-", 8, Shape::DetailValue},
    {"rating+", 9, Shape::DetailValue},
    {"rating=", 10, Shape::DetailValue},
    {"depth-swap", 11, Shape::None},
    {"commit", 16, Shape::None},
    {"computer-picks", 17, Shape::Value},
    {"computer-fill", 18, Shape::Value},
    {"franchise-tag", 19, Shape::None},
    {"draft-on", 20, Shape::None},
    {"commit-resume", 21, Shape::None},
    {"interview", 22, Shape::None},
    {"scout-pick", 23, Shape::Detail},
    {"sideline-list", 25, Shape::Detail},
    {"resume", 24, Shape::None},
    {"trust-", 26, Shape::Value},
    {"trust+", 27, Shape::Value},
    {"offer", 29, Shape::None},
    {"release", 30, Shape::None},
    {"sign-candidate", 31, Shape::None},
    {"computer-depth", 32, Shape::Value},
    {"computer-resign", 33, Shape::Value},
    {"computer-draft", 34, Shape::Value},
    {"computer-fa", 40, Shape::Value},
    {"goto", 41, Shape::DetailValue},
    {"meeting", 44, Shape::None},
    {"withdraw-tender", 46, Shape::None},
    {"advance", 51, Shape::None},
    {"fired", 52, Shape::None},
    {"quit", 53, Shape::None},
    {"owner-talk", 54, Shape::None},
    {"owner-note", 55, Shape::None},
    {"maybe-rating-", 57, Shape::DetailValue},
    {"maybe-rating+", 58, Shape::DetailValue},
    {"toss-choice", 13, Shape::Value},
    {"stage", 47, Shape::Value},
    {"toss-call", 14, Shape::Value},
    {"goal-choice", 15, Shape::Value},
    {"scout", 5, Shape::None},
    {"scouting-update", 36, Shape::None},
    {"trait-", 37, Shape::DetailValue},
    {"trait+", 38, Shape::DetailValue},
    {"trait=", 39, Shape::DetailValue},
    {"release-simming", 45, Shape::None},
    {"drop-goal", 49, Shape::Value},
    {"philosophy", 50, Shape::Value},
    {"owner-control", 56, Shape::DetailValue},
};

/// The placeholders that a conversation's texts may hold; the game fills each when the text is shown.
constexpr std::string_view kTokens[] = {
    "%SKIVOR_NAME",
    "%SALARYCAPBUDGET",
    "%STAFFBUDGET",
    "%OFFENSIVE",
    "%DEFENSIVE",
    "%SKIVORINTERVIEWREPLY",
    "%CALLER_NAME",
    "%OBJECT_NAME",
    "%POSITION",
    "%STORED_POSITION",
    "%SKIVOR_POSITION",
    "%INTERVIEW_POSITION",
    "%BONUS",
    "%FRANSALARY",
    "%SALARY",
    "%YEARS",
    "%PRACTICE",
    "%STARTERNAME",
    "%BACKUPNAME",
    "%POSITION_DEPTH",
    "%TEAM_NAME",
    "%OWNER_NAME",
    "%PREVGOALSUNFINISHED",
    "%PREVGOALSFINISHED",
    "%PREVGOALSTOTAL",
    "%GOALSUNFINISHED",
    "%GOALSFINISHED",
    "%GOALSTOTAL",
    "%PLURAL",
    "%DAY",
    "%CAP_PENALTY",
    "%NEXT_TEAM",
    "%YEARLYGOAL1",
    "%YEARLYGOAL2",
    "%YEARLYGOAL3",
    "%YEARLYGOAL4",
    "%YEARLYGOAL5",
    "%YEARLYGOAL1DESCRIPTION",
    "%YEARLYGOAL2DESCRIPTION",
    "%YEARLYGOAL3DESCRIPTION",
    "%YEARLYGOAL4DESCRIPTION",
    "%YEARLYGOAL5DESCRIPTION",
    "%YEARLY_GOAL_MADE_1",
    "%YEARLY_GOAL_MADE_2",
    "%YEARLY_GOAL_MADE_3",
    "%YEARLY_GOAL_MADE_4",
    "%YEARLY_GOAL_MADE_5",
    "%YEARLY_GOAL_MISSED_1",
    "%YEARLY_GOAL_MISSED_2",
    "%YEARLY_GOAL_MISSED_3",
    "%YEARLY_GOAL_MISSED_4",
    "%YEARLY_GOAL_MISSED_5",
};

constexpr Named kVariants[] = {{"any", 1}, {"low", 2}, {"middle", 3}, {"high", 4}};
constexpr Named kKinds[] = {{"meeting", 0}, {"call", 1}, {"talk", 2}};
// Indexed by the numbers of `kKinds`, so both must be changed together: `call` is 1 and selects
// 'P'.
constexpr std::array<char, 3> kKindLetters = {'O', 'P', 'G'};
constexpr size_t kMostTextLength = 192;

// A cursor over one line. It owns no text, so the line must outlive it, and a copy is a cheap way
// to look ahead.
struct Lexer {
    std::string_view rest;

    void SkipBlanks()
    {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
    }
    // A `#` counts as a comment only where a new word would begin; inside quotes or in the middle
    // of a word it is ordinary text.
    bool AtEnd()
    {
        SkipBlanks();
        return rest.empty() || rest.front() == '#';
    }
    // There are no escapes: the text ends at the very next quote and so cannot hold one. Without
    // an opening or a closing quote the result is empty and nothing but blanks has been passed.
    std::optional<std::string> Quoted()
    {
        SkipBlanks();
        if (rest.empty() || rest.front() != '"')
            return std::nullopt;
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string text(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        return text;
    }
    // Blanks, commas and semicolons end a word, and one comma or semicolon after it is swallowed,
    // so `trust+ 5, commit` reads as three words. At the end of the line the result is an empty
    // string, which `Number` and the name tables refuse, so callers need no separate test for a
    // missing word.
    std::string Word()
    {
        SkipBlanks();
        size_t end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != ',' && rest[end] != ';')
            ++end;
        std::string word(rest.substr(0, end));
        rest.remove_prefix(end);
        SkipBlanks();
        if (!rest.empty() && (rest.front() == ',' || rest.front() == ';'))
            rest.remove_prefix(1);
        return word;
    }
    std::string Peek()
    {
        Lexer copy = *this;
        return copy.Word();
    }
};

// What is gathered between one `topic` line and the next. Texts are held as the ids from
// `AddString`, so all topics of a range share the same strings.
struct Topic {
    std::vector<int32_t> ids;
    int32_t speaker = 0;
    int32_t screen = 0;
    struct Line {
        int32_t variant;
        int32_t text;
    };
    std::vector<Line> lines;
    struct Reply {
        int32_t group = 0;
        int32_t text = 0;
        // Zero means that the reply has no actions; `ReadActions` hands out ids from 1.
        int32_t effect = 0;
        int32_t followUp = 0;
        bool available = true;
    };
    std::vector<Reply> replies;
};

class Reader {
public:
    void ReadFile(const std::filesystem::path& file)
    {
        file_ = file;
        std::istringstream in(ReadText(file));
        std::string text;
        line_ = 0;
        // The kinds do not carry over from the file before: without a `kind` line, a file writes
        // kind 0, `meeting`.
        kinds_ = {0};
        while (std::getline(in, text)) {
            ++line_;
            // The lexer looks into `text`, which the next `getline` overwrites. What is kept
            // longer has to be a copy, as the strings from `Word` and `Quoted` are.
            Lexer lex{text};
            if (lex.AtEnd())
                continue;
            const std::string word = lex.Word();
            if (word == "kind") {
                kinds_.clear();
                while (!lex.AtEnd())
                    kinds_.push_back(NamedOrFault(kKinds, lex.Word(), "kind"));
                if (kinds_.empty())
                    Fault("a kind without its name");
            } else if (word == "rules")
                ruleSet_ = Number(lex.Word());
            else if (word == "open")
                ReadRule(lex);
            else if (word == "topic")
                ReadTopic(lex);
            else if (word == "line")
                ReadLine(lex);
            else if (word == "reply")
                ReadReply(lex);
            else
                Fault("unknown word \"" + word + "\"");
            // The handlers stop at what they understand; anything left over is refused here, in
            // one place for all of them.
            if (!lex.AtEnd())
                Fault("more than the line can take: \"" + std::string(lex.rest) + "\"");
        }
        // No further `topic` line will close the last topic of the file, and it must be written
        // before the next file replaces `file_` and `kinds_`.
        FinishTopic();
    }

    DialogueTables Take()
    {
        // This has to wait until all files are read, since a reply may lead to a topic that comes
        // later or in another file. The topic must exist in the same kind as the reply. The error
        // uses the place saved with the link, because `file_` and `line_` have moved on by now.
        for (const auto& [key, follow] : followUps_) {
            if (!topicIds_.contains({key.kind, follow.topic}))
                throw Error(follow.file, follow.line,
                            "a reply leads to topic " + std::to_string(follow.topic) + ", which has no lines");
        }
        return std::move(tables_);
    }

private:
    [[noreturn]] void Fault(const std::string& what) const { throw Error(file_, line_, what); }

    int32_t Number(std::string_view word) const
    {
        int32_t value = 0;
        // The whole word must be a number that fits: an empty word, `5x` and an overflow all end
        // in the fault below.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fault("\"" + std::string(word) + "\" is no number");
        return value;
    }

    template <size_t N>
    std::optional<int32_t> NamedOf(const Named (&table)[N], std::string_view word) const
    {
        for (const Named& n : table) {
            if (n.name == word)
                return n.number;
        }
        return std::nullopt;
    }

    template <size_t N>
    int32_t NamedOrFault(const Named (&table)[N], std::string_view word, std::string_view what) const
    {
        if (const std::optional<int32_t> number = NamedOf(table, word))
            return *number;
        Fault("unknown " + std::string(what) + " \"" + std::string(word) + "\"");
    }

    /// The row goes into the family's table of every kind that the file is writing.
    void Put(char family, const tdb::DbValueList& row)
    {
        for (const int32_t kind : kinds_) {
            // The table code is "CX", the letter of the kind and the family: with `kind meeting
            // call`, a row of family 'S' goes into both CXOS and CXPS.
            const std::string code{'C', 'X', kKindLetters[static_cast<size_t>(kind)], family};
            tables_[core::ParseFourCc(code).value_or(FourCc::None)].push_back(row);
        }
    }

    /// Every "<...>" of a text must be a placeholder that the game fills.
    void CheckPlaceholders(std::string_view text) const
    {
        for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
            const size_t close = text.find('>', open);
            if (close == std::string_view::npos)
                Fault("a \"<\" without its \">\"");
            // The token is compared with its percent sign, so `<%DAY>` passes and `<DAY>` is a
            // fault. A `>` without a `<` before it is plain text.
            const std::string_view token = text.substr(open + 1, close - open - 1);
            if (std::ranges::find(kTokens, token) == std::end(kTokens))
                Fault("unknown placeholder <" + std::string(token) + ">");
        }
    }

    int32_t AddString(std::string text)
    {
        CheckPlaceholders(text);
        // The length is counted in bytes, placeholders as they are written: 192 still fits, 193
        // does not.
        if (text.size() > kMostTextLength)
            Fault("a text of " + std::to_string(text.size()) + " characters, more than " +
                  std::to_string(kMostTextLength));
        // Each call takes a new id, even for a text that was seen before. The row goes to every
        // current kind under that same id.
        const int32_t id = ++stringIds_;
        tdb::DbValueList row;
        row.Add("CXZ1"_cc, static_cast<uint32_t>(id));
        row.Add("CXZ2"_cc, std::move(text));
        Put('S', row);
        return id;
    }

    // Writes one row per condition, all with the same group. In set 1, `open 5 when trust > 3 and
    // slot is 2` gives the rows (12, 3, 3) and (11, 1, 5) as condition, comparison and operand.
    void ReadRule(Lexer& lex)
    {
        if (ruleSet_ < 0)
            Fault("a rule outside any \"rules\" set");
        const int32_t group = Number(lex.Word());
        std::vector<std::array<int32_t, 3>> conditions;
        if (lex.Peek() == "when") {
            lex.Word();
            // The loop's test looks at the next word and takes it only if it is `and`; any other
            // word stays in the lexer, where `ReadFile` reports it.
            do {
                const std::string name = lex.Word();
                const int32_t condition = NamedOf(kConditions, name)
                                              .value_or(name.empty()                       ? 0
                                                        : name[0] >= '0' && name[0] <= '9' ? -1
                                                                                           : -2);
                if (condition == -2 || condition == 0)
                    Fault("unknown condition \"" + name + "\"");
                const int32_t id = condition == -1 ? Number(name) : condition;
                const int32_t op = NamedOrFault(kOperators, lex.Word(), "comparison");
                const std::string operand = lex.Word();
                int32_t value = 0;
                // `true` and `false` are tried first and work with every condition, stored as 2
                // and 1. Only condition 11, `slot`, has its operand translated through
                // `kSlotCodes`; the others take it as a plain number.
                if (operand == "true")
                    value = 2;
                else if (operand == "false")
                    value = 1;
                else if (id == 11)
                    value = NamedOrFault(kSlotCodes, operand, "participant slot");
                else
                    value = Number(operand);
                conditions.push_back({id, op, value});
            } while (lex.Peek() == "and" && !lex.Word().empty());
        } else {
            // A rule without `when` still needs a row to exist in the table, so it gets condition
            // 1, the one named `always`.
            conditions.push_back({1, 1, 0});
        }
        for (const auto& [condition, op, operand] : conditions) {
            tdb::DbValueList row;
            row.Add("CXA5"_cc, static_cast<uint32_t>(ruleSet_));
            row.Add("CXA1"_cc, static_cast<uint32_t>(group));
            // Places count the rows of a whole rule set from 1, not those of one rule: a rule with
            // two conditions followed by one with none takes 1, 2 and 3. Coming back to a set
            // later goes on from its last place.
            row.Add("CXA6"_cc, static_cast<uint32_t>(++rulePlace_[ruleSet_]));
            row.Add("CXA2"_cc, static_cast<uint32_t>(condition));
            row.Add("CXA3"_cc, static_cast<uint32_t>(op));
            row.Add("CXA4"_cc, static_cast<uint32_t>(operand));
            Put('T', row);
        }
    }

    void ReadTopic(Lexer& lex)
    {
        // The topic before is complete only now, and must be written before `topic_` is replaced.
        FinishTopic();
        topic_.emplace();
        const std::string range = lex.Word();
        const size_t dash = range.find('-');
        // Without a dash, `dash` is `npos` and the whole word is the number. A leading minus
        // counts as the dash and leaves an empty first number, so a negative id is refused.
        const int32_t first = Number(std::string_view(range).substr(0, dash));
        const int32_t last = dash == std::string::npos ? first : Number(std::string_view(range).substr(dash + 1));
        if (last < first)
            Fault("a range of topics that ends before it begins");
        for (int32_t id = first; id <= last; ++id) {
            for (const int32_t kind : kinds_) {
                // An id may be used once per kind, over all files. The same set tells `Take` which
                // topics exist.
                if (!topicIds_.insert({kind, id}).second)
                    Fault("topic " + std::to_string(id) + " is written twice");
            }
            topic_->ids.push_back(id);
        }
        while (!lex.AtEnd()) {
            const std::string word = lex.Word();
            if (word == "speaker")
                topic_->speaker = Number(lex.Word());
            else if (word == "screen")
                topic_->screen = Number(lex.Word());
            else
                Fault("unknown word \"" + word + "\" after a topic");
        }
    }

    void ReadLine(Lexer& lex)
    {
        if (!topic_)
            Fault("a line outside any topic");
        int32_t variant = 1;
        // A word that does not begin with a quote must be a variant; without one the line gets 1,
        // the number of `any`. If nothing follows at all, the missing text is reported below.
        if (const std::string next = lex.Peek(); !next.empty() && next.front() != '"')
            variant = NamedOrFault(kVariants, lex.Word(), "variant");
        const std::optional<std::string> text = lex.Quoted();
        if (!text)
            Fault("a line without its text in quotes");
        topic_->lines.push_back({variant, AddString(*text)});
    }

    void ReadReply(Lexer& lex)
    {
        if (!topic_)
            Fault("a reply outside any topic");
        Topic::Reply reply;
        if (lex.Peek() == "group") {
            lex.Word();
            reply.group = Number(lex.Word());
            if (reply.group < 0 || reply.group > 15)
                Fault("reply groups are 0 to 15");
        }
        const std::optional<std::string> text = lex.Quoted();
        if (!text)
            Fault("a reply without its text in quotes");
        reply.text = AddString(*text);
        // The parts after the text may come in any order, except that `do` has to be last, because
        // `ReadActions` reads to the end of the line.
        while (!lex.AtEnd()) {
            const std::string word = lex.Word();
            if (word == "->") {
                reply.followUp = Number(lex.Word());
                // The current size of the map serves as a running number that keeps the keys
                // apart; nothing is removed from the map, so no number comes up twice. With two
                // kinds, a reply leaves two entries, one to be checked in each.
                for (const int32_t kind : kinds_)
                    followUps_[{kind, static_cast<int32_t>(followUps_.size())}] = {file_, line_, reply.followUp};
            } else if (word == "locked") {
                reply.available = false;
            } else if (word == "do") {
                reply.effect = ReadActions(lex);
            } else {
                Fault("unknown word \"" + word + "\" in a reply");
            }
        }
        topic_->replies.push_back(reply);
    }

    // Stores the actions of one reply under a new effect id, numbered from 1 in the order they are
    // written, and returns that id for the reply to refer to.
    int32_t ReadActions(Lexer& lex)
    {
        const int32_t effect = ++effectIds_;
        int32_t place = 0;
        while (!lex.AtEnd()) {
            const std::string name = lex.Word();
            const auto found = std::ranges::find(kActions, name, &ActionName::name);
            if (found == std::end(kActions))
                Fault("unknown action \"" + name + "\"");
            int32_t detail = 0;
            int32_t value = 0;
            // Both numbers come from the same lexer, so the detail has to be read before the
            // value.
            if (found->shape == Shape::Detail || found->shape == Shape::DetailValue)
                detail = Number(lex.Word());
            if (found->shape == Shape::Value || found->shape == Shape::DetailValue)
                value = Number(lex.Word());
            tdb::DbValueList row;
            row.Add("CXE1"_cc, static_cast<uint32_t>(effect));
            row.Add("CXE5"_cc, static_cast<uint32_t>(++place));
            row.Add("CXE2"_cc, static_cast<uint32_t>(found->op));
            row.Add("CXE3"_cc, static_cast<uint32_t>(detail));
            // The value is added as a signed number, unlike the columns above, so it may be
            // negative.
            row.Add("CXE4"_cc, value);
            Put('E', row);
        }
        return effect;
    }

    // Writes the held topic out in full for each id: `topic 10-12` with two lines and three
    // replies gives 3 header rows, 6 line rows and 9 reply rows in each kind. Does nothing when no
    // topic is open.
    void FinishTopic()
    {
        if (!topic_)
            return;
        // The message names the topic because `line_` already stands at the next topic or at the
        // end of the file.
        if (topic_->lines.empty())
            Fault("topic " + std::to_string(topic_->ids.front()) + " has no line");
        for (const int32_t id : topic_->ids) {
            tdb::DbValueList header;
            header.Add("CXB1"_cc, static_cast<uint32_t>(id));
            header.Add("CXB2"_cc, static_cast<uint32_t>(id));
            header.Add("CXB3"_cc, static_cast<uint32_t>(topic_->speaker));
            header.Add("CXB4"_cc, static_cast<uint32_t>(topic_->screen));
            Put('M', header);
            for (const Topic::Line& line : topic_->lines) {
                tdb::DbValueList row;
                row.Add("CXC1"_cc, static_cast<uint32_t>(id));
                row.Add("CXC2"_cc, static_cast<uint32_t>(line.variant));
                row.Add("CXC3"_cc, static_cast<uint32_t>(line.text));
                Put('Q', row);
            }
            // Reply places start at 1 again for each id, so all topics of a range number their
            // replies alike.
            int32_t place = 0;
            for (const Topic::Reply& reply : topic_->replies) {
                tdb::DbValueList row;
                row.Add("CXD1"_cc, static_cast<uint32_t>(id));
                row.Add("CXD7"_cc, static_cast<uint32_t>(++place));
                row.Add("CXD2"_cc, static_cast<uint32_t>(reply.group));
                row.Add("CXD3"_cc, static_cast<uint32_t>(reply.text));
                row.Add("CXD4"_cc, static_cast<uint32_t>(reply.effect));
                row.Add("CXD5"_cc, static_cast<uint32_t>(reply.followUp));
                row.Add("CXD6"_cc, static_cast<uint32_t>(reply.available ? 1 : 0));
                Put('R', row);
            }
        }
        // Leaves no topic open, so a `line` or `reply` at the top of the next file is refused
        // instead of joining this one.
        topic_.reset();
    }

    // Where a reply with `->` was written and which topic it leads to, kept for the check in
    // `Take`.
    struct FollowUp {
        std::filesystem::path file;
        size_t line = 0;
        int32_t topic = 0;
    };
    // Sorted by kind, then by id. The id is a topic's number in `topicIds_` but just a running
    // number in `followUps_`, where the topic is in the value.
    struct KindKey {
        int32_t kind;
        int32_t id;
        auto operator<=>(const KindKey&) const = default;
    };

    std::filesystem::path file_;
    size_t line_ = 0;
    std::vector<int32_t> kinds_{0};
    // Below zero until the first `rules` line; `ReadRule` refuses to work before that.
    int32_t ruleSet_ = -1;
    std::optional<Topic> topic_;
    // The last place used in each rule set; a new set starts from the zero that `operator[]`
    // creates.
    std::map<int32_t, int32_t> rulePlace_;
    // The last id given out. Counting up before use makes the first id 1.
    int32_t stringIds_ = 0;
    int32_t effectIds_ = 0;
    std::set<KindKey> topicIds_;
    std::map<KindKey, FollowUp> followUps_;
    DialogueTables tables_;
};

}  // namespace

DialogueTables ReadDialogue(const std::filesystem::path& folder)
{
    // One `Reader` serves all files, which keeps string and effect ids unique among them and lets
    // a reply lead into another file.
    Reader reader;
    for (const std::filesystem::path& file : FilesBelow(folder, ".dlg"))
        reader.ReadFile(file);
    return reader.Take();
}

}  // namespace content::dialogue
