// The knocked-off helmet: one helmet prop a match that takes a hit player's helmet look, flies off him and bounces
// off the bodies it meets, until it is put back.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct Prop;
struct CameraTarget;

void SetupHelmetProp(Prop& prop);
void ReleaseHelmetProp();
void KnockHelmetOff(FieldPlayer& player, const FieldPlayer& hitter);
void CopyHelmetLook(FieldPlayer& player);
void SetHelmetStripes(Prop& prop, int32_t pattern, int32_t mode, int32_t number);
void HideHelmetOnPlayer();
void RestoreHelmet();
void ReapplyHelmetState();
void SaveHelmetRenderWords();
[[nodiscard]] bool HelmetIsOff();
[[nodiscard]] int32_t HelmetOwnerSide();
[[nodiscard]] FieldPlayer* HelmetOwnerModel();
[[nodiscard]] Prop* HelmetProp();
void HelmetCameraTarget(CameraTarget& target);

}  // namespace match
