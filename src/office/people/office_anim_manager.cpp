/*
 * Owns the animated office people and drives them through the director, looking them up by figure
 * index. Begin fills the list and makes the first person the user; afterwards Join adds newcomers
 * on demand, and seating, posing and dismissal all work on that same list. Frame runs the scripts,
 * keeps the director's chair matched to the current room and then ticks the director. The free
 * functions at the end hold the single manager and connect staff roster entries to figures and
 * their people.
 */
#include "office/people/office_anim_manager.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/people/staff_commands.h"
#include "office/rooms/room_dressing.h"
#include "render/figures/skivor_figures.h"

namespace office {
namespace {

std::unique_ptr<OfficeAnimManager> manager;

/// The state in which an office person sits or stands at rest.
constexpr int32_t kIdleState = 0;

/// A person of the office starts standing idle.
void StartIdle(OfficeCharacter& person)
{
    // Begin and Join both run this before they hand the person to the director, so he has a script
    // by the time he is animated.
    match::AssignClear(match::AssignKind::Staff, person.script);
    match::AssignReplace(match::AssignKind::Staff, person.script, {{kStaffIdleCommand, 0, 0, 0}}, person);
}

/// The rows whose scenes' animations the preload block holds, in its order.
constexpr uint8_t kPreloadRows[] = {12, 11, 10, 8, 9, 13};
// Has to stay a power of two, because RoundedUp masks with it.
constexpr uint32_t kWordBytes = 4;

/// The grade of the office that the room was built as: the grade whose object set it holds, else the usual one.
int32_t GradeOf(const OfficeEnvironment& room)
{
    constexpr int32_t kUsualGrade = 1;
    // The first grade with the room's object set wins when several share one.
    for (int32_t grade = 0; grade < kOfficeGrades; ++grade)
        if (OfficeGradeDescriptor(grade).objectSet == room.Descriptor().objectSet)
            return grade;
    return kUsualGrade;
}

uint32_t RoundedUp(uint32_t size)
{
    // Sizes 5 and 8 both give 8: 5 + 3 = 8 is kept, and 8 + 3 = 11 loses its low two bits. Zero
    // stays zero.
    return (size + kWordBytes - 1) & ~(kWordBytes - 1);
}

}  // namespace

OfficeAnimManager::OfficeAnimManager(core::ResFileT* dataFile, const ActorServices& actors)
    : share_(dataFile), director_(actors), dataFile_(dataFile)
{}

OfficeAnimManager::~OfficeAnimManager()
{
    // Runs while the director and the people still exist; Finish also takes back the character
    // camera's pointers to them.
    PreloadRelease();
    Finish();
}

bool OfficeAnimManager::Begin(std::span<const uint32_t> figures)
{
    if (Busy())
        return false;
    people_.clear();
    members_.clear();
    std::vector<OfficeCharacter*> started;
    for (const uint32_t figure : figures) {
        people_.push_back(std::make_unique<OfficeCharacter>(figure));
        // Borrowed pointers beside the owning list. They stay valid while people_ grows, because
        // each person is allocated on his own.
        members_.push_back(people_.back().get());
        started.push_back(people_.back().get());
        StartIdle(*people_.back());
    }
    // Order matters to the caller: for figures 7 and 3, the person of figure 7 becomes the user.
    user_ = people_.empty() ? nullptr : people_.front().get();
    director_.Start(started);
    OfficeSetCharacterCamera(&director_, User());
    return true;
}

OfficeCharacter* OfficeAnimManager::PersonFor(uint32_t figure)
{
    return Join(figure, kIdleState);
}

void OfficeAnimManager::SeatPerson(uint32_t figure)
{
    // Looked up here and not left to Join, which returns a known person without changing his
    // state. A newcomer goes through Join instead and enters already seated, with no idle
    // animation first.
    const auto known = std::ranges::find_if(
        people_, [figure](const std::unique_ptr<OfficeCharacter>& person) { return person->Figure() == figure; });
    if (known != people_.end())
        director_.Play(kSeatedState, kChooseAnimation, kChooseAnimation, known->get(), 0);
    else
        (void)Join(figure, kSeatedState);
}

OfficeCharacter* OfficeAnimManager::Join(uint32_t figure, int32_t state)
{
    if (!Busy())
        return nullptr;
    // Keeps one person per figure: a second request gets the same object, and the state asked for
    // is ignored.
    for (const std::unique_ptr<OfficeCharacter>& person : people_)
        if (person->Figure() == figure)
            return person.get();
    people_.push_back(std::make_unique<OfficeCharacter>(figure));
    OfficeCharacter* person = people_.back().get();
    members_.push_back(person);
    StartIdle(*person);
    director_.AddAndPlay(person, state);
    return person;
}

void OfficeAnimManager::DismissPerson(uint32_t figure)
{
    const auto found = std::ranges::find_if(
        people_, [figure](const std::unique_ptr<OfficeCharacter>& person) { return person->Figure() == figure; });
    // The user is exempt because user_ points into the list and Frame passes him to the director.
    if (found == people_.end() || found->get() == user_)
        return;
    OfficeCharacter* person = found->get();
    // The director lets go and both borrowed references are dropped before the erase below
    // destroys the person. The iterator found stays valid meanwhile, as only members_ is changed
    // in between.
    director_.Dismiss(person);
    match::AssignClear(match::AssignKind::Staff, person->script);
    std::erase(members_, static_cast<ActorMember*>(person));
    people_.erase(found);
}

uint32_t OfficeAnimManager::SpanOf(uint32_t figure) const
{
    for (const std::unique_ptr<OfficeCharacter>& person : people_)
        if (person->Figure() == figure)
            return director_.PlayingSpan(person.get());
    return 0;
}

bool OfficeAnimManager::HoldsPose(uint32_t figure, uint32_t frames) const
{
    // With frames 30, a seated person holds at any span, one playing 45 frames does not, and one
    // playing nothing has span 0 and does.
    for (const std::unique_ptr<OfficeCharacter>& person : people_)
        if (person->Figure() == figure)
            return person->state == kSeatedState || director_.PlayingSpan(person.get()) <= frames;
    return true;
}

void OfficeAnimManager::PlayOn(uint32_t figure, int32_t state, int32_t option)
{
    // A newcomer joins idle and is then given the state; when the director is not started there is
    // nobody, and nothing plays.
    if (OfficeCharacter* person = PersonFor(figure))
        director_.Play(state, kChooseAnimation, kChooseAnimation, person, option);
}

void OfficeAnimManager::Finish()
{
    // The slots go first: releasing them lets the people off their scene commands.
    director_.Reset();
    // Forgetting the room along with the chair makes Frame seat the chair afresh after the next
    // Begin.
    director_.ClearChair();
    seatedRoom_ = nullptr;
    // The camera lets go of the director and the user before the people are destroyed.
    OfficeSetCharacterCamera(nullptr, nullptr);
    members_.clear();
    user_ = nullptr;
    people_.clear();
}

void OfficeAnimManager::Resume()
{
    paused_ = false;
    director_.RestartAll();
}

bool OfficeAnimManager::PreloadLoad()
{
    if (dataFile_ == nullptr)
        return true;
    // The items are counted first so that the block is made once, at its full size.
    std::vector<std::pair<uint32_t, uint32_t>> items;
    size_t total = 0;
    for (const uint8_t row : kPreloadRows) {
        for (uint32_t scene = 0; scene < ActorResourceItemCount(row); ++scene) {
            const std::optional<uint32_t> item = ActorResourceItemId(scene, row);
            // An item without an id takes no room in the block.
            if (!item)
                continue;
            const uint32_t size = core::ResGetItemSize(dataFile_, *item);
            items.emplace_back(*item, size);
            total += RoundedUp(size);
        }
    }
    // Zero filling also clears the padding after each item. Sizes 5 and 8 make a block of 16
    // bytes, with the items at 0 and 8.
    preload_.assign(total, std::byte{0});
    size_t at = 0;
    bool read = true;
    for (const auto& [item, size] : items) {
        if (core::ResReadItem(dataFile_, item, std::span(preload_).subspan(at, size)) != core::ErrorCode::Ok) {
            // A failed read may have written part of the item, so its place is cleared again. The
            // offset still advances, which keeps the later items where they belong.
            std::fill_n(preload_.begin() + static_cast<ptrdiff_t>(at), size, std::byte{0});
            read = false;
        }
        at += RoundedUp(size);
    }
    return read;
}

void OfficeAnimManager::PreloadRelease()
{
    preload_ = {};
}

void OfficeAnimManager::Frame()
{
    if (paused_)
        return;
    // The scripts run before the director's tick, so what they ask for is seen in the same frame.
    // The loop walks people_ itself, so nobody may join or be dismissed from within it.
    for (const std::unique_ptr<OfficeCharacter>& person : people_)
        match::AssignTick(match::AssignKind::Staff, person->script, *person, false);
    // The rooms load after the people: the chair is found once the room the user is in has its scene, and let go
    // when he leaves the room or its scene goes.
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    // Letting go comes before seating: on a move from one loaded room to another, the old chair is
    // cleared and the new one seated in the same frame.
    if (seatedRoom_ != nullptr && (seatedRoom_ != &room || !room.IsLoaded())) {
        director_.ClearChair();
        seatedRoom_ = nullptr;
    }
    if (Busy() && seatedRoom_ == nullptr && room.IsLoaded()) {
        director_.SeatChair(room, GradeOf(room));
        seatedRoom_ = &room;
    }
    director_.Tick(User());
}

OfficeAnimManager& OfficeAnimManagerCreate(core::ResFileT* dataFile)
{
    // The data file counts only when the manager is made; a later call with another file gets the
    // existing manager unchanged.
    if (manager == nullptr)
        manager = std::make_unique<OfficeAnimManager>(dataFile);
    return *manager;
}

void OfficeAnimManagerDestroy()
{
    manager.reset();
}

OfficeAnimManager* GetOfficeAnimManager()
{
    return manager.get();
}

FoundCharacter FindCharacter(int32_t group, int32_t kind, int32_t key)
{
    if (group < 0 || group >= static_cast<int32_t>(match::kStaffSides))
        return {};
    int32_t role = match::kNoStaffRole;
    // A kind outside the enumeration matches no case, so the role stays kNoStaffRole and the
    // search ends below.
    switch (static_cast<CharacterKind>(kind)) {
    case CharacterKind::Post:
        role = match::StaffRoleValidate(key);
        break;
    case CharacterKind::Owner:
        role = match::kStaffOwnerRole;
        break;
    case CharacterKind::NoPost:
        role = match::kStaffPlainRole;
        break;
    }
    if (role == match::kNoStaffRole)
        return {};
    FoundCharacter found;
    found.result = match::StaffFindRoleIndex(static_cast<uint8_t>(group), role, &found.character);
    // Keeps the two fields in step: without a character record the result never looks like a valid
    // index.
    if (found.character == nullptr)
        found.result = match::kNoStaffRole;
    return found;
}

void DismissCharacter(int32_t group, int32_t kind, int32_t key)
{
    const FoundCharacter found = FindCharacter(group, kind, key);
    if (found.character == nullptr)
        return;
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i) {
        render::SkivorFigure* figure = render::SkivorFigureAt(i);
        // Side and role together tie the roster entry to a figure; the first match is hidden and
        // ends the search, whether or not a manager exists.
        if (figure == nullptr || figure->side != group || figure->role != found.character->Role())
            continue;
        figure->shown = false;
        if (OfficeAnimManager* manager = GetOfficeAnimManager())
            manager->DismissPerson(figure->index);
        return;
    }
}

}  // namespace office
