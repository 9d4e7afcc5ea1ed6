// The news and mail that ship with the game: the compiled files hold what content/news/ says, and every headline,
// caption, story and letter fills in against the starter league with nothing left over and within its space.
#include "content/news/news.h"
#include "core/resource/resource_file.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/news/story_texts.h"
#include "franchise/records/news/text_fields.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"
#include "support/source_tree.h"

#include <map>

namespace franchise {
namespace {

using content::news::RefKind;
using content::news::TextKind;

// Compares the news parsed from the source tree with the compiled definitions and texts, then
// fills those texts with ids taken from the starter league. ReadNews supplies the expected side
// and FileTexts the compiled one, while ExpectFilled judges each finished text. The fixture shares
// the parsed news, two different teams, and a player and a skivor of the first team. The later
// tests take a milestone from candidate to pick to kept text, and check how a skivor's stored name
// is shortened.
constexpr size_t kBodyBuffer = 1024;
// Filled texts must be shorter than these sizes, so a headline may have at most 63 characters.
constexpr size_t kHeadlineBuffer = 64;
constexpr size_t kCaptionBuffer = 128;
constexpr size_t kSenderBuffer = 96;
constexpr size_t kSubjectBuffer = 64;
/// Stories of these types are about no team.
constexpr int32_t kLeagueWideTypes[] = {21, 24, 28};

// Loads the position schemes and reads the content anew for each test, so a test may change league
// rows without affecting the expected texts.
class NewsContent : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // Position names come from the position tables, which a franchise loads when it opens.
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        news = content::news::ReadNews(test::SourceTree() / "content" / "news");
        ASSERT_FALSE(news.stories.empty());
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
        // Must differ from the first team, so that a story's own team and the team it refers to
        // are not the same.
        ASSERT_EQ(
            DbExec("select TGID into ? from TEAM where TGID != ? and TGID <= ?"_q, &otherTeam, team, kLastLeagueTeam),
            DbResult::Ok);
        ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PPOS = 0"_q, &player, team), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, team), DbResult::Ok);
    }

    /// A value of the league for each kind of reference.
    int32_t ValueOf(RefKind kind) const
    {
        switch (kind) {
        case RefKind::Player:
            return player;
        case RefKind::Team:
            // The story's own team is passed to the fill separately; a team reference therefore
            // gets the other one.
            return otherTeam;
        case RefKind::Skivor:
            return skivor;
        case RefKind::Number:
            return 2;
        case RefKind::None:
            break;
        }
        // Reached for RefKind::None: an unused reference is passed as -1.
        return -1;
    }

    static void ExpectFilled(const std::string& text, size_t buffer, const std::string& what)
    {
        // Fields are written between percent signs, as in %skivor_name-1%, so one left over means
        // a field was not replaced. This also means no filled text may show a literal percent
        // sign.
        EXPECT_EQ(text.find('%'), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("UNSUPPORTED"), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << what << ": " << text;
        // A field that fills in as nothing between two words leaves two spaces side by side, which
        // is how it is noticed.
        EXPECT_EQ(text.find("  "), std::string::npos) << what << " has an empty field: " << text;
        EXPECT_LT(text.size(), buffer) << what << " does not fit its space: " << text;
        EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << what << " is blank";
    }

    // Returns the items in file order, which the callers rely on when they match an item to its
    // owner by index.
    static std::vector<std::string> FileTexts(std::string_view name)
    {
        std::vector<std::string> texts;
        core::ResFileT* file = core::ResOpen(name, core::kFsDefaultDevice);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the empty result returned below.
        EXPECT_NE(file, nullptr) << name;
        if (!file)
            return texts;
        for (uint32_t item = 0; item < core::ResItemCount(file); ++item) {
            std::vector<std::byte> bytes(core::ResGetItemSize(file, item));
            EXPECT_EQ(core::ResReadItem(file, item, bytes), core::ErrorCode{});
            // Takes the item's whole size rather than stopping at a zero byte, so extra bytes at
            // the end would show up in the comparison.
            texts.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        EXPECT_EQ(core::ResClose(file), core::ErrorCode{});
        return texts;
    }

    void TearDown() override
    {
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    content::news::News news;
    TeamId team = kNoTeam;
    TeamId otherTeam = kNoTeam;
    PlayerId player = kNoPlayer;
    SkivorId skivor = 0;
};

TEST_F(NewsContent, TheCompiledDefinitionsAreThoseOfTheContent)
{
    StoryDefsSetSource("strydata.dat");
    ASSERT_EQ(StoryDefsLoad(), DbResult::Ok);
    for (int32_t type = 0; type < kStoryTypes; ++type) {
        for (size_t period = 0; period < kLeaguePeriodCount; ++period) {
            std::vector<uint16_t> expected;
            for (const content::news::Story& story : news.stories) {
                // A priority of 0 keeps a story out of that period. The ids are gathered in
                // content order and compared as vectors, so the compiled order within a type and
                // period matters too.
                if (story.type == type && story.priority[period] > 0)
                    expected.push_back(story.id);
            }
            std::vector<uint16_t> loaded;
            const auto when = static_cast<LeaguePeriod>(period);
            for (int32_t n = 0; n < StoryDefCount(type, when); ++n)
                loaded.push_back(StoryDefNth(type, when, n)->id);
            EXPECT_EQ(loaded, expected) << "type " << type << " in period " << period;
        }
    }
    // A milestone of a season total finds the season's story, not the game's.
    const StoryDef* season = StoryDefFind(10, LeaguePeriod::MidSeason, 0, 1, 4, 2000);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->id, 1001);
    // The filler of either list runs in every period.
    for (size_t period = 0; period < kLeaguePeriodCount; ++period)
        EXPECT_GT(StoryDefCount(28, static_cast<LeaguePeriod>(period)), 0) << period;
    StoryDefsFree();
}

TEST_F(NewsContent, EveryStoryTextFillsInWithinItsSpace)
{
    // Points into news.stories, which must not be changed while the map is in use.
    std::map<int32_t, const content::news::Story*> stories;
    for (const content::news::Story& story : news.stories)
        stories[story.id] = &story;
    constexpr std::tuple<TextKind, std::string_view, size_t> kFiles[] = {
        {TextKind::Body, "strytext.dat", kBodyBuffer},
        {TextKind::Headline, "stryhdln.dat", kHeadlineBuffer},
        {TextKind::Caption, "strycptn.dat", kCaptionBuffer},
    };
    size_t filled = 0;
    for (const auto& [kind, name, buffer] : kFiles) {
        const content::news::TextItems items = content::news::ItemsOf(news, kind);
        const std::vector<std::string> compiled = FileTexts(name);
        // Stops the test on a difference, because the loop below uses the same index for the
        // compiled text and for its owner.
        ASSERT_EQ(compiled, items.texts) << name;
        for (size_t n = 0; n < compiled.size(); ++n) {
            const content::news::Story& story = *stories.at(items.owners[n]);
            // League-wide stories are filled with kNoTeam, the rest with the fixture's team.
            const bool leagueWide = std::ranges::count(kLeagueWideTypes, story.type) > 0;
            const std::array<int32_t, 3> refs{ValueOf(story.references[0]), ValueOf(story.references[1]),
                                              ValueOf(story.references[2])};
            std::string out;
            // Each kind gets the same limit of 1025 here, not its own. A headline of 70 characters
            // is thus not held to 64 before ExpectFilled measures it and reports it.
            ASSERT_EQ(FillTextFields(out, kBodyBuffer + 1, compiled[n], leagueWide ? kNoTeam : team, refs),
                      DbResult::Ok)
                << name << " item " << n << ": " << compiled[n];
            ExpectFilled(out, buffer, std::string(name) + " item " + std::to_string(n));
            ++filled;
        }
    }
    // More than three texts to a story on average, over three kinds, so at least one story has
    // several variants of a kind. It also shows that the loops really ran.
    EXPECT_GT(filled, news.stories.size() * 3);
}

TEST_F(NewsContent, EveryLetterFillsInAndEachKindCanBeSent)
{
    const content::news::TextItems items = content::news::ItemsOf(news, TextKind::Mail);
    const std::vector<std::string> compiled = FileTexts("stryemal.dat");
    ASSERT_EQ(compiled, items.texts);
    std::map<int32_t, const content::news::Mail*> kinds;
    for (const content::news::Mail& mail : news.mail)
        kinds[mail.kind] = &mail;
    for (size_t n = 0; n < compiled.size(); ++n) {
        const content::news::Mail& kind = *kinds.at(items.owners[n]);
        // A letter has up to five parameters where a story has three references; unused ones
        // become -1 in the same way.
        std::array<int32_t, 5> values{};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = ValueOf(kind.parameters[i]);
        MailText mail;
        // One compiled text yields sender, subject and body, and each is then checked against its
        // own space.
        ASSERT_TRUE(MailParseText(compiled[n], values, mail)) << compiled[n];
        const std::string what = "mail of kind " + std::to_string(kind.kind);
        ExpectFilled(mail.sender, kSenderBuffer, what);
        ExpectFilled(mail.subject, kSubjectBuffer, what);
        // A letter's body has twice the room of a story's: fewer than 2048 characters.
        ExpectFilled(mail.body, kBodyBuffer * 2, what);
    }
    // The kinds that the game sends by name all have letters, and the franchise's table knows them.
    constexpr MailType kSent[] = {
        MailType::JobOffers,           MailType::WaiverUnclaimed,  MailType::WaiverClaimedByOther,
        MailType::WaiverClaimedByUser, MailType::PlayerOnWaivers,  MailType::TradeOffer,
        MailType::StaffCandidates,     MailType::SkivorOfTheYear,  MailType::FreeAgentSweep,
        MailType::OfferSheetSigned,    MailType::OfferSheetMatched};
    for (const MailType type : kSent) {
        const auto kind = static_cast<int32_t>(type);
        // Checked first because kinds.at below throws for a kind without a letter.
        ASSERT_TRUE(kinds.contains(kind)) << kind;
        // ETPL must hold one row for each template written for the kind, so adding a letter to the
        // content alone makes this fail.
        EXPECT_EQ(DbCount("select * from ETPL where EMTP = ?"_q, kind),
                  static_cast<int32_t>(kinds.at(kind)->templates.size()))
            << kind;
    }
}

TEST_F(NewsContent, AMarkReachedBecomesThisWeeksStoryWithItsTextsKeptForTheWeek)
{
    StoryDefsSetSource("strydata.dat");
    ASSERT_EQ(StoryDefsLoad(), DbResult::Ok);
    // A fixed seed makes the random draws the same on every run.
    FranRandomReseed(7);
    constexpr int32_t kSeasonYards = 3000;
    // The mark is 3000 and the total reached 3012. The two differ so that the body check below can
    // tell which one the story prints.
    StoryMakeStatMilestone(LeaguePeriod::LateSeason,
                           {team, player, Position::QB, StatMilestoneType::Season, 4, kSeasonYards, 3012, otherTeam});
    // Filling comes before promoting: the milestone occupies one list, and the other needs a
    // candidate of its own before the candidates become the week's picks.
    ASSERT_EQ(StoryFillEmptyLists(LeaguePeriod::LateSeason), DbResult::Ok);
    ASSERT_EQ(StoryCandidatesPromote(), DbResult::Ok);
    EXPECT_EQ(StoryPickId(0, 0), 1001);
    EXPECT_EQ(StoryPickType(0, 0), 10);
    EXPECT_EQ(StoryPickTeam(0, 0), team);
    EXPECT_EQ(StoryPickType(1, 0), 28);  // the other list got a filler
    // Where nothing was picked, the type reads kStoryNoType and the id 0.
    EXPECT_EQ(StoryPickType(0, 1), kStoryNoType);
    EXPECT_EQ(StoryPickId(0, 1), 0);

    ASSERT_EQ(StoryTextsOpen(), DbResult::Ok);
    std::string last;
    ASSERT_EQ(DbExec("select PLNA into ? from PLAY where PGID = ?"_q, &last, player), DbResult::Ok);
    const std::string headline = GetWebTextCell(kHeadlineBuffer, StoryTextKind::Headline, 0);
    EXPECT_NE(headline.find(last), std::string::npos) << headline;
    // Reading the headline has put it in the cache. The body, not asked for yet, must still be
    // absent below, so the kinds are kept separately.
    EXPECT_TRUE(StoryTextCacheHas(StoryTextKind::Headline, 0));
    // A smaller buffer takes the front of the kept cell; the cell itself stays whole.
    ASSERT_GT(headline.size(), 4u);
    EXPECT_EQ(GetWebTextCell(5, StoryTextKind::Headline, 0), headline.substr(0, 4));
    // Read again at full size after the short read, to show that the cut did not reach the kept
    // cell.
    EXPECT_EQ(GetWebTextCell(kHeadlineBuffer, StoryTextKind::Headline, 0), headline);
    EXPECT_FALSE(StoryTextCacheHas(StoryTextKind::Body, 0));
    const std::string body = StoryTextGet(kBodyBuffer, 0, 0, StoryTextKind::Body);
    EXPECT_NE(body.find("3012"), std::string::npos) << body;
    ExpectFilled(body, kBodyBuffer, "the story");
    // The variant drawn stays for the week.
    int32_t variant = 0;
    ASSERT_EQ(DbExec("select stHI into ? from stNP where stNI = 0"_q, &variant), DbResult::Ok);
    // The variant stored with the pick must be a headline that exists for story 1001, and exactly
    // one row.
    EXPECT_EQ(DbCount("select * from stHD where stEI = 1001 and stHI = ?"_q, variant), 1);
    // If each read drew a variant of its own, repeated reads could bring different headlines.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(StoryTextGet(kHeadlineBuffer, 0, 0, StoryTextKind::Headline), headline);

    // A story with no written headline shows a blank and is not looked up again.
    ASSERT_EQ(DbExec("update stNP set stEI = 9999, stHI = 65535 where stNI = 1"_q), DbResult::Ok);
    // The blank is a single space, not an empty string.
    EXPECT_EQ(StoryTextGet(kHeadlineBuffer, 1, 0, StoryTextKind::Headline), " ");
    ASSERT_EQ(DbExec("select stHI into ? from stNP where stNI = 1"_q, &variant), DbResult::Ok);
    EXPECT_EQ(variant, kStoryNoVariant);
    // The texts were opened after the definitions were loaded, and are closed before those are
    // freed.
    StoryTextsClose();
    StoryDefsFree();
}

// A story names a skivor by his last name alone, whether his short name was stored with a space after the initial
// or, in a career begun before, without one.
TEST_F(NewsContent, AStoryNamesASkivorByHisLastNameHoweverHisShortNameWasStored)
{
    // Hides the fixture's skivor: this test takes its own from the whole league, not from the
    // chosen team.
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where COPS = 0"_q, &skivor), DbResult::Ok);
    for (const char* stored : {"E. Eberly", "E.Eberly", "Eberly"}) {
        ASSERT_EQ(DbExec("update SKVR set CLNA = ? where CCID = ?"_q, std::string(stored), skivor), DbResult::Ok);
        std::string out;
        // Field numbers count from 1, so %skivor_name-1% reads the first entry here.
        const std::array<int32_t, 3> references{skivor, 0, 0};
        ASSERT_EQ(FillTextFields(out, kHeadlineBuffer, "Coach %skivor_name-1% smiled", kNoTeam, references),
                  DbResult::Ok);
        // All three stored forms must give the same sentence: an initial goes with or without its
        // space, and a name without an initial stays whole.
        EXPECT_EQ(out, "Coach Eberly smiled") << stored;
    }
}

}  // namespace
}  // namespace franchise
