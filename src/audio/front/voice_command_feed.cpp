#include "audio/front/voice_command_feed.h"

#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/library.h"
#include "audio/voice/headset.h"
#include "franchise/data/game_state.h"

#include <optional>
#include <span>

namespace audio {
namespace {

constexpr int kSpeechCategory = 4;

struct VoiceFeature {
    VoiceCommandStatus status;
    SndStreamParams params;
    bool onStream = false;  ///< the stream holds the feed record
};
VoiceFeature feature;

int NoStart(void*)
{
    return 0;
}

bool HeadsetPresent()
{
    return VoiceHeadsetChosen().has_value();
}

void TakeFeedOff()
{
    if (HeadsetPresent())
        if (SndStream* stream = SndGetStream(kSpeechCategory))
            (void)SndStreamCancel(stream, kVoiceFeedRequest);  // a stream with no such voice has nothing to take off
    feature.status.active = false;
    feature.onStream = false;
}

void PutFeedOn()
{
    feature.status.active = true;
    // The record goes onto the stream once; setting it again would remake the stream's feed stage every frame.
    if (feature.onStream || !feature.status.pushToTalk || !HeadsetPresent())
        return;
    if (SndStream* stream = SndGetStream(kSpeechCategory))
        feature.onStream = SndStreamSetParams(stream, feature.params) >= 0;
}

}  // namespace

VoiceFeedMove VoiceFeedMoveFor(HeadsetFindResult found, bool active)
{
    switch (found) {
    case HeadsetFindResult::NoneChosenBefore:
        return VoiceFeedMove::PutOn;
    case HeadsetFindResult::Unchanged:
        return active ? VoiceFeedMove::PutOn : VoiceFeedMove::Keep;
    case HeadsetFindResult::Rechosen:
        return VoiceFeedMove::TakeOff;
    }
    return VoiceFeedMove::Keep;
}

void VoiceCommandSetUp()
{
    feature = {};
    feature.params.kind = kVoiceFeedKind;
    feature.params.requestId = kVoiceFeedRequest;
    feature.params.start = NoStart;
    feature.params.feed = VoiceCommandFeed;
    if (franchise::IsOnlineMatchMode())
        return;
    (void)VoiceHeadsetInit();  // without a headset the devices stand open on the defaults, and the feature waits
    feature.status.set = true;
    feature.status.enabled = true;
}

void VoiceCommandShutDown()
{
    if (!feature.status.set)
        return;
    TakeFeedOff();
    SndLock();  // the mixer feeds the headset output from its own thread
    VoiceOutputStop();
    VoiceDevicesRelease();
    SndUnlock();
    feature = {};
}

void VoiceCommandStep(int32_t)
{
    if (!feature.status.set || !feature.status.enabled || franchise::IsOnlineMatchMode())
        return;
    const VoiceFeedMove move = VoiceFeedMoveFor(VoiceHeadsetFind(), feature.status.active);
    if (move == VoiceFeedMove::PutOn)
        PutFeedOn();
    else if (move == VoiceFeedMove::TakeOff)
        TakeFeedOff();
    if (!SndCategoryStreamBusy(kSpeechCategory)) {
        SndLock();  // the mixer feeds the headset output from its own thread
        VoiceOutputPush(std::nullopt);
        SndUnlock();
    }
}

void VoiceCommandSetPushToTalk(bool held)
{
    feature.status.pushToTalk = held;
}

int VoiceCommandFeed(int32_t samples, const float* block, void* user)
{
    if (feature.params.chained != nullptr) {
        const int result = feature.params.chained(samples, block, user);
        if (result <= 0) {
            VoiceOutputStop();
            return result;
        }
    }
    if (HeadsetPresent() && block != nullptr && samples > 0)
        VoiceOutputPush(std::span<const float>(block, static_cast<size_t>(samples)));
    return 0;
}

VoiceCommandStatus VoiceCommandGetStatus()
{
    return feature.status;
}

}  // namespace audio
