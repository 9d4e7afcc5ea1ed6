// The office people's animation director: up to 13 characters, each in an animation state, a table of the
// animations that suit each state, and a queue of requests that the middle of the next screen transition plays so
// that a cut hides the change. A character plays one animation at a time through an actor slot; when it ends the
// loop picks another for the same state, never one that is playing already. One director for the whole run; main
// thread only.
#pragma once

#include "office/people/actor_slots.h"
#include "office/rooms/environment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace office {

inline constexpr size_t kDirectorSlots = 13;
inline constexpr uint8_t kChooseAnimation = 255;
inline constexpr uint8_t kNoActor = 255;
/// A queued request of this kind is never played.
inline constexpr int32_t kRequestNeverPlayed = 39;
/// The transition phase at which queued requests play.
inline constexpr int32_t kTransitionMiddle = 3;
/// The state whose animations take a person down into the chair he was placed at and hold him there.
inline constexpr int32_t kSeatedState = 2;

/// An office person as the director and the actor scenes see him: his animation state, where he stands, and the
/// figure that shows him (a person without one stands and plays nothing).
class OfficeCharacter : public ActorMember {
public:
    explicit OfficeCharacter(std::optional<uint32_t> figure = std::nullopt) : figure_(figure) {}

    [[nodiscard]] ActorMemberKind Kind() const override { return ActorMemberKind::Staff; }
    /// Where his figure stands, or where he was last placed when he has none.
    [[nodiscard]] ActorSpot Spot() const override;
    void Place(const ActorSpot& spot) override;
    /// The entry's animation is a clip of the scene's bank, played on his figure.
    std::optional<float> StartSceneTrack(const ActorTrack& track) override;
    void StopSceneTracks(bool settle) override;
    [[nodiscard]] uint32_t SceneTrackSpan() const override;
    void PlayIdle() override;
    [[nodiscard]] std::optional<uint32_t> Figure() const { return figure_; }
    [[nodiscard]] int32_t Heading() const { return Spot().facing; }

    int32_t state = 0;

private:
    std::optional<uint32_t> figure_;
    ActorSpot spot_{};
    uint16_t sceneClip_ = 0;
};

/// What the director needs of the actor system; the defaults are the game's.
struct ActorServices {
    uint8_t (*start)(uint8_t column, uint8_t row, uint32_t flags, int32_t option, OfficeCharacter* owner) = nullptr;
    bool (*step)(uint8_t slot) = nullptr;
    void (*release)(uint8_t slot) = nullptr;
    void (*releaseAll)() = nullptr;
    std::optional<std::pair<uint8_t, uint8_t>> (*kind)(uint8_t slot) = nullptr;
    uint32_t (*span)(uint8_t slot) = nullptr;
    bool (*inUse)(uint8_t column, uint8_t row) = nullptr;
    void (*reserveBank)(uint8_t bank) = nullptr;
    void (*releaseBank)(uint8_t bank) = nullptr;
};
[[nodiscard]] ActorServices GameActorServices();

struct AnimRow {
    int32_t state = 0;
    uint8_t column = 0;
    uint8_t row = 0;
};

struct AnimRequest {
    int32_t kind = 0;
    uint8_t column = kChooseAnimation;
    uint8_t row = kChooseAnimation;
    int32_t state = 0;
    OfficeCharacter* character = nullptr;
    int32_t option = 0;
};

class OfficeAnimDirector {
public:
    explicit OfficeAnimDirector(const ActorServices& actors = GameActorServices());
    ~OfficeAnimDirector();
    OfficeAnimDirector(const OfficeAnimDirector&) = delete;
    OfficeAnimDirector& operator=(const OfficeAnimDirector&) = delete;

    /// Fills the default table and starts each character idle; nothing when started already.
    void Start(std::span<OfficeCharacter* const> characters);
    /// Every frame: a character whose animation ended gets another for its state; the chair follows the user.
    void Tick(OfficeCharacter* user);
    /// After a movie: a new animation for every character's state.
    void RestartAll();
    /// Plays (column, row), or with kChooseAnimation one chosen for the character's stored state.
    void PlayState(int32_t state, uint8_t column, uint8_t row, OfficeCharacter* character);
    void AddAndPlay(OfficeCharacter* character, int32_t state);

    void AddCharacter(OfficeCharacter* character);
    void RemoveCharacter(OfficeCharacter* character);
    /// The character leaves for good: his animation is let go and his queued requests dropped before he is removed.
    void Dismiss(OfficeCharacter* character);
    void SetState(OfficeCharacter* character, int32_t state);
    void AddAnimation(uint8_t column, uint8_t row, int32_t state);
    /// Sets the state and plays (column, row), or one chosen for the state, with the option value.
    void Play(int32_t state, uint8_t column, uint8_t row, OfficeCharacter* character, int32_t option);
    void Queue(const AnimRequest& request);
    /// At the transition's middle plays and removes every queued request but those never played.
    void OnTransition(int32_t phase);
    /// Releases every office actor slot and empties the queue and the table.
    void Reset();
    /// The chair the user's figure turns with: by the room's class name and the office grade.
    void SeatChair(OfficeEnvironment& room, int32_t officeGrade);
    /// No chair turns any more (its room is left or unloaded).
    void ClearChair() { chair_ = nullptr; }
    void Hold(OfficeCharacter* character, bool hold);

    /// The animation chosen for a state: uniformly among its rows whose item is not in use; none when all are.
    [[nodiscard]] std::optional<AnimRow> Choose(int32_t state) const;
    [[nodiscard]] size_t CharacterCount() const { return count_; }
    [[nodiscard]] std::span<const AnimRow> Table() const { return table_; }
    [[nodiscard]] std::span<const AnimRequest> Requests() const { return queue_; }
    [[nodiscard]] uint8_t ActorOf(const OfficeCharacter* character) const;
    /// How many frames the character's animation spans; 0 while he plays none.
    [[nodiscard]] uint32_t PlayingSpan(const OfficeCharacter* character) const;
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] SceneEntry* Chair() const { return chair_; }

private:
    struct Slot {
        OfficeCharacter* character = nullptr;
        int32_t state = 0;
        uint8_t actor = kNoActor;
        bool held = false;
    };
    Slot* SlotOf(const OfficeCharacter* character);
    void StartActor(Slot& slot, uint8_t column, uint8_t row, int32_t option);
    void FillDefaultTable();
    void ChairFollowFigure(const OfficeCharacter* user);

    ActorServices actors_;
    std::array<Slot, kDirectorSlots> slots_{};
    size_t count_ = 0;
    std::vector<AnimRow> table_;
    std::vector<AnimRequest> queue_;
    bool started_ = false;
    SceneEntry* chair_ = nullptr;
};

}  // namespace office
