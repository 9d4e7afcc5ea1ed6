// The skivor population of the office's scenes: who stands in the room (the user's figure pair during skivor
// creation, the staff of the running task, the head skivor characters of the meeting rooms and halls) is chosen by
// the office environment in use, and started and stopped with the office's skivor module.
#pragma once

namespace shell {

void StartOfficeSkivors();
void StopOfficeSkivors();

}  // namespace shell
