#include "franchise/season/play_designer_steps.h"

#include <memory>

namespace franchise {
namespace {

/// A playbook database of one kind: the designer's own, not a team's copy.
constexpr int32_t kDesignerPlaybookKind = 0;

struct DesignerSteps {
    PlayDesignerKind kind = PlayDesignerKind::None;
    PlayDesignerBlock block{};
    std::unique_ptr<PlayDesignerEditor> editor;
};
DesignerSteps steps;

int32_t& Word(PlayDesignerWord word)
{
    return steps.block[static_cast<size_t>(word)];
}

/// The playbook whose play table the open editor writes into: the team copy for the offence, the plain one for the
/// defence; none while no editor is open.
std::optional<FourCc> EditorPlaybook()
{
    switch (steps.kind) {
    case PlayDesignerKind::Offence:
        return Playbooks().PlaybookTableCode(kDesignerPlaybookKind, true);
    case PlayDesignerKind::Defence:
        return Playbooks().PlaybookTableCode(kDesignerPlaybookKind, false);
    default:
        return std::nullopt;
    }
}

}  // namespace

void PlayDesignerOpen(PlayDesignerKind kind, FourCc database)
{
    steps.kind = kind;
    steps.block = {};
    steps.editor.reset();
    if (kind == PlayDesignerKind::Offence || kind == PlayDesignerKind::Defence)
        steps.editor = Playbooks().MakePlayDesignerEditor(kind);
    if (steps.editor) {
        steps.editor->Init(database);
        steps.editor->RefreshList(true);
        Word(PlayDesignerWord::FormationEntries) = steps.editor->EntryCount() + 1;
    }
    Playbooks().SetPlaybookCodeOverride(database);
}

void PlayDesignerSelectFormation(int32_t formation, FormationSelect select)
{
    if (!steps.editor)
        return;
    steps.editor->SelectFormation(formation);
    if (select == FormationSelect::ShowPlays)
        Word(PlayDesignerWord::CurrentPlay) = steps.editor->OpenPlayList();
}

bool PlayDesignerSelectPlay(int32_t play)
{
    // With no editor the question goes to no playbook at all (the code -1).
    const FourCc playbook = EditorPlaybook().value_or(FourCc::None);
    if (steps.editor) {
        steps.editor->SelectPlay(play);
        if ((steps.editor->PlayFlags() & PlayDesignerEditor::kSavedByUser) != 0)
            return true;
    }
    return Playbooks().PlaybookHasRoom(playbook, 1);
}

int32_t PlayDesignerSavePlay(PlaySave save)
{
    if (!steps.editor)
        return 0;
    return steps.editor->SavePlay(save == PlaySave::Force, static_cast<uint32_t>(Word(PlayDesignerWord::Flags)));
}

PlayNameCheck PlayDesignerCheckName(std::string_view name)
{
    if (!steps.editor)
        return PlayNameCheck::Empty;
    return steps.editor->CheckName(name);
}

void PlayDesignerClose()
{
    steps.editor.reset();
    steps.block = {};
    steps.kind = PlayDesignerKind::None;
}

PlayDesignerKind PlayDesignerOpenKind()
{
    return steps.kind;
}

const PlayDesignerEditor* PlayDesignerOpenEditor()
{
    return steps.editor.get();
}

const PlayDesignerBlock& PlayDesignerState()
{
    return steps.block;
}

void PlayDesignerSetFlags(int32_t flags)
{
    Word(PlayDesignerWord::Flags) = flags;
}

}  // namespace franchise
