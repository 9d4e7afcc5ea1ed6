/*
 * Opens and pins what the running part of the game needs, and later undoes it from a record of
 * what was done. Loading asks the shell which part runs, opens that part's libraries, pins its
 * movies and notes the set in packState. Unloading goes by that note and not by the shell, so it
 * still matches after the game has moved on. A match also holds both teams' pictures and adds a
 * movie list chosen by game mode. Only one set can be open at a time.
 */
#include "ui/movie/data_packs.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "match/setup/match_teams.h"
#include "ui/movie/ui_host.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

constexpr std::string_view kAllPictures = "ui_all.dat";

// One library to open: the number it gets on the host, the file, how the file is read, and the
// item passed along with it. Several rows may name the same file and differ in their item.
struct LibraryOpening {
    int32_t library;
    std::string_view file;
    UiImageLibraryKind kind;
    uint32_t item;
};

constexpr std::array kFrontEndLibraries{
    LibraryOpening{0, kAllPictures, UiImageLibraryKind::PackItem, 0},
    LibraryOpening{1, kAllPictures, UiImageLibraryKind::PackItem, 1},
};
// The order of the rows is the order of opening, and closing runs backwards: 2, 4, 1, 0. Library
// number and item are separate things; library 4 takes item 2 and library 2 takes item 3.
constexpr std::array kOfficeLibraries{
    LibraryOpening{0, kAllPictures, UiImageLibraryKind::PackItem, 0},
    LibraryOpening{1, kAllPictures, UiImageLibraryKind::PackItem, 1},
    LibraryOpening{4, kAllPictures, UiImageLibraryKind::PackItem, 2},
    LibraryOpening{2, kAllPictures, UiImageLibraryKind::PackItem, 3},
};
/// The team pictures of a match: sideline art, team logos and helmets, one item per team.
constexpr int32_t kSidelineLibrary = 3;
// Number 1 is also used by the front end and the office for a different file, and 4 by the office.
// One set must therefore be closed before another opens.
constexpr int32_t kLogoLibrary = 1;
constexpr int32_t kHelmetLibrary = 4;
constexpr std::array kMatchLibraries{
    LibraryOpening{0, kAllPictures, UiImageLibraryKind::PackItem, 0},
    LibraryOpening{kSidelineLibrary, "ui_sliv.dat", UiImageLibraryKind::OnFirstUse, 0},
    LibraryOpening{kLogoLibrary, "ui_tmlo.dat", UiImageLibraryKind::OnFirstUse, 0},
    LibraryOpening{kHelmetLibrary, "ui_hlmt.dat", UiImageLibraryKind::OnFirstUse, 0},
};
// Each library listed here must also be in kMatchLibraries, since its pictures are requested by
// team id right after those are opened.
constexpr std::array kTeamLibraries{kSidelineLibrary, kLogoLibrary, kHelmetLibrary};

/// Movies kept resident while the front end runs.
constexpr std::array<std::string_view, 20> kFrontEndMovies{
    "skivorui\\skivor\\main",
    "frontend\\mainmenu\\mainmenu",
    "frontend\\pressstart\\pressstart",
    "frontend\\optionsroot\\optionsroot",
    "frontend\\optionsaudio\\optionsaudio",
    "frontend\\optionsvideo\\optionsvideo",
    "frontend\\optionscredits\\optionscredits",
    "frontend\\settingsroot\\settingsroot",
    "frontend\\seasonpreview\\seasonpreview",
    "frontend\\selectskivor\\selectskivor",
    "frontend\\quarl\\quarl",
    "skivornow\\selectside\\selectside",
    "skivornow\\selectteam\\selectteam",
    "backgrounds\\frontend\\frontendbackground",
    "backgrounds\\frontendalternate\\frontendalternatebackground",
    "foregrounds\\frontend\\frontendforeground",
    "ubiquitous\\genpop\\genpop",
    "ubiquitous\\mempop\\mempop",
    "ubiquitous\\save\\save",
    "ubiquitous\\saveload\\saveload",
};
// The stated size has to equal the number of names. A larger size would compile and leave empty
// names at the end, which PinList would hash and pin like the rest.
constexpr std::array<std::string_view, 22> kOfficeMovies{
    "skivorui\\skivor\\main",
    "offfield\\objcomputer\\objcomputer",
    "objcomputer\\playerroster\\playerroster",
    "objcomputer\\salarycap\\salarycap",
    "objcomputer\\depthchart\\depthchart",
    "objphone\\phonecall\\phonecall",
    "objreport\\offerletter\\offerletter",
    "onfield\\playdesigner\\playdesigner",
    "backgrounds\\computer\\computerbackground",
    "backgrounds\\telephone\\telephonebackground",
    "backgrounds\\television\\televisionbackground",
    "backgrounds\\pause\\pausebackground",
    "foregrounds\\frontend\\frontendforeground",
    "frontend\\optionsaudio\\optionsaudio",
    "frontend\\optionsvideo\\optionsvideo",
    "ubiquitous\\genpop\\genpop",
    "ubiquitous\\kpop\\kpop",
    "ubiquitous\\mempop\\mempop",
    "ubiquitous\\pause\\pause",
    "ubiquitous\\save\\save",
    "ubiquitous\\saveload\\saveload",
    "ubiquitous\\tutorials\\tutorials",
};
// Pinned in every match whatever its mode; ModeMovies adds the rest.
constexpr std::array<std::string_view, 21> kMatchMovies{
    "skivorui\\skivor\\main",
    "frontend\\optionsaudio\\optionsaudio",
    "frontend\\optionsvideo\\optionsvideo",
    "gameday\\qaigameday\\qaigameday",
    "gameday\\qaipopup\\qaipopup",
    "conversation\\convshowtext\\convshowtext",
    "onfield\\audibles\\audibles",
    "onfield\\gamestatsummarycategory\\gamestatsummarycategory",
    "onfield\\gamestatsummarydetail\\gamestatsummarydetail",
    "onfield\\jumbotron\\jumbotron",
    "onfield\\playcall\\playcall",
    "onfield\\presnap\\presnap",
    "onfield\\sideline\\sideline",
    "onfield\\strategy\\strategy",
    "ubiquitous\\genpop\\genpop",
    "ubiquitous\\mempop\\mempop",
    "ubiquitous\\pause\\pause",
    "backgrounds\\pause\\pausebackground",
    "foregrounds\\frontend\\frontendforeground",
    "objcomputer\\depthchart\\depthchart",
    "onfield\\substitution\\substitution",
};
constexpr std::array<std::string_view, 3> kPracticeMovies{
    "practice\\hudpractice\\hudpractice",
    "practice\\preplayplayerselect\\preplayplayerselect",
    "backgrounds\\computer\\computerbackground",
};
/// The match heads-up displays of the other modes.
constexpr std::array<std::string_view, 2> kOtherModeMovies{
    "gameday\\hudgameday\\hudgameday",
    "onfield\\onlinestatushud\\onlinestatushud",
};
/// The game-mode type whose matches keep the practice screens resident.
constexpr franchise::GameModeType kPracticeListMode = franchise::GameModeType::PracticeDrill;
constexpr int32_t kMatchSides = 2;

// What loading decided, kept so that unloading releases the same things. The teams and the
// practice choice count only while the match set is open; the other sets don't read them.
struct DataPacksState {
    UiPackSet open = UiPackSet::None;
    bool practiceList = false;
    std::array<int32_t, kMatchSides> teams{};
};
// Filled by loading and put back to its defaults at the end of unloading.
DataPacksState packState;

// The host knows movies by the hash of their path, so the same spelling must reach PinList and
// UnpinList. Both get it from the same arrays.
void PinList(UiHost& host, std::span<const std::string_view> movies)
{
    for (const std::string_view movie : movies)
        host.PinEntry(UiPathHash(movie).hash);
}

void UnpinList(UiHost& host, std::span<const std::string_view> movies)
{
    // The index is unsigned, so it is tested before it is lowered: three movies give 2, 1, 0, and
    // an empty list gives no pass at all.
    for (size_t i = movies.size(); i-- > 0;)
        host.UnpinEntry(UiPathHash(movies[i]).hash);
}

void OpenLibraries(UiHost& host, std::span<const LibraryOpening> openings)
{
    for (const LibraryOpening& opening : openings)
        // A library that can't be read is told by the host, and its images show as missing.
        (void)host.OpenImageLibrary(opening.library, opening.file, opening.kind, opening.item);
}

void CloseLibraries(UiHost& host, std::span<const LibraryOpening> openings)
{
    for (size_t i = openings.size(); i-- > 0;)
        host.CloseImageLibrary(openings[i].library);
}

/// Both teams' pictures are read now, so that the match's screens never wait for them.
void HoldTeamPictures(UiHost& host, bool hold)
{
    // Three libraries and two teams make up to six pictures. Acquiring and releasing share this
    // loop and the recorded teams, which keeps the two in balance.
    for (const int32_t library : kTeamLibraries) {
        for (const int32_t team : packState.teams) {
            // A negative id names no team, and the cast below would turn it into a huge item
            // number.
            if (team < 0)
                continue;
            if (hold)
                host.AcquireImage(library, static_cast<uint32_t>(team));
            else
                host.ReleaseImage(library, static_cast<uint32_t>(team));
        }
    }
}

/// The movies a match keeps resident for its mode.
std::span<const std::string_view> ModeMovies()
{
    // Reads the recorded choice, so it must be set before the first call. Both lists are constants
    // that last for the whole program, so the returned span stays valid.
    if (packState.practiceList)
        return kPracticeMovies;
    return kOtherModeMovies;
}

// The order matters. The team ids are recorded first because HoldTeamPictures reads them, and the
// libraries are opened before pictures are acquired from them. The practice choice is stored
// before ModeMovies looks at it.
void LoadMatchPacks(UiHost& host)
{
    for (int32_t side = 0; side < kMatchSides; ++side)
        packState.teams[static_cast<size_t>(side)] = match::TeamDbTeamId(side);
    OpenLibraries(host, kMatchLibraries);
    HoldTeamPictures(host, true);
    PinList(host, kMatchMovies);
    packState.practiceList = Shell().GetGameModeType() == kPracticeListMode;
    PinList(host, ModeMovies());
}

// Runs the steps of LoadMatchPacks backwards, so the team pictures are released while their
// libraries are still open. It relies on packState being untouched since loading.
void UnloadMatchPacks(UiHost& host)
{
    UnpinList(host, ModeMovies());
    UnpinList(host, kMatchMovies);
    HoldTeamPictures(host, false);
    CloseLibraries(host, kMatchLibraries);
}

}  // namespace

void LoadUiDataPacks()
{
    UiHost* host = GetUiHost();
    // An open set blocks further loading, even when another part now runs, so a change of part
    // needs UnloadUiDataPacks first. A repeated call therefore pins nothing twice.
    if (!host || packState.open != UiPackSet::None)
        return;
    // When the shell reports more than one part running, the front end goes before the office and
    // the office before the match. When it reports none, the record stays at None and a later call
    // can try again.
    if (Shell().IsMainFERunning()) {
        OpenLibraries(*host, kFrontEndLibraries);
        PinList(*host, kFrontEndMovies);
        packState.open = UiPackSet::FrontEnd;
    } else if (Shell().IsOffFieldRunning()) {
        OpenLibraries(*host, kOfficeLibraries);
        PinList(*host, kOfficeMovies);
        packState.open = UiPackSet::Office;
    } else if (Shell().IsInGameRunning()) {
        LoadMatchPacks(*host);
        packState.open = UiPackSet::Match;
    }
}

void UnloadUiDataPacks()
{
    UiHost* host = GetUiHost();
    // Without a host the record is kept, so a later call with one can still undo the loading.
    if (!host)
        return;
    switch (packState.open) {
    case UiPackSet::FrontEnd:
        UnpinList(*host, kFrontEndMovies);
        CloseLibraries(*host, kFrontEndLibraries);
        break;
    case UiPackSet::Office:
        UnpinList(*host, kOfficeMovies);
        CloseLibraries(*host, kOfficeLibraries);
        break;
    case UiPackSet::Match:
        UnloadMatchPacks(*host);
        break;
    case UiPackSet::None:
        break;
    }
    // Cleared last, because UnloadMatchPacks still needs the teams and the practice choice.
    packState = {};
}

UiPackSet OpenUiPackSet()
{
    return packState.open;
}

}  // namespace ui
