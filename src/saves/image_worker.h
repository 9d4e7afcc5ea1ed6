// Moving a whole database image between the database engine and the main thread while the main thread goes on
// drawing. The engine saves or loads on a worker thread of its own through a hand-off stream: each read or write of
// the engine hands its buffer to the main thread and waits until the main thread has taken or filled it, so at any
// moment only one side touches that buffer. The main thread gathers a save into pieces of at most kWorkerPieceSize
// bytes, and for a load hands out buffers that it fills from the file. An image always moves exactly its stated size:
// a save is padded with zero bytes to it, and a load drains what the engine did not read.
//
// One worker runs at a time; all of its state belongs to this module.
#pragma once

#include "core/four_cc.h"
#include "tdb/image.h"
#include "tdb/result.h"
#include "tdb/streams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace saves {

/// The most bytes that one piece of a save gathers, and the largest buffer that a load hands out to be filled.
inline constexpr size_t kWorkerPieceSize = 40960;
/// The chunks in which a close pads a save or drains a load.
inline constexpr size_t kWorkerPadChunk = 1024;

/// The number of bytes that a save of the database writes.
[[nodiscard]] tdb::DbResult DatabaseImageSize(core::FourCc database, uint32_t& size);

/// A stream that writes nothing and folds every byte into the saves' CRC (SaveCrc), which it stores in `checksum`
/// as it closes; it cannot be read.
[[nodiscard]] std::unique_ptr<tdb::DbIoOps> ChecksumTarget(uint32_t& checksum);

enum class ImageJob { Load, Save };

/// The engine's side of a transfer, run on the worker's thread against the hand-off stream. The stream is closed
/// after it, which pads or drains the image to its size.
using ImageTransfer = std::function<tdb::DbResult(tdb::DbIoOps& stream)>;

/// Starts the engine's background load or save of the database; the job's status as it starts (JobQueued or
/// JobRunning, else why it could not start, and then nothing runs). `target` says what a load does to the tables.
tdb::DbResult WorkerStart(core::FourCc database, uint32_t totalSize, ImageJob job,
                          tdb::DbLoadMode target = tdb::DbLoadMode::ReplaceRows);
/// The same worker around a transfer of the caller's own; JobRunning.
tdb::DbResult WorkerStartTransfer(ImageTransfer transfer, uint32_t totalSize, ImageJob job);

/// The next piece of a save, valid until the next call; empty once the image is whole.
[[nodiscard]] std::span<const std::byte> WorkerPullSaveData();
/// The next buffer that the caller fills with image bytes for a load, valid until the next call; empty at the end.
[[nodiscard]] std::span<std::byte> WorkerPushLoadData();
/// Waits until the worker's thread has ended, and lets everything go; the engine's final status, or StreamFailure
/// when the image did not end at its size.
tdb::DbResult WorkerFinish();

/// A whole save of the database through the worker, its pieces gathered in order; the first failure of the size
/// count, the start or the job.
tdb::DbResult WorkerSaveImage(core::FourCc database, std::vector<std::byte>& image);
/// A whole image loaded into the open database through the worker, the buffers that it hands out filled from the
/// image; the first failure of the start or the job.
tdb::DbResult WorkerLoadImage(core::FourCc database, std::span<const std::byte> image, tdb::DbLoadMode target);

}  // namespace saves
