// The skivor populations of the office's scenes and of the front end. In the office, who stands in the room (the
// user's figure pair during skivor creation, the staff of the running task, the head skivor characters of the meeting
// rooms and halls) is chosen by the office environment in use, and started and stopped with the office's skivor
// module; a task whose scene opens with other staff than the office's people were made for has them made anew. The
// front end shows one head skivor for each side, in their match outfits, with the change system on.
#pragma once

namespace shell {

void StartOfficeSkivors();
void StopOfficeSkivors();
/// Once an office step: during skivor creation the editor's pair shows the user as soon as he exists, standing at
/// his desk once the office's room is loaded.
void FollowOfficeSkivors();
/// Every head skivor figure of the user's side shows the skivor (the user's, once his creation is committed);
/// nothing while no figures stand.
void ShowSkivorOnTheOfficeCharacter(int32_t skivor);
/// The office's staff characters bound to their rows afresh, when a signing changed who holds the posts.
void RebindOfficeStaff();

/// The front end's module work: the user's skivor (when there is one) gets his warm-weather match outfit back, then
/// the front end's figures start. Both answer 0, as every module's work does.
int32_t StartFrontEndSkivors();
int32_t StopFrontEndSkivors();

}  // namespace shell
