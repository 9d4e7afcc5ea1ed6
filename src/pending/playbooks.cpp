#include "pending/playbooks.h"

#include <array>

namespace pending {

namespace {
struct GamePlanChoice {
    int32_t selector = 0;
};
GamePlanChoice gamePlanChoice;
}  // namespace

void GamePlanSetSelector(int32_t selector)
{
    gamePlanChoice.selector = selector;
}

int32_t GamePlanSelector()
{
    return gamePlanChoice.selector;
}
namespace {

using namespace core::literals;

struct DesignerState {
    core::FourCc database{};
};
DesignerState designer;

constexpr std::array<std::array<core::FourCc, 2>, 2> kPlaybookCodes{{
    {"PBD1"_cc, "PBT1"_cc},
    {"PBD2"_cc, "PBT2"_cc},
}};

}  // namespace

bool PlayArtShown()
{
    return false;
}

void PlayArtDraw(int32_t, float, float, float, float) {}

tdb::DbResult PlaybookFilesOpenDefault()
{
    return tdb::DbResult::Ok;
}

void PlaybookFilesClose() {}

std::optional<int32_t> UserPlaybookPlayType(int32_t)
{
    return std::nullopt;
}

bool PlayTypeIsPass(int32_t type)
{
    return type >= 1 && type <= 6;
}

bool PlayTypeIsRunClass(int32_t type)
{
    return (type >= 11 && type <= 19) || type == 37 || type == 41;
}

tdb::DbResult PlaybookNameSet(int32_t, std::string_view)
{
    return tdb::DbResult::Ok;
}

bool PlaybookThreeFourFront(int32_t)
{
    return false;
}

core::FourCc PlaybookTableCode(int32_t kind, bool team)
{
    return kPlaybookCodes[kind == 1 ? 1 : 0][team ? 1 : 0];
}

bool PlaybookHasRoom(core::FourCc, int32_t)
{
    return false;
}

bool PlayDesignerCountsWork()
{
    return false;
}

void PlayDesignerSetDatabase(core::FourCc database)
{
    designer.database = database;
}

core::FourCc PlayDesignerDatabase()
{
    return designer.database;
}

void PlayDesignerEditor::Init(core::FourCc database)
{
    *this = {};
    database_ = database;
}

void PlayDesignerEditor::RefreshList(bool selectFirst)
{
    entryCount_ = 0;  // no playbook table to list yet
    if (selectFirst && entryCount_ > 0)
        (mode_ == ListMode::Formations ? formation_ : play_) = 1;
}

void PlayDesignerEditor::SelectFormation(int32_t formation)
{
    if (mode_ != ListMode::Formations) {
        mode_ = ListMode::Formations;
        RefreshList(false);
    }
    formation_ = formation;
}

void PlayDesignerEditor::SelectPlay(int32_t play)
{
    if (mode_ != ListMode::Plays) {
        mode_ = ListMode::Plays;
        RefreshList(false);
    }
    play_ = play;
    playFlags_ = 0;  // nothing to load the play's Flag from yet
}

int32_t PlayDesignerEditor::OpenPlayList()
{
    mode_ = ListMode::Plays;
    RefreshList(false);
    return 0;
}

int32_t PlayDesignerEditor::SavePlay(bool force, uint32_t designerFlags)
{
    if (!force && (designerFlags & kSaveAllowed) == 0)
        return 0;
    if (!PlaybookHasRoom(database_, 1))
        return -1;
    playFlags_ |= kSavedByUser;
    return kNothingToWrite;
}

PlayNameCheck PlayDesignerEditor::CheckName(std::string_view name)
{
    std::string text(name.substr(0, kNameLength));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.empty())
        return PlayNameCheck::Empty;
    if (text == playName_)
        return PlayNameCheck::Unchanged;
    // No other entry of the play list can hold the name while the list is empty.
    playName_ = text;
    return PlayNameCheck::Accepted;
}

void PlaybookPhilosophyReapply(int32_t) {}

void PostCreatePlaybooksPrepare() {}
void PostCreatePlaybooksLoad() {}
void PostCreatePlaybooksRelease() {}
void PostCreateGamePlanSetUp() {}

}  // namespace pending
