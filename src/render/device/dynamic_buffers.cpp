/*
 * Streams vertices and indices through a set of dynamic buffers, each filled from its offset
 * onward and restarted when the next piece does not fit. A writer locks a ring, fills the bytes,
 * unlocks it and then advances the offset, since locking alone does not move it. The buffers live
 * in the default pool, so they must be released before a device reset and created again after it.
 * Release empties the list, which invalidates every ring pointer handed out earlier.
 */
#include "render/device/device_layer.h"

#include <vector>

namespace render {
namespace {

constexpr uint32_t kUsageRing = gfx::kUsageDynamic | gfx::kUsageWriteOnly;

/// The rings of the default pool that streamed vertices and indices are written into.
struct RingState {
    bool started = false;
    // Set once the rings are built and cleared by a release, so repeated creation calls do not
    // replace live buffers.
    bool made = false;
    std::vector<DynamicBuffer> rings;
};

RingState& Rings()
{
    static RingState state;
    return state;
}

}  // namespace

void DynamicBuffersEnable()
{
    RingState& s = Rings();
    if (s.started)
        return;
    s.started = true;
    s.made = false;
    s.rings.clear();
}

void DynamicBuffersShutdown()
{
    if (!Rings().started)
        return;
    DynamicBuffersRelease();
    Rings().started = false;
}

namespace {
void DynamicBufferCreate(const BufferRingDesc& desc, DynamicBuffer& ring)
{
    ring = {};
    ring.kind = desc.kind;
    ring.size = desc.size;
    gfx::Device* device = LayerDevice();
    if (device == nullptr)
        return;
    // The kind decides which capability matters: vertex shader support for rings that feed vertex
    // programs, hardware vertex processing for the others. Without it the buffer is made for
    // software processing.
    uint32_t governing =
        (desc.kind & kRingFeedsVertexShaders) ? kCapHardwareVertexShaders : kCapHardwareVertexProcessing;
    uint32_t usage = kUsageRing | (DeviceCapFlag(governing) ? 0 : gfx::kUsageSoftwareProcessing);
    if (DeviceCapFlag(kCapNPatches))
        usage |= gfx::kUsageNPatches;
    // Kind 0x14 gives type 1, a vertex ring, and its 0x4 bit marks it as read by vertex programs;
    // 0x20 gives type 2, an index ring.
    uint32_t type = (desc.kind & kRingTypeMask) >> kRingTypeShift;
    // A ring whose buffer cannot be made keeps a null buffer: DynamicBufferLock gives null for it, and its callers
    // skip that geometry.
    if (type == kRingTypeVertex)
        (void)device->CreateVertexBuffer(desc.size, usage, desc.fvf, gfx::Pool::Default, ring.vertex);
    else if (type == kRingTypeIndex)
        (void)device->CreateIndexBuffer(desc.size, usage, gfx::Format::Index16, gfx::Pool::Default, ring.index);
}
}  // namespace

uint32_t DynamicBuffersCreate(std::span<const BufferRingDesc* const> list)
{
    uint32_t count = 0;
    // The list ends at its first null entry or at the end of the span, whichever comes first.
    while (count < list.size() && list[count] != nullptr)
        ++count;
    RingState& s = Rings();
    // When the rings already exist the new list is only counted, so the returned number describes
    // the list and not necessarily the rings held.
    if (s.made)
        return count;
    s.rings.assign(count, DynamicBuffer{});
    for (uint32_t i = 0; i < count; ++i)
        DynamicBufferCreate(*list[i], s.rings[i]);
    s.made = true;
    return count;
}

void DynamicBuffersRelease()
{
    RingState& s = Rings();
    for (DynamicBuffer& ring : s.rings) {
        // A ring still locked is unlocked first, while its buffer exists.
        DynamicBufferUnlock(&ring);
        ReleaseAndClear(ring.vertex);
        ReleaseAndClear(ring.index);
        ring.offset = 0;
    }
    s.rings.clear();
    s.made = false;
}

void DynamicBuffersRewind()
{
    for (DynamicBuffer& ring : Rings().rings)
        ring.offset = 0;
}

void* DynamicBufferLock(DynamicBuffer* ring, uint32_t bytes, bool& wrapped)
{
    wrapped = false;
    if (ring == nullptr || (ring->vertex == nullptr && ring->index == nullptr) || bytes > ring->size)
        return nullptr;
    uint32_t flags = gfx::kLockNoOverwrite;
    // Room is left only if the piece ends before the last byte. In a ring of 1000 at offset 600,
    // 300 bytes are appended, but 400 would end exactly at 1000 and restart it. Offset 0 counts as
    // a restart too, so a rewound ring also reports wrapped.
    if (ring->offset == 0 || ring->offset + bytes >= ring->size) {
        ring->offset = 0;
        wrapped = true;
        // Discard lets the driver supply fresh memory while earlier draws still read the old
        // contents. NoOverwrite instead promises that bytes already handed to draws are left
        // alone, which holds only if the offset was advanced past them.
        flags = gfx::kLockDiscard;
    }
    void* data = nullptr;
    gfx::Result locked = ring->vertex ? ring->vertex->Lock(ring->offset, bytes, data, flags)
                                      : ring->index->Lock(ring->offset, bytes, data, flags);
    if (locked != gfx::Result::Ok)
        return nullptr;
    ring->flags |= kRingLocked;
    return data;
}

// The ring is returned even when the lock failed, so callers must test the pointer; a bad index
// gives null for both.
DynamicBuffer* DynamicBufferLockAt(uint32_t index, uint32_t bytes, void*& pointer, bool& wrapped)
{
    DynamicBuffer* ring = DynamicBufferAt(index);
    pointer = DynamicBufferLock(ring, bytes, wrapped);
    return ring;
}

void DynamicBufferUnlock(DynamicBuffer* ring)
{
    if (ring == nullptr || !(ring->flags & kRingLocked))
        return;
    // An unlock fails only for a buffer that is not locked, which the flag rules out.
    if (ring->vertex)
        (void)ring->vertex->Unlock();
    else if (ring->index)
        (void)ring->index->Unlock();
    ring->flags &= ~kRingLocked;
}

// Separate from the lock so that a writer can reserve the most it may need and keep only what it
// used.
void DynamicBufferAdvance(DynamicBuffer* ring, uint32_t bytes)
{
    if (ring != nullptr)
        ring->offset += bytes;
}

uint32_t DynamicBufferOffset(const DynamicBuffer* ring)
{
    return ring ? ring->offset : 0;
}

void DynamicBufferSetOffset(DynamicBuffer* ring, uint32_t offset)
{
    if (ring != nullptr)
        ring->offset = offset;
}

// The next lock then discards the old contents.
void DynamicBufferRewindOne(DynamicBuffer* ring)
{
    DynamicBufferSetOffset(ring, 0);
}

uint32_t DynamicBufferCapacity(const DynamicBuffer* ring)
{
    return ring ? ring->size : 0;
}

uint32_t DynamicBufferSize(uint32_t index)
{
    return DynamicBufferCapacity(DynamicBufferAt(index));
}

// The pointer refers into the vector, so it must be fetched again after the rings are released and
// remade.
DynamicBuffer* DynamicBufferAt(uint32_t index)
{
    return index < Rings().rings.size() ? &Rings().rings[index] : nullptr;
}

uint32_t DynamicBufferCount()
{
    return static_cast<uint32_t>(Rings().rings.size());
}

// A null ring unbinds its slot. The ring's offset is not passed on, so the caller must account for
// it in baseVertex or in the draw's start position.
void DynamicBufferBind(DynamicBuffer* vertexRing, uint32_t stride, DynamicBuffer* indexRing, int32_t baseVertex)
{
    SetStreamBuffers(vertexRing ? vertexRing->vertex : nullptr, stride, indexRing ? indexRing->index : nullptr,
                     baseVertex);
}

}  // namespace render
