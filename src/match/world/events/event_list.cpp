#include "match/world/events/event_list.h"

#include "match/flow/rules/game_clock.h"

#include <cstring>
#include <utility>

namespace match {
namespace {

/// Room for the event list and the logs of the rules.
constexpr size_t kRecordLogRegistry = 8;

struct EventListState {
    std::optional<core::RecordLogId> log;
    /// The listeners in slot order; the record log's fillers only see bytes, so one filler forwards to these.
    std::array<void (*)(const IGStateEvent&), 1> listeners{};
};
EventListState list;
/// Whether the list made the program's log registry itself, for a match played without the game's state module.
bool madeRegistry = false;

IGStateEvent* AsEvent(std::span<std::byte> bytes)
{
    return bytes.size() < sizeof(IGStateEvent) ? nullptr : reinterpret_cast<IGStateEvent*>(bytes.data());
}

void ForwardToListener(std::span<std::byte> record)
{
    if (const IGStateEvent* event = AsEvent(record))
        for (const auto listener : list.listeners)
            if (listener != nullptr)
                listener(*event);
}

}  // namespace

bool IGStateCreateList()
{
    list = EventListState{};
    const core::RecordLogDesc desc{kEventListCapacity, sizeof(IGStateEvent), list.listeners.size()};
    list.log = core::RecordLogCreateInBlock(desc);
    // A match played without the game's state module finds no registry of logs yet; it gets one for the program.
    if (!list.log && core::RecordLogInit(kRecordLogRegistry)) {
        madeRegistry = true;
        list.log = core::RecordLogCreateInBlock(desc);
    }
    // The one filler hands each event to every listener. It is there from the start, so that the list's block reads
    // the same whether a listener (the match's sound) was added or not, and no event is handed on twice.
    if (list.log && !core::RecordLogAddFiller(*list.log, ForwardToListener))
        list.log.reset();
    return list.log.has_value();
}

void IGStateFreeList()
{
    list = EventListState{};
}

void IGStateReleaseRegistry()
{
    // Its slots are never given back one by one, so a registry kept across matches would fill after a few.
    if (std::exchange(madeRegistry, false))
        core::RecordLogShutdown();
}

bool IGStateListExists()
{
    return list.log.has_value();
}

void IGStateClearEvents()
{
    if (list.log)
        core::RecordLogClear(*list.log);
}

IGStateEvent* IGStateNewEvent()
{
    if (!list.log)
        return nullptr;
    IGStateEvent* event = AsEvent(core::RecordLogCurrent(*list.log));
    if (event != nullptr)
        *event = IGStateEvent{};
    return event;
}

void IGStatePostEvent()
{
    if (!list.log || core::RecordLogCount(*list.log) >= kEventListCapacity)
        return;
    IGStateEvent* event = AsEvent(core::RecordLogCurrent(*list.log));
    if (event == nullptr)
        return;
    event->clockStamp = ClockTimerCount(ClockTimer::GameClock);
    const bool stored = event->code < kFirstUnstoredEventCode;
    // The count and the record were checked above, so the commit cannot be refused.
    (void)core::RecordLogCommit(*list.log, stored ? core::RecordCommit::Advance : core::RecordCommit::Stay);
}

int32_t IGStateEventCount()
{
    return list.log ? static_cast<int32_t>(core::RecordLogCount(*list.log)) : 0;
}

const IGStateEvent* IGStateEventAt(int32_t index)
{
    if (!list.log || index < 0 || index >= IGStateEventCount())
        return nullptr;
    return AsEvent(core::RecordLogAt(*list.log, static_cast<size_t>(index)));
}

std::optional<size_t> IGStateAddListener(void (*listener)(const IGStateEvent& event))
{
    if (!list.log)
        return std::nullopt;
    for (size_t slot = 0; slot < list.listeners.size(); ++slot) {
        if (list.listeners[slot] != nullptr)
            continue;
        list.listeners[slot] = listener;
        return slot;
    }
    return std::nullopt;
}

int32_t IGStateCountCode(int16_t code)
{
    int32_t count = 0;
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (static_cast<int16_t>(IGStateEventAt(i)->code) == code)
            ++count;
    return count;
}

void IGStatePostAt(uint16_t code, const float* position, uint32_t detailA, uint32_t detailB, uint32_t subject)
{
    IGStateEvent* event = IGStateNewEvent();
    if (event == nullptr)
        return;
    event->code = code;
    if (position != nullptr) {
        event->x = position[0];
        event->y = position[1];
    }
    event->detailA = detailA;
    event->detailB = detailB;
    event->subject = subject;
    IGStatePostEvent();
}

void IGStatePostCodeAt(uint16_t code, const float* position)
{
    IGStatePostAt(code, position, 0, 0, 0);
}

}  // namespace match
