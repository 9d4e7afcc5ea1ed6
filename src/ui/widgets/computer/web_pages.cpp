/*
 * Serves two widgets of the league's web pages: the navigation, which works from a fixed table of
 * links, and the article, which reads the stories. A script first fetches the links, then passes
 * an index back to get a submenu or a path. An index outside the table leads to the path of the
 * error page, whereas a missing parameter or article gives Undefined. Article natives find their
 * story through the slot of the controller named by the script's first parameter.
 */
#include "ui/widgets/computer/web_pages.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "franchise/records/news/story_texts.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using franchise::StoryTextKind;

constexpr std::string_view kScreensPrefix = "..\\skivor\\screens\\";
constexpr std::string_view kError = "ERROR";
constexpr size_t kPathLimit = 127;
constexpr size_t kCaptionLimit = 31;
constexpr size_t kInstanceLimit = 256;
constexpr int32_t kComputerScreen = 17;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kArticlePages = 3;

struct SubmenuEntry {
    const char* caption;
    std::string_view path;
};
struct WebLink {
    // A key for LookupUiText, not the text that the user sees.
    const char* caption;
    std::string_view path;  ///< empty: the prefix alone
    // Only the first entryCount places are filled. The others hold a null caption, so every loop
    // has to stop at the count and not at the array's size.
    std::array<SubmenuEntry, 4> entries;
    int32_t entryCount;
};
// A script addresses a link by its place here, so reordering the rows changes what an index means.
// The two links with a submenu have no path of their own.
constexpr std::array<WebLink, 4> kLinks{{
    {"NC01", "kglcom\\homepage\\homepage", {}, 0},
    {"WN03", "kglcom\\awards\\awards", {}, 0},
    {"NC03", "", {{{"NC05", "kglcom\\teamstandings\\teamstandings"}, {"NC12", "kglcom\\kglschedule\\kglschedule"}}}, 2},
    {"NC04",
     "",
     {{{"NC17", "kglcom\\leagueleaders\\leagueleaders"},
       {"RO35", "kglcom\\teamstats\\teamstats"},
       {"NC18", "kglcom\\teamrankings\\teamrankings"},
       {"CR15", "kglcom\\draftspreadsheet\\draftspreadsheet"}}},
     4},
}};
constexpr std::array<std::string_view, kArticlePages> kArticlePaths{"kglcom\\articletypeone\\articletypeone",
                                                                    "kglcom\\articletypetwo\\articletypetwo",
                                                                    "kglcom\\articletypethree\\articletypethree"};

struct CategoryPicture {
    // Places past `count` are 0, and 0 is itself a category of the first row. A search that ran on
    // to the array's end would find it in other rows too.
    std::array<int32_t, 9> categories;
    size_t count;
    int32_t picture;
};
constexpr std::array<CategoryPicture, 15> kPictures{{
    {{0, 18}, 2, 9},
    {{1, 2, 3, 19, 20, 21, 22, 25, 26}, 9, 1},
    {{4, 5}, 2, 5},
    {{6}, 1, 3},
    {{7, 27}, 2, 7},
    {{8}, 1, 4},
    {{9}, 1, 15},
    {{10}, 1, 11},
    {{11}, 1, 17},
    {{12}, 1, 12},
    {{13}, 1, 2},
    {{14}, 1, 6},
    {{15}, 1, 14},
    {{16, 17}, 2, 13},
    {{23}, 1, 16},
}};

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string PagePath(std::string_view page)
{
    // The limit covers prefix and page together, so a longer page path loses its end.
    return Cut(std::string(kScreensPrefix) + std::string(page), kPathLimit);
}

const WebLink* LinkOf(int32_t link)
{
    // The range is checked on the signed value, because a negative index turned into size_t would
    // become a huge one.
    return link >= 0 && link < static_cast<int32_t>(kLinks.size()) ? &kLinks[static_cast<size_t>(link)] : nullptr;
}

// An empty result keeps a missing parameter apart from 0, which is the valid index of the first
// link.
std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

// Null when there is no such instance or its controller is of another type; the article natives
// then answer Undefined.
const WebArticleSlot* Article()
{
    return dynamic_cast<const WebArticleSlot*>(
        WidgetInstanceController(WidgetClass::SkivorWebArticleController, TextParam(0, kInstanceLimit)));
}

// One pair for each link, its caption and whether it has a submenu, in table order, so that the
// position in this array is the index for the other navigation natives.
kiv::KivValue* LinkInfo(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> links;
    for (const WebLink& link : kLinks)
        links.push_back(kiv::KivNewArray(
            std::vector<kiv::KivValue*>{kiv::KivNewString(franchise::LookupUiText(link.caption, kCaptionLimit)),
                                        kiv::KivNewBoolean(link.entryCount > 0)}));
    return kiv::KivNewArray(links);
}

kiv::KivValue* SubmenuInfo(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> link = Param(1);
    if (!link)
        return GameScriptObject::Undefined();
    std::vector<kiv::KivValue*> captions;
    // An unknown link and a link without a submenu both give an empty array; Undefined is kept for
    // a missing parameter.
    if (const WebLink* found = LinkOf(*link))
        for (int32_t entry = 0; entry < found->entryCount; ++entry)
            captions.push_back(kiv::KivNewString(
                franchise::LookupUiText(found->entries[static_cast<size_t>(entry)].caption, kCaptionLimit)));
    return kiv::KivNewArray(captions);
}

kiv::KivValue* LinkUrl(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> link = Param(1);
    return link ? kiv::KivNewString(WebLinkPath(*link)) : GameScriptObject::Undefined();
}

kiv::KivValue* SubmenuUrl(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> link = Param(1);
    const std::optional<int32_t> entry = Param(2);
    return link && entry ? kiv::KivNewString(WebSubmenuPath(*link, *entry)) : GameScriptObject::Undefined();
}

kiv::KivValue* ExitWebNav(kiv::KivValue*, int32_t)
{
    // The script gets the same answer whether or not the request is accepted; a refusal shows on
    // the error stream alone.
    if (!ScreenRequestSubmit(kComputerScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "The league pages could not go back to the computer's screen.\n");
    return GameScriptObject::Undefined();
}

// Shared by title, story and caption, which differ in the kind alone; the kind also decides how
// large a buffer the text gets.
kiv::KivValue* StoryText(StoryTextKind kind)
{
    const WebArticleSlot* article = Article();
    if (!article)
        return GameScriptObject::Undefined();
    return kiv::KivNewString(
        Upper(franchise::GetWebTextCell(franchise::StoryPartBufferSize(kind), kind, article->slot)));
}

kiv::KivValue* Title(kiv::KivValue*, int32_t)
{
    return StoryText(StoryTextKind::Headline);
}

kiv::KivValue* Story(kiv::KivValue*, int32_t)
{
    return StoryText(StoryTextKind::Body);
}

kiv::KivValue* Caption(kiv::KivValue*, int32_t)
{
    return StoryText(StoryTextKind::Caption);
}

kiv::KivValue* FullScreenUrl(kiv::KivValue*, int32_t)
{
    const WebArticleSlot* article = Article();
    if (!article)
        return GameScriptObject::Undefined();
    const int32_t type = franchise::StoryPickType(article->slot, 0);
    // The remainder spreads the story's type over the three layouts: type 7 leaves 1 and takes the
    // second path. The index stays inside the array for types from 0 up.
    return kiv::KivNewString(PagePath(kArticlePaths[static_cast<size_t>(type % kArticlePages)]));
}

kiv::KivValue* PictureId(kiv::KivValue*, int32_t)
{
    const WebArticleSlot* article = Article();
    if (!article)
        return GameScriptObject::Undefined();
    // Uses the same first pick as FullScreenUrl, but the whole type and not its remainder.
    return kiv::KivNewInteger(WebArticlePicture(franchise::StoryPickType(article->slot, 0)));
}

struct WebNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
using W = WidgetClass;
// A row is found by class and name together, so a name answers only for the class beside it.
constexpr WebNative kNatives[] = {
    {W::SkivorWebNav, "RetrieveLinkInfo", LinkInfo},
    {W::SkivorWebNav, "RetrieveSubmenuInfo", SubmenuInfo},
    {W::SkivorWebNav, "RetrieveLinkURL", LinkUrl},
    {W::SkivorWebNav, "RetrieveSubmenuURL", SubmenuUrl},
    {W::SkivorWebNav, "ExitWebNav", ExitWebNav},
    {W::SkivorWebArticleController, "RetrieveFullScreenURL", FullScreenUrl},
    {W::SkivorWebArticleController, "RetrieveTitle", Title},
    {W::SkivorWebArticleController, "RetrieveStory", Story},
    {W::SkivorWebArticleController, "RetrieveCaption", Caption},
    {W::SkivorWebArticleController, "RetrievePictureID", PictureId},
};

}  // namespace

std::string WebLinkPath(int32_t link)
{
    const WebLink* found = LinkOf(link);
    // A known link with an empty path yields the bare prefix, which differs from the error page of
    // an unknown link.
    return found ? PagePath(found->path) : PagePath(kError);
}

std::string WebSubmenuPath(int32_t link, int32_t entry)
{
    const WebLink* found = LinkOf(link);
    // The bound is the link's own count, not the four places of the array: link 2 has two entries,
    // so entry 2 leads to the error page, as does any entry of link 0. Link 3 with entry 1 gives
    // the team statistics path.
    if (!found || entry < 0 || entry >= found->entryCount)
        return PagePath(kError);
    return PagePath(found->entries[static_cast<size_t>(entry)].path);
}

int32_t WebArticlePicture(int32_t category)
{
    // Category 21 is found in the second row and gives picture 1. Category 24 is in no row and
    // gives 0, a number that no row uses as its picture.
    for (const CategoryPicture& row : kPictures)
        for (size_t i = 0; i < row.count; ++i)
            if (row.categories[i] == category)
                return row.picture;
    return 0;
}

kiv::KivHostFunction WebPageNative(WidgetClass widgetClass, std::string_view native)
{
    for (const WebNative& row : kNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
