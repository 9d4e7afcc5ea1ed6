// The office animation manager: what the office's animation module keeps while the office runs. It holds a share of
// the actor slots, the people's animation director and the office people whom the director animates, each shown by
// his figure. Begin hands it its people and starts the director; Finish ends that work again. Each frame every
// person's script runs, then the director's loop. One manager at most; main thread only.
#pragma once

#include "core/resource/resource_file.h"
#include "match/people/staff_roster.h"
#include "office/people/anim_director.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace office {

class OfficeAnimManager {
public:
    /// Takes a share of the actor slots over the animation data file.
    explicit OfficeAnimManager(core::ResFileT* dataFile, const ActorServices& actors = GameActorServices());
    ~OfficeAnimManager();
    OfficeAnimManager(const OfficeAnimManager&) = delete;
    OfficeAnimManager& operator=(const OfficeAnimManager&) = delete;

    /// Starts the director for the people shown by these figures (none is allowed); false, with nothing changed,
    /// while it is busy.
    bool Begin(std::span<const uint32_t> figures);
    [[nodiscard]] bool Busy() const { return director_.Started(); }
    /// Ends the director's work and lets its people go.
    void Finish();
    /// Every frame: each person's script, then the director's loop, the user (the first person) turning the chair of
    /// the room he is in; nothing while paused.
    void Frame();
    /// Around a full-screen movie: the people stand still, and afterwards each plays a new animation of his state.
    void Pause() { paused_ = true; }
    void Resume();
    [[nodiscard]] bool Paused() const { return paused_; }
    /// The preload block: the animation items of the office people's scenes (rows 12, 11, 10, 8, 9 and 13, in that
    /// order), each rounded up to whole words, read into one block while the office runs and freed around a movie.
    /// False when an item could not be read (its place in the block stays zero).
    [[nodiscard]] bool PreloadLoad();
    void PreloadRelease();
    [[nodiscard]] std::span<const std::byte> Preload() const { return preload_; }

    [[nodiscard]] OfficeAnimDirector& Director() { return director_; }
    /// The people, from whom a scene's further places are cast.
    [[nodiscard]] std::span<ActorMember* const> People() const { return members_; }
    /// The user's head skivor as Begin was given him; none when it was given nobody.
    [[nodiscard]] OfficeCharacter* User() const { return user_; }
    /// The person shown by the figure. One the director does not know yet joins it, standing idle, the first time a
    /// scene asks for him; none while the director is not started.
    OfficeCharacter* PersonFor(uint32_t figure);
    /// The figure's person sits down where his figure was placed, joining the director when he must, and stays
    /// seated until he is given something else to play.
    void SeatPerson(uint32_t figure);
    /// The figure's person leaves: his animation is let go, then the director forgets him. The user stays.
    void DismissPerson(uint32_t figure);
    /// Plays a state on the figure's person (who joins when he must), with the option for the actor request.
    void PlayOn(uint32_t figure, int32_t state, int32_t option);
    /// How many frames the animation of the figure's person spans; 0 for nobody, or while he plays none.
    [[nodiscard]] uint32_t SpanOf(uint32_t figure) const;
    /// Whether the figure's person is done with his poses: at rest in his chair, or playing an animation of at most
    /// so many frames. A person seated again holds his chair whatever the length of his sit clip; nobody holds.
    [[nodiscard]] bool HoldsPose(uint32_t figure, uint32_t frames) const;

private:
    /// The figure's person, who joins playing the state when the director does not know him yet.
    OfficeCharacter* Join(uint32_t figure, int32_t state);
    /// The share of the actor slots, taken before the director reserves its rows and given up after it released them.
    struct SlotShare {
        explicit SlotShare(core::ResFileT* dataFile) { ActorSlotsInit(dataFile); }
        ~SlotShare() { ActorSlotsShutdown(); }
        SlotShare(const SlotShare&) = delete;
        SlotShare& operator=(const SlotShare&) = delete;
    };
    SlotShare share_;
    OfficeAnimDirector director_;
    std::vector<std::unique_ptr<OfficeCharacter>> people_;
    std::vector<ActorMember*> members_;
    OfficeCharacter* user_ = nullptr;
    core::ResFileT* dataFile_ = nullptr;
    /// The room whose chair the director turns, once that room was loaded.
    const OfficeEnvironment* seatedRoom_ = nullptr;
    std::vector<std::byte> preload_;
    bool paused_ = false;
};

/// Who FindCharacter looks for in a staff group.
enum class CharacterKind : int32_t { Post = 0, Owner = 1, NoPost = 2 };
/// A staff member as FindCharacter finds him: the staff lookup's result (his index in the group, or
/// match::kNoStaffRole) and his character record, null when there is none.
struct FoundCharacter {
    int32_t result = match::kNoStaffRole;
    match::StaffCharacter* character = nullptr;
};
/// The member of staff group `group` (a side of the staff roster) of that kind: for CharacterKind::Post the holder
/// of post `key` (0 to 13), else the team's owner or the person without a post. An unknown kind or post, or a side
/// without a group, gives match::kNoStaffRole and no character.
[[nodiscard]] FoundCharacter FindCharacter(int32_t group, int32_t kind, int32_t key);
/// The member that FindCharacter finds leaves the room: his figure is hidden and the animation director lets him go.
/// Nothing when he is not found.
void DismissCharacter(int32_t group, int32_t kind, int32_t key);

/// Makes the manager over the data file when there is none; the one there is.
OfficeAnimManager& OfficeAnimManagerCreate(core::ResFileT* dataFile);
void OfficeAnimManagerDestroy();
[[nodiscard]] OfficeAnimManager* GetOfficeAnimManager();

}  // namespace office
