/*
 * Starts and stops the render facade and brackets each frame with a lock and a device scene.
 * GlibInit creates the lock through GfxInitState; from then on GfxBeginFrame takes it and opens
 * the scene, while GfxEndFrame closes the scene, runs the held-back calls and the frame-end
 * callback, and releases it. RenderLock and GfxSyncRenderLock use the same lock to keep other
 * threads clear of an open frame. The shared state sits in one FacadeState, which also records the
 * screen size and frame mode.
 */
#include "render/device/graphics.h"

#include "core/last_error.h"
#include "pending/render.h"
#include "platform/threads.h"
#include "render/device/device_layer.h"
#include "render/models/render_context.h"

#include <memory>
#include <vector>

namespace render {
namespace {

struct Deferred {
    GlibCall call;
    int32_t value;
};

struct FacadeState {
    bool started = false;
    std::unique_ptr<platform::Lock> renderLock;
    int32_t width = 0;
    int32_t height = 0;
    bool frameDrawn = false;
    int32_t frameMode = 0;
    int32_t reserved = 0;
    bool inFrame = false;
    std::vector<Deferred> deferred;
    GlibCall frameEnd = nullptr;
    int32_t frameEndValue = 0;
    bool frameEndOnce = false;
    int32_t frameValue = 0;
    uint16_t fpuWord = 0;
};

FacadeState& Facade()
{
    static FacadeState state;
    return state;
}

}  // namespace

uint32_t GlibInit(int32_t config)
{
    // A refused second start leaves at once, so the lock in use and the last error code stay as
    // they are.
    if (Facade().started)
        return kGlibStartedAlready;
    uint32_t result = GfxInitState(config);
    Facade().started = result == kGlibOk;
    core::SetLastErrorCode(static_cast<core::ErrorCode>(result));
    return result;
}

uint32_t GlibShutdown()
{
    if (!Facade().started)
        return kGlibNotStarted;
    uint32_t result = GfxShutdownState();
    Facade().started = false;
    return result;
}

bool GlibReady()
{
    return Facade().started;
}

void GlibRunOrDefer(GlibCall call, int32_t value)
{
    if (Facade().inFrame)
        Facade().deferred.push_back({call, value});
    else
        call(value);
}

void GlibSetFrameEndCallback(GlibCall call, int32_t value, bool oneShot)
{
    Facade().frameEnd = call;
    Facade().frameEndValue = value;
    Facade().frameEndOnce = oneShot;
}

void GlibClearFrameEndCallback()
{
    Facade().frameEnd = nullptr;
}

int32_t GlibFrameValue()
{
    return Facade().frameValue;
}

// Makes a fresh lock and drops calls left from an earlier run; the frame-end callback and the
// frame mode are kept. When the device cannot report its display, the recorded screen size stays
// as it was.
uint32_t GfxInitState(int32_t)
{
    FacadeState& s = Facade();
    s.renderLock = std::make_unique<platform::Lock>();
    s.deferred.clear();
    s.frameDrawn = false;
    s.reserved = 0;
    FrameParityReset();
    uint32_t width = 0;
    uint32_t height = 0;
    if (DeviceDisplayInfo(width, height, nullptr, nullptr)) {
        s.width = static_cast<int32_t>(width);
        s.height = static_cast<int32_t>(height);
    }
    return kGlibOk;
}

uint32_t GfxShutdownState()
{
    Facade().renderLock.reset();
    return kGlibOk;
}

// Returns with the lock held, so a GfxEndFrame on the same thread must follow. Without a lock, as
// before the start or after the shutdown, no scene is begun.
void GfxLockAndBeginScene()
{
    FacadeState& s = Facade();
    if (s.renderLock == nullptr)
        return;
    s.renderLock->lock();
    // The device check has just passed, so the scene begins; a refusal (a scene already open) changes nothing that
    // the frame draws.
    (void)DeviceBeginScene(true);
    ContextBeginScene();
}

bool GfxBeginFrame()
{
    if (!GlibReady() || !DeviceUsable())
        return false;
    GfxLockAndBeginScene();
    return true;
}

void GfxEndFrame()
{
    FacadeState& s = Facade();
    if (!GlibReady() || s.renderLock == nullptr)
        return;
    // Set before the calls below run, so a callback that asks GfxFrameDrawn already gets true.
    s.frameDrawn = true;
    // Ending a scene fails only when none is open; the lock is left either way, so that no thread waits forever.
    (void)DeviceEndScene();
    GfxRunFrameEndCalls();
    s.renderLock->unlock();
}

void GfxRunFrameEndCalls()
{
    FacadeState& s = Facade();
    // The calls held back while the frame was open run now, in the order they came, then the frame-end callback.
    std::vector<Deferred> deferred;
    // The swap empties the shared list before the first call runs, so a call that queues another
    // does not alter the vector being walked.
    deferred.swap(s.deferred);
    for (const Deferred& d : deferred)
        d.call(d.value);
    if (s.frameEnd != nullptr) {
        GlibCall call = s.frameEnd;
        int32_t value = s.frameEndValue;
        // The slot is emptied before the call, not after it, so a one-shot callback can install
        // its successor without losing it.
        if (s.frameEndOnce)
            s.frameEnd = nullptr;
        call(value);
    }
}

uint8_t GfxFlip()
{
    return DevicePresent();
}

int32_t GfxScreenWidth()
{
    return Facade().width;
}

int32_t GfxScreenHeight()
{
    return Facade().height;
}

// Changes only the recorded number; the device is not resized.
void GfxSetScreenWidth(int32_t width)
{
    Facade().width = width;
}

void GfxSetScreenHeight(int32_t height)
{
    Facade().height = height;
}

void GfxSetFrameMode(int32_t mode)
{
    Facade().frameMode = mode;
}

int32_t GfxFrameMode()
{
    return Facade().frameMode;
}

void GfxSyncRenderLock()
{
    FacadeState& s = Facade();
    if (!GlibReady() || s.renderLock == nullptr)
        return;
    // Taking the lock blocks until its holder lets go. Nothing has to be done under it, so it is
    // released at once.
    s.renderLock->lock();
    s.renderLock->unlock();
}

void RenderLock()
{
    FacadeState& s = Facade();
    if (s.renderLock != nullptr)
        s.renderLock->lock();
}

void RenderUnlock()
{
    FacadeState& s = Facade();
    if (s.renderLock != nullptr)
        s.renderLock->unlock();
}

void GfxQueueDepthClear()
{
    // A depth clear fails only on a lost device, and the frame's device check deals with that.
    GlibRunOrDefer([](int32_t) { (void)DeviceClearDepth(); }, 0);
}

void GfxSetScissor(int32_t x, int32_t width, int32_t y, int32_t height)
{
    // Turns sizes into edges: x 10, width 100, y 20, height 50 becomes the corners (10, 20) and
    // (110, 70).
    SetScissorClipped(x, y, x + width, y + height);
}

int32_t GfxWidescreenQueryA()
{
    return 0;
}

int32_t GfxWidescreenQueryB()
{
    return -1;
}

int32_t GfxWidescreenWidth()
{
    return kWidescreenWidth;
}

int32_t GfxWidescreenHeight()
{
    return kWidescreenHeight;
}

int32_t GfxReservedValue()
{
    return Facade().reserved;
}

bool GfxFrameDrawn()
{
    return Facade().frameDrawn;
}

void GfxClearFrameDrawn()
{
    Facade().frameDrawn = false;
}

uint16_t SetFpuControlWord(uint16_t word)
{
    uint16_t previous = Facade().fpuWord;
    Facade().fpuWord = word;
    return previous;
}

}  // namespace render
