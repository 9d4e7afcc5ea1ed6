/*
 * Turns the news recipes into five resource files in two stages: ReadNews parses and checks the
 * TOML into a News value, then CompileNews flattens that into definition rows and lists of texts.
 * The checks run while reading and throw an Error at the first fault, so the later stage works on
 * values that already fit their stored sizes. The reference kinds serve those checks alone and are
 * not stored. Rows and texts both follow the order of news.stories, which ReadStories sorts by
 * type, so a change to that order moves both together.
 */
#include "content/news/news.h"

#include "core/resource/resource_writer.h"

#include <toml++/toml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace content::news {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kStoryTypes = 29;
// Parameters are stored in 16 bits, so these are the full range of int16_t; as a pair they also
// stand for "any".
constexpr int64_t kLowestParameter = INT16_MIN;
constexpr int64_t kHighestParameter = INT16_MAX;
// 245 + 10 = 255 is the most that a byte holds; 246 would wrap round to 0 after the addition.
constexpr int64_t kHighestPriority = 245;  ///< the user's team adds 10 to a priority of one byte
// Counted in bytes on the text as written, before Texts joins its lines. The fault text there
// repeats the number.
constexpr size_t kLongestStoryText = 1536;
// Three 16-bit numbers (6 bytes), four low and four high bounds (16) and a byte for each of the 18
// periods (18) make 40. DefinitionRows checks its output against this, so a changed layout stops
// the compile instead of shifting the rows.
constexpr size_t kDefinitionBytes = 40;
constexpr std::string_view kAny = "any";

/// The league periods by their names in the content, in the order of their numbers.
constexpr std::array<std::string_view, kPeriods> kPeriodNames{
    "training_camp", "preseason",   "early_season", "mid_season",   "late_season",   "wild_card",
    "divisional",    "conference",  "championship", "all_star",     "season_review", "resign_start",
    "resign",        "free_agency", "draft",        "late_signing", "new_season",    "offseason",
};

// Serves two lookups: the words for the kinds themselves, and the template fields with the kind
// that each one needs.
struct KindName {
    std::string_view name;
    RefKind kind;
};
// "none" is for a reference slot that a type leaves unused. No field asks for that kind, so a
// selector pointing at such a slot fails in CheckTemplate.
constexpr KindName kKindNames[] = {
    {"none", RefKind::None},     {"player", RefKind::Player}, {"team", RefKind::Team},
    {"skivor", RefKind::Skivor}, {"number", RefKind::Number},
};

/// The fields a template may name, and what their value must be.
constexpr KindName kStoryFields[] = {
    {"team_city", RefKind::Team},
    {"team_mascot_name", RefKind::Team},
    {"team_nickname", RefKind::Team},
    {"plyr_first_name", RefKind::Player},
    {"plyr_last_name", RefKind::Player},
    {"plyr_position", RefKind::Player},
    {"plyr_position_short", RefKind::Player},
    {"plyr_age", RefKind::Player},
    {"number", RefKind::Number},
    {"rank", RefKind::Number},
    {"money", RefKind::Number},
    {"skivor_name", RefKind::Skivor},
    {"skivor_position", RefKind::Skivor},
};
// Narrower than the stories' list: team_nickname, plyr_age and money are not accepted in a mail.
constexpr KindName kMailFields[] = {
    {"team_city", RefKind::Team},         {"team_mascot_name", RefKind::Team}, {"plyr_first_name", RefKind::Player},
    {"plyr_last_name", RefKind::Player},  {"plyr_position", RefKind::Player},  {"plyr_position_short", RefKind::Player},
    {"number", RefKind::Number},          {"rank", RefKind::Number},           {"skivor_name", RefKind::Skivor},
    {"skivor_position", RefKind::Skivor},
};

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

// A node that is not a string reads as an empty name, which matches no kind, so it ends in the
// same fault as a misspelt word.
RefKind KindNamed(const fs::path& file, const toml::node& node)
{
    const std::string name = node.value_or<std::string>("");
    const auto* found = std::ranges::find(kKindNames, name, &KindName::name);
    if (found == std::end(kKindNames))
        throw Error(file, LineOf(node), "\"" + name + "\" is no kind of reference");
    return found->kind;
}

/// The kind that a selector gives: t the story's team, c its head skivor, y and w the year and week, 1.. a reference.
/// Nothing for a selector that can't be used there.
std::optional<RefKind> SelectorKind(std::string_view selector, std::span<const RefKind> references, bool mail)
{
    // A mail's team and skivor selectors name team 0, which a league need not have: a letter names its own.
    if (selector == "t" && !mail)
        return RefKind::Team;
    if (selector == "c" && !mail)
        return RefKind::Skivor;
    if (selector == "y" || selector == "w")
        return RefKind::Number;
    // The digit counts from 1 and must lie within the list: a story has three references, so "3"
    // passes and "4" gives nothing, while a mail's five slots go up to "5".
    if (selector.size() == 1 && selector[0] >= '1' && selector[0] < '1' + static_cast<char>(references.size()))
        return references[static_cast<size_t>(selector[0] - '1')];
    return std::nullopt;
}

/// Every "%name-selector%" of the text names a known field, and its selector a value of the field's kind.
void CheckTemplate(const fs::path& file, size_t line, std::string_view text, std::span<const KindName> fields,
                   std::span<const RefKind> references, bool mail)
{
    // ReadMail wraps the sender and the subject in tags, and a bracket inside a text could open or
    // close such a part early.
    if (text.find('>') != std::string_view::npos || text.find('<') != std::string_view::npos)
        throw Error(file, line, "a text may not hold < or >, which mark the parts of a template");
    size_t pos = 0;
    // A % met here opens a field, so a text can't hold a plain percent sign: "up 5% today" is
    // refused as not closed.
    while ((pos = text.find('%', pos)) != std::string_view::npos) {
        const size_t close = text.find('%', pos + 1);
        if (close == std::string_view::npos)
            throw Error(file, line, "a field is not closed: " + std::string(text.substr(pos)));
        const std::string_view token = text.substr(pos + 1, close - pos - 1);
        // The selector is what follows the last dash: "%plyr_last_name-1%" splits into the name
        // plyr_last_name and the selector 1.
        const size_t dash = token.rfind('-');
        if (dash == std::string_view::npos)
            throw Error(file, line, "the field %" + std::string(token) + "% names no value");
        const std::string_view name = token.substr(0, dash);
        const auto field = std::ranges::find(fields, name, &KindName::name);
        if (field == fields.end())
            throw Error(file, line, "no field is called \"" + std::string(name) + "\"");
        const std::optional<RefKind> kind = SelectorKind(token.substr(dash + 1), references, mail);
        // With the references player, number, team, "%number-2%" passes, while "%number-1%" asks
        // for a number where a player stands.
        if (!kind || *kind != field->kind)
            throw Error(file, line, "the field %" + std::string(token) + "% is given a value of another kind");
        // Go on after the closing sign, or it would be taken as the opening of another field.
        pos = close + 1;
    }
}

// Takes a key that holds one string or a list of strings and returns the texts in order, with
// their lines joined. When the key is not required, its absence gives an empty list.
std::vector<std::string> Texts(const fs::path& file, const toml::table& table, std::string_view key, bool required)
{
    std::vector<std::string> texts;
    // A lone string is put in a list of one, so both forms go through the same loop.
    toml::array single;
    if (const toml::node* one = table.get(key); one && one->is_string())
        single.push_back(*one->as_string());
    if (const toml::array* list = single.empty() ? table[key].as_array() : &single) {
        for (const toml::node& node : *list) {
            const std::optional<std::string> text = node.value<std::string>();
            if (!text || text->empty() || text->size() > kLongestStoryText)
                throw Error(file, LineOf(node), std::string(key) + " are texts of 1 to 1536 characters");
            std::string flat = *text;
            // Carriage returns go first, so that a blank line in a text with CR LF endings shows
            // as two newlines side by side.
            std::erase(flat, '\r');
            // A long text is written over several lines; it is read as one paragraph, or two where a line is blank.
            std::string joined;
            // "One\n  two\n\nthree" becomes "One two\n\nthree": the single newline turns into a
            // space, the indentation after it is dropped, and the pair stays as a paragraph break.
            for (size_t i = 0; i < flat.size(); ++i) {
                if (flat[i] == '\n' && i + 1 < flat.size() && flat[i + 1] == '\n') {
                    joined += "\n\n";
                    ++i;
                } else if (flat[i] == '\n') {
                    if (!joined.empty() && joined.back() != ' ' && joined.back() != '\n')
                        joined += ' ';
                } else if (flat[i] == ' ' && (joined.empty() || joined.back() == ' ' || joined.back() == '\n')) {
                    // The indentation of a continued line.
                } else {
                    joined += flat[i];
                }
            }
            // A multi-line string often ends with a newline before its closing quotes, which has
            // become a space by now.
            while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\n'))
                joined.pop_back();
            texts.push_back(joined);
        }
    }
    if (required && texts.empty())
        throw Error(file, LineOf(table), "needs " + std::string(key));
    return texts;
}

// Gives the bounds as they are stored: "any" becomes {-32768, 32767}, a lone 5 becomes {5, -1} and
// [3, 7] becomes {3, 7}. A high bound of -1 is thus the mark of a lone number.
StoryRange RangeOf(const fs::path& file, const toml::node& node)
{
    const auto bounded = [&](int64_t v) {
        if (v < kLowestParameter || v > kHighestParameter)
            throw Error(file, LineOf(node), "a parameter lies between -32768 and 32767");
        return static_cast<int16_t>(v);
    };
    if (node.value<std::string>() == kAny)
        return {static_cast<int16_t>(kLowestParameter), static_cast<int16_t>(kHighestParameter)};
    if (const std::optional<int64_t> value = node.value<int64_t>())
        return {bounded(*value), -1};
    if (const toml::array* pair = node.as_array();
        pair && pair->size() == 2 && (*pair)[0].value<int64_t>() && (*pair)[1].value<int64_t>()) {
        const int16_t low = bounded(*(*pair)[0].value<int64_t>());
        const int16_t high = bounded(*(*pair)[1].value<int64_t>());
        // [-5, -1] would be stored exactly like the lone number -5, so it is refused. Equal bounds
        // such as [4, 4] pass.
        if (high < low || high == -1)
            throw Error(file, LineOf(node), "a range runs from its low bound up, and -1 can't end it");
        return {low, high};
    }
    throw Error(file, LineOf(node), "a parameter is \"any\", a number or [low, high]");
}

// The references are passed in because ReadStories has already settled whether they are the type's
// or the story's own; the texts are checked against them at the end.
Story ReadStory(const fs::path& file, const toml::table& table, const std::array<RefKind, 3>& references)
{
    Story story;
    const std::optional<int64_t> id = table["id"].value<int64_t>();
    const std::optional<int64_t> type = table["type"].value<int64_t>();
    const int64_t list = table["list"].value_or<int64_t>(0);
    // The ranges are tested on the 64-bit values, since the casts below would cut a larger number:
    // 65537 would become id 1.
    if (!id || *id < 0 || *id > UINT16_MAX || !type || *type < 0 || *type >= kStoryTypes || (list != 0 && list != 1))
        throw Error(file, LineOf(table), "a story needs an id, a type 0..28 and a list 0 or 1");
    story.id = static_cast<uint16_t>(*id);
    story.type = static_cast<uint16_t>(*type);
    story.list = static_cast<uint16_t>(list);
    story.references = references;
    const toml::array* parameters = table["parameters"].as_array();
    if (!parameters || parameters->size() != story.parameters.size())
        throw Error(file, LineOf(table), "a story has four parameters");
    for (size_t p = 0; p < story.parameters.size(); ++p)
        story.parameters[p] = RangeOf(file, (*parameters)[p]);
    const toml::table* priority = table["priority"].as_table();
    if (!priority || priority->empty())
        throw Error(file, LineOf(table), "a story runs in some league period: give its priority there");
    // The order of the keys doesn't matter: "every" fills just the slots that are still 0, and a
    // named period overwrites its slot. With every = 10 and draft = 50, draft ends at 50 and the
    // other 17 periods at 10.
    for (const auto& [name, value] : *priority) {
        const std::optional<int64_t> level = value.value<int64_t>();
        // A level of at least 1 keeps 0 free to mean a period that was not given.
        if (!level || *level < 1 || *level > kHighestPriority)
            throw Error(file, LineOf(value), "a priority is 1..245");
        if (name.str() == "every") {
            for (uint8_t& p : story.priority)
                p = p == 0 ? static_cast<uint8_t>(*level) : p;
            continue;
        }
        const auto* period = std::ranges::find(kPeriodNames, name.str());
        if (period == kPeriodNames.end())
            throw Error(file, LineOf(value), "no league period is called \"" + std::string(name.str()) + "\"");
        // A period's place in kPeriodNames is its place in the stored row, so the order of that
        // list is part of the file format.
        story.priority[static_cast<size_t>(period - kPeriodNames.begin())] = static_cast<uint8_t>(*level);
    }
    story.headlines = Texts(file, table, "headlines", true);
    story.captions = Texts(file, table, "captions", true);
    story.bodies = Texts(file, table, "bodies", true);
    for (const auto* texts : {&story.headlines, &story.captions, &story.bodies}) {
        for (const std::string& text : *texts)
            CheckTemplate(file, LineOf(table), text, kStoryFields, story.references, false);
    }
    return story;
}

// Turns the parser's own exception into an Error, so a syntax mistake is reported with file and
// line like the other faults.
toml::table Parse(const fs::path& file)
{
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
}

// Appends the file's stories to news.stories and sorts them. The [references] table is read first,
// because a story's templates are checked against the kinds of its type.
void ReadStories(const fs::path& file, News& news)
{
    const toml::table root = Parse(file);
    // The kinds of each type's references are said once, in [references]: type = ["player", "number", "team"].
    std::map<int64_t, std::array<RefKind, 3>> kinds;
    if (const toml::table* references = root["references"].as_table()) {
        for (const auto& [key, value] : *references) {
            const toml::array* list = value.as_array();
            const std::string name(key.str());
            // Six characters are the prefix and one digit, as in type_7, which gives the kinds for
            // type 7.
            if (!list || list->size() != 3 || name.size() < 6 || name.substr(0, 5) != "type_")
                throw Error(file, LineOf(value), "references are given as type_N = [three kinds]");
            std::array<RefKind, 3> kind{};
            for (size_t i = 0; i < kind.size(); ++i)
                kind[i] = KindNamed(file, (*list)[i]);
            kinds[std::stoll(name.substr(5))] = kind;
        }
    }
    const toml::array* stories = root["story"].as_array();
    if (!stories)
        throw Error(file, "has no [[story]]");
    std::set<uint16_t> ids;
    for (const toml::node& node : *stories) {
        const toml::table* table = node.as_table();
        if (!table)
            throw Error(file, LineOf(node), "a story is a table");
        // Used here just to look up the kinds; ReadStory checks that the type is present and in
        // range.
        const int64_t type = (*table)["type"].value_or<int64_t>(-1);
        std::array<RefKind, 3> references{};
        // A story whose maker fills its references otherwise than its type's others says so itself.
        if (const toml::array* own = (*table)["references"].as_array(); own && own->size() == 3) {
            for (size_t i = 0; i < references.size(); ++i)
                references[i] = KindNamed(file, (*own)[i]);
        } else if (const auto found = kinds.find(type); found != kinds.end()) {
            references = found->second;
        } else {
            throw Error(file, LineOf(node), "the references of type " + std::to_string(type) + " are not given");
        }
        Story story = ReadStory(file, *table, references);
        // ItemsOf names a text's owner by the story id, so two stories may not share one.
        if (!ids.insert(story.id).second)
            throw Error(file, LineOf(node), "story id " + std::to_string(story.id) + " is used twice");
        news.stories.push_back(std::move(story));
    }
    // The sort is stable, so stories of one type keep the order they have in the recipe.
    std::ranges::stable_sort(news.stories, {}, &Story::type);
}

void ReadMail(const fs::path& file, News& news)
{
    const toml::table root = Parse(file);
    const toml::array* mails = root["mail"].as_array();
    if (!mails)
        throw Error(file, "has no [[mail]]");
    for (const toml::node& node : *mails) {
        const toml::table* table = node.as_table();
        if (!table)
            throw Error(file, LineOf(node), "a mail is a table");
        Mail mail;
        const std::optional<int64_t> kind = (*table)["kind"].value<int64_t>();
        if (!kind || *kind < 0 || *kind > INT16_MAX)
            throw Error(file, LineOf(node), "a mail needs its kind");
        mail.kind = static_cast<int16_t>(*kind);
        // Parameters are optional; slots that are left out stay None, so no field can be filled
        // from them.
        if (const toml::array* parameters = (*table)["parameters"].as_array()) {
            if (parameters->size() > mail.parameters.size())
                throw Error(file, LineOf(node), "a mail has at most five parameters");
            for (size_t i = 0; i < parameters->size(); ++i)
                mail.parameters[i] = KindNamed(file, (*parameters)[i]);
        }
        const toml::array* variants = (*table)["variant"].as_array();
        if (!variants || variants->empty())
            throw Error(file, LineOf(node), "a mail needs a [[mail.variant]]");
        for (const toml::node& variant : *variants) {
            const toml::table& parts = *variant.as_table();
            const std::optional<std::string> from = parts["from"].value<std::string>();
            const std::optional<std::string> subject = parts["subject"].value<std::string>();
            const std::vector<std::string> body = Texts(file, parts, "body", true);
            // Texts also accepts a list, but a variant has a single body, so a list of two is
            // refused here.
            if (!from || !subject || body.size() != 1)
                throw Error(file, LineOf(variant), "a variant has a from, a subject and one body");
            // Sender and subject may hold fields too. The check has to come before the tags are
            // added, as it would refuse their brackets.
            for (const std::string* part : {&*from, &*subject, &body.front()})
                CheckTemplate(file, LineOf(variant), *part, kMailFields, mail.parameters, true);
            mail.templates.push_back("<FROM>" + *from + "</FROM><SUBJECT>" + *subject + "</SUBJECT>" + body.front());
        }
        news.mail.push_back(std::move(mail));
    }
}

// Low byte first: 300 (0x012C) gives 2C 01. The int32_t parameter takes signed and unsigned 16-bit
// values alike, and -1 comes out as FF FF.
void Put16(std::vector<std::byte>& bytes, int32_t value)
{
    bytes.push_back(static_cast<std::byte>(value & 0xFF));
    bytes.push_back(static_cast<std::byte>((value >> 8) & 0xFF));
}

// Each text becomes one item, in the order given, so an item's number is its index in the list.
std::vector<uint8_t> ResourceFile(const std::vector<std::string>& texts)
{
    core::ResWriter writer = core::ResWriterCreate({.itemCount = static_cast<uint16_t>(texts.size())});
    for (size_t item = 0; item < texts.size(); ++item) {
        const std::span<const std::byte> bytes = std::as_bytes(std::span(texts[item]));
        if (core::ResWriterAddItem(writer, {}, bytes, 0) == 0)
            throw Error("text " + std::to_string(item) + " does not fit its resource file");
    }
    const std::vector<std::byte> file = core::ResWriterFinish(writer);
    const auto* first = reinterpret_cast<const uint8_t*>(file.data());
    return {first, first + file.size()};
}

}  // namespace

// Either recipe may be absent, which leaves its list empty.
News ReadNews(const fs::path& folder)
{
    News news;
    if (fs::is_regular_file(folder / "stories.toml"))
        ReadStories(folder / "stories.toml", news);
    if (fs::is_regular_file(folder / "mail.toml"))
        ReadMail(folder / "mail.toml", news);
    return news;
}

// A row holds id, type and list, then all four low bounds, then all four high bounds, then the 18
// priorities. The bounds are not stored in pairs, hence the two loops.
std::vector<std::byte> DefinitionRows(const News& news)
{
    std::vector<std::byte> bytes;
    for (const Story& story : news.stories) {
        Put16(bytes, story.id);
        Put16(bytes, story.type);
        Put16(bytes, story.list);
        for (const StoryRange& range : story.parameters)
            Put16(bytes, range.low);
        for (const StoryRange& range : story.parameters)
            Put16(bytes, range.high);
        for (const uint8_t priority : story.priority)
            bytes.push_back(static_cast<std::byte>(priority));
    }
    if (bytes.size() != news.stories.size() * kDefinitionBytes)
        throw Error("a story definition is not 40 bytes long");
    return bytes;
}

// texts[i] belongs to owners[i], so an owner is repeated for each of its texts: story 7 with two
// headlines and story 9 with one give the owners 7, 7, 9.
TextItems ItemsOf(const News& news, TextKind kind)
{
    TextItems items;
    if (kind == TextKind::Mail) {
        for (const Mail& mail : news.mail) {
            for (const std::string& text : mail.templates) {
                items.texts.push_back(text);
                items.owners.push_back(mail.kind);
            }
        }
        return items;
    }
    for (const Story& story : news.stories) {
        // Caption is the last branch, so a kind added to TextKind would end up there unless it
        // gets a branch of its own.
        const std::vector<std::string>& texts = kind == TextKind::Body       ? story.bodies
                                                : kind == TextKind::Headline ? story.headlines
                                                                             : story.captions;
        for (const std::string& text : texts) {
            items.texts.push_back(text);
            items.owners.push_back(story.id);
        }
    }
    return items;
}

// Without stories nothing is written, even if there is mail. With stories but no mail.toml,
// stryemal.dat is still written, from an empty list.
void CompileNews(const Job& job)
{
    const News news = ReadNews(job.source / "news");
    if (news.stories.empty())
        return;
    const std::vector<std::byte> rows = DefinitionRows(news);
    // All rows together form the single item of strydata.dat. The length is given because the rows
    // hold zero bytes (a type below 29 has a zero high byte), where a plain C string would end.
    const std::vector<std::string> definitions{std::string(reinterpret_cast<const char*>(rows.data()), rows.size())};
    WriteOutput(job, "strydata.dat", ResourceFile(definitions));
    constexpr std::pair<TextKind, std::string_view> kFiles[] = {{TextKind::Body, "strytext.dat"},
                                                                {TextKind::Headline, "stryhdln.dat"},
                                                                {TextKind::Caption, "strycptn.dat"},
                                                                {TextKind::Mail, "stryemal.dat"}};
    for (const auto& [kind, name] : kFiles)
        WriteOutput(job, name, ResourceFile(ItemsOf(news, kind).texts));
}

}  // namespace content::news
