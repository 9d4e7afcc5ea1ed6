// The lines that scroll over the simulation screen: each simulated task, game or notice adds its own under a header.
#pragma once

#include "franchise/season/task_types.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace franchise {

/// Forgets the last header, so that the next line starts a new list.
void ResetSimLines();

/// Starts a new list under this header and the slot's date.
void SimTaskLine(std::string_view header, Slot slot);
/// The same with the task's name.
void SimTaskNameLine(const TaskRow& row);
void SimBodyLine(std::string_view text);
/// The same with the text of that id.
void SimBodyLineId(std::string_view textId);
/// A task line under this header, and a body line beneath it.
void SimTaskAndBody(std::string_view header, std::string_view body, Slot slot);
void SimTaskAndBodyIds(std::string_view headerId, std::string_view bodyId, Slot slot);
void SimTaskLineWithBody(const TaskRow& row, std::string_view body);
/// A line under the header of notices.
void SimNoticeLine(std::string_view text, Slot slot);
void SimNoticeLineId(std::string_view textId, Slot slot);
/// A line under the header of the slot's part of the season, and under its date.
void SimPeriodLine(std::string_view text, Slot slot);
/// Starts a new list under a header alone.
void SimScreenHeader(std::string_view header);

using TokenValues = std::initializer_list<std::pair<std::string_view, std::string>>;

/// The text of that id with its tokens filled in; a token without a value stays empty.
[[nodiscard]] std::string FillText(std::string_view textId, TokenValues values);

}  // namespace franchise
