// Display lists and the sprite timeline. A sprite instance owns its children ordered by depth; its timeline (the
// decoded frames of its definition) places, moves and removes them, one frame per tick while it plays, or rebuilds
// the placement state of any frame for a goto. Depths up to 16383 belong to the timeline; clips that scripts place
// sit at 16384 and above and a goto leaves them alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kiv/display/movie_image.h"

namespace kiv {

inline constexpr int32_t kScriptDepthBase = 16384;
inline constexpr int32_t kHighestTimelineDepth = 16383;
/// The character of sprites that scripts make empty: no frames of their own.
inline constexpr uint32_t kEmptySpriteCharacter = 0xFFFFFFFF;
/// The character of text fields that scripts make: their definition is their own.
inline constexpr uint32_t kScriptTextCharacter = 0xFFFFFFFE;

/// What every placed instance knows: the sprite whose list holds it, and the clip actions of its placement.
class KivPlacedData : public KivInstanceData {
public:
    void RemoveFromParent(KivCIH& instance) override;
    /// The placement's clip actions (they live with the movie), or null.
    const std::vector<KivClipAction>* clipActions = nullptr;
    /// The events the clip actions are bound to.
    uint32_t clipEventMask = 0;
};

/// Clip-action bits that the timeline runs once, when a sprite is first placed.
inline constexpr uint32_t kInitializeActions = 0x200;
inline constexpr uint32_t kConstructActions = 0x40000;
/// Clip actions bound to a key code.
inline constexpr uint32_t kKeyPressActions = 0x20000;
/// The clip-action bits a sprite keeps in its event mask.
inline constexpr uint32_t kClipActionEventBits = 0xBFDFF;

class KivSpriteData final : public KivPlacedData {
public:
    /// The timeline of `character` in `movie`; both outlive the instance.
    KivSpriteData(const KivMovieImage& movie, uint32_t character);
    ~KivSpriteData() override;

    [[nodiscard]] int32_t CurrentFrame() const override { return current_; }
    [[nodiscard]] int32_t FrameCount() const override;
    [[nodiscard]] int32_t FrameOfLabel(const QvStringC& label) const override;
    void GotoFrame(KivCIH& sprite, int32_t frame, bool play) override;
    /// Runs the action blocks of one frame of the timeline at once, with the sprite as this clip; the frame the
    /// sprite shows does not change.
    void RunFrameActions(KivCIH& sprite, int32_t frame) override;
    void SetPlaying(bool playing) override { playing_ = playing; }
    [[nodiscard]] bool Playing() const { return playing_; }
    void MarkValues() const override;
    void ReleaseValues() override;
    void Unload(KivCIH& sprite) override;
    /// A loaded movie's root keeps its registry entry (and so the decoded movie) alive.
    void HoldEntry(KivMovieEntry* entry);
    [[nodiscard]] KivActionProgram* Program() const override;
    [[nodiscard]] KivMovieEntry* MovieEntry() const override { return entry_; }

    /// The children in depth order.
    [[nodiscard]] std::vector<KivCIH*> Children() const;
    [[nodiscard]] const KivMovieImage& Movie() const { return movie_; }
    /// The character a child was placed from; the movie's own index for an instance not on this list.
    [[nodiscard]] uint32_t CharacterOf(const KivCIH* child) const;
    /// The definition a child was placed from, in whichever movie holds it (an import's source, for one); null for
    /// an instance not on this list or made by a script.
    [[nodiscard]] const KivImageCharacter* DefinitionOf(const KivCIH* child) const;
    /// The movie a child's definition lies in.
    [[nodiscard]] const KivMovieImage& MovieOf(const KivCIH* child) const;
    /// The depth up to which a child masks its siblings, or `kNoClipDepth`.
    [[nodiscard]] int32_t ClipDepthOf(const KivCIH* child) const;
    void SetClipDepth(const KivCIH* child, int32_t clipDepth);
    [[nodiscard]] KivCIH* ChildAt(int32_t depth) const;
    /// Places a new instance of a character at a depth (replacing what is there); null for a kind that makes no
    /// instance or an index without a character.
    KivCIH* PlaceCharacter(KivCIH& sprite, uint32_t character, int32_t depth, const QvStringC& name, int32_t frame);
    /// Places a new instance of a character of any movie (a linkage found in a movie above this one).
    KivCIH* PlaceLinked(KivCIH& sprite, KivImportLink from, int32_t depth, const QvStringC& name, int32_t frame);
    /// Where a child's definition was found: its movie and index there; no source for a sprite made by a script.
    [[nodiscard]] KivImportLink LinkOf(const KivCIH* child) const;
    /// Places a text field of a definition of its own (made by a script), replacing what is at the depth.
    KivCIH* PlaceTextField(KivCIH& sprite, std::unique_ptr<KivEditTextDefinition> definition, int32_t depth,
                           const QvStringC& name);
    /// Moves a child to a depth, swapping with the sibling there; the list stays in depth order.
    void MoveToDepth(KivCIH& child, int32_t depth);
    /// Takes the instance at the depth off the list.
    void RemoveAt(KivCIH& sprite, int32_t depth);
    /// One tick: the next frame while playing, enterFrame and onLoad, then every child sprite.
    void Advance(KivCIH& sprite);
    /// Gives a newly placed child sprite the class registered for the linkage name its definition is exported
    /// under: the class's prototype, the definition's init-clip actions once, then the constructor with the child
    /// as this. Nothing for a child without a registered class.
    void ApplyRegisteredClass(KivCIH& sprite, KivCIH& child);

private:
    struct Child {
        KivCIH* instance;
        uint32_t character;
        int32_t placedFrame;
        int32_t clipDepth = kNoClipDepth;
        KivImportLink from = {};
    };
    [[nodiscard]] size_t Slot(const KivCIH* child) const;
    [[nodiscard]] const KivTimeline* Timeline() const;
    KivCIH* Insert(KivCIH& sprite, KivCIH& placed, uint32_t character, int32_t depth, const QvStringC& name,
                   int32_t frame);
    KivCIH* PlaceFrom(KivCIH& sprite, KivImportLink from, uint32_t character, int32_t depth, const QvStringC& name,
                      int32_t frame);
    void ExecuteFrame(KivCIH& sprite, int32_t frame);
    void QueueFrameActions(KivCIH& sprite, int32_t frame);
    void RunInitClipActions(KivCIH& sprite, const KivFrameRecord& record);
    void Place(KivCIH& sprite, const KivFrameRecord& record, int32_t frame);
    void RegisterClipActions(KivCIH& instance, const KivFrameRecord& record);
    void Rebuild(KivCIH& sprite, int32_t frame);
    void Remove(KivCIH& sprite, size_t slot);
    [[nodiscard]] size_t Find(int32_t depth) const;

    const KivMovieImage& movie_;
    uint32_t character_;
    int32_t current_ = -1;
    bool playing_ = true;
    bool justLoaded_ = true;
    KivMovieEntry* entry_ = nullptr;
    std::vector<Child> children_;
};

/// Copies an init object's members (but its prototype links) onto a new clip; an undefined or null one adds nothing.
void KivCopyInitObject(KivCIH& clip, KivValue* init);
/// Places a copy of a listed clip's character in its parent's list at a depth under a name, with the source's
/// transform and colour and the init object's members; null when the source is on no list or nothing was placed.
KivCIH* KivPlaceCopy(KivCIH& source, int32_t depth, const QvStringC& name, KivValue* init);

/// A new sprite instance of a movie's character under a parent (not yet on any list).
[[nodiscard]] KivCIH* KivNewSpriteInstance(const KivMovieImage& movie, uint32_t character, KivCIH* parent);

}  // namespace kiv
