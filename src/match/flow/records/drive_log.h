// The drive log: the plays of the drive under way (kind, start, yards, players, down), its milestones (the red
// zone, a score, a blocked kick, how it began), its time, and the last completed drive of each side. The scoring
// summary, the statistics, the penalties, the game audio and the challenge review read and add to it. It lives in
// match memory for one match; it is not a state block. The drive under way starts at no side, so that either
// side's first possession begins a drive and is credited.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct EntityRef;

inline constexpr int32_t kDriveEntries = 40;
/// The drive under way and the last completed drive of each side.
inline constexpr size_t kDriveRecords = 3;
inline constexpr uint16_t kNoDriveSide = 65535;
/// The y from which a play counts as in the red zone.
inline constexpr float kRedZoneY = 30.0f;

struct DriveEntry {
    int32_t kind;
    int16_t start;  ///< -1 marks an interception on the try
    int16_t yards;
    uint16_t player1;
    uint16_t player2;
    uint8_t down;
};

struct DriveRecord {
    std::array<DriveEntry, kDriveEntries> entries;
    int32_t time;  ///< the drive under way: elapsed game time at its start; a completed one: its length
    uint16_t side;
    uint16_t count;
    uint16_t penaltyEntries;
    uint8_t redZone;
    uint8_t scored;
    uint8_t kickBlocked;  ///< 2 a punt blocked, 1 a place kick blocked while the drive had not scored
    uint8_t startValue;
    uint8_t startKind;  ///< 0 none, 1 and 2 from the audio, 3 interception return, 4 fumble return
};

/// The whole log: the drive under way, the last completed drive of each side, the record that readers select, the
/// times of the last turnovers and the count of possession changes. A play taken back puts it back as the snap
/// found it, since its crediting may have ended a drive and begun the other side's.
struct DriveLogState {
    std::array<DriveRecord, kDriveRecords> records{};
    int32_t selection = 0;
    std::array<int32_t, kDriveRecords> turnoverTimes{};
    int32_t possessionChanges = 0;
};

/// The fields that DriveLogEntryField reads.
enum class DriveField : int32_t {
    Kind = 0,
    Start = 1,
    Yards = 2,
    Time = 3,
    Down = 4,
    Player1 = 5,
    Player2 = 6,
    KickBlocked = 7,
    StartValue = 8,
    StartKind = 9,
};

void DriveLogClearAll();
void DriveLogClearLastDrives();
/// 0 the drive under way, 1 and 2 the last completed drive of side 0 and side 1; a reader selects 0 again.
void DriveLogSelect(int32_t record);
void DriveLogAdd(int32_t kind, int32_t startY, int32_t yards, EntityRef player1, EntityRef player2);
[[nodiscard]] uint16_t DriveLogCount();
[[nodiscard]] int32_t DriveLogPlayCount();
[[nodiscard]] int32_t DriveLogEntryField(int32_t index, DriveField field);
[[nodiscard]] int8_t DriveLogSide();
void DriveLogRemoveLast();
[[nodiscard]] const DriveLogState& DriveLogSave();
void DriveLogRestore(const DriveLogState& state);
[[nodiscard]] int32_t DriveLogStartTime();
void DriveLogSetStartTime(int32_t time);
void DriveLogSetStartValue(float value);
void DriveLogSetStartKind(uint8_t kind);
void DriveLogSetKickBlocked(uint8_t value);
[[nodiscard]] bool DriveLogScored();
/// Marks the drive under way as scored, once.
void DriveLogMarkScored();
[[nodiscard]] bool DriveLogRedZone();
[[nodiscard]] int32_t DriveElapsed();
[[nodiscard]] int32_t DriveElapsedSinceTurnover();
void DriveNoteTurnoverTime();
void DriveEnd();
void DriveCheck();
/// The changes of possession that the applied results of the match made, counted as they take effect; the log's
/// clearing at the match's start sets the count back to 0.
void DriveCountAdvance();
[[nodiscard]] int32_t DriveCount();
[[nodiscard]] const DriveRecord& DriveLogRecord(int32_t record);

}  // namespace match
