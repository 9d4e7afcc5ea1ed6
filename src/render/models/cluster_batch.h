// The drawing of the frame's cluster records. Character parts are not drawn one by one: once every character has
// added its records, the batch is sorted and runs of compatible records (same key, states, material description
// and textures) are written into one reservation of the dynamic buffers and drawn under one set of states. After
// the batch the renderer is left in one fixed neutral state, whatever the records changed.
#pragma once

#include "render/models/model_instances.h"

#include "platform/graphics/device.h"

#include <cstdint>

namespace render {

/// What the batch asks of the game: whether a match or the menus run. The shell binds them; until then neither.
struct ClusterBatchHooks {
    bool (*inMatch)() = nullptr;
    bool (*inMenus)() = nullptr;
};
void ClusterBatchSetHooks(const ClusterBatchHooks& hooks);
/// The state lists applied before every batch, and that later lists revert to; null lists are left out.
void ClusterBatchSetDefaults(const RenderStateSet& defaults);
/// Draws the batch as wire frames.
void ClusterBatchSetWireframe(bool on);

/// Once a frame: sorts and draws the records added since the last flush, and empties the batch in any case.
void ClusterBatchFlush();
/// The draw of the sorted batch, from the defaults through the runs to the neutral state.
void ClusterBatchDraw();
/// The next run applies its render-state and texture-stage lists again.
void ClusterStreamCacheReset();
/// Whether b may not join a run that a begins.
[[nodiscard]] bool ClusterRecordsDiffer(const ClusterRecord& a, const ClusterRecord& b);
/// Makes the set's lists current (reverting what the previous lists set), picks the record's pixel shader, tells
/// the set's callback that a run starts, and biases decals toward the viewer.
void ClusterBindStreams(const RenderStateSet& set, const ClusterRecord& record);
/// Draws records first..last as one run in one reservation of the dynamic buffers.
platform::gfx::Result ClusterDrawRun(uint32_t first, uint32_t last, uint32_t triangles, uint32_t vertices);
/// The fixed state the renderer is left in after a batch.
void NeutralRenderState();
/// Every state that the neutral state sets goes back to its base value, so that what is drawn after a batch is
/// drawn as if there had been none.
void RevertNeutralRenderState();

/// The pixel shader a record draws with: by its material's pass, else the one its block names.
[[nodiscard]] const char* ClusterPixelShader(const ClusterRecord& record, bool shaderPath);

}  // namespace render
