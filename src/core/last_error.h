// How the core libraries report failure: they store a code as the thread's last error, and return the same code.
// The high half of a code names the library; in each, 1 means started twice and 2 not started.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

enum class ErrorCode : uint32_t {
    Ok = 0,

    HeapIdInUse = 0x10004,
    HeapTooSmall = 0x10006,
    HeapBadMemory = 0x10009,

    SysAlreadyStarted = 0x20001,
    SysNotStarted,

    CollAlreadyStarted = 0x30001,
    CollNotStarted,
    PoolEmpty,

    MathAlreadyStarted = 0x40001,
    MathNotStarted,
    MathBadArgument,

    MatAlreadyStarted = 0x50001,
    MatNotStarted,

    VecAlreadyStarted = 0x60001,
    VecNotStarted,

    TaskAlreadyStarted = 0x80001,
    TaskNotStarted,
    TaskListFull,
    /// The texture slot table and the view module report under the scheduler's library number.
    ViewAlreadyStarted = TaskAlreadyStarted,
    ViewNotStarted = TaskNotStarted,

    FsAlreadyStarted = 0xA0001,
    FsNotStarted,
    FsNotFound,
    FsSeekClamped,
    FsNoFreeHandle,
    FsSeekFailed,
    FsReadFailed,
    FsWriteFailed,
    FsKindRefused = 0xA000A,
    FsDeleteFailed,
    FsAttributesFailed,
    FsNoVolume = 0xA000E,
    FsVolumeUnreadable,
    FsCreateDirFailed,
    FsWorkerFailed,
    FsDirExists,
    FsBadHandle = 0xA0015,
    FsHostFailed,
    FsNoMemory,  ///< a whole-file load found no room in its heap

    ResAlreadyStarted = 0xF0001,
    ResNotStarted,
    ResRefused = 0xF0005,
    ResBadIndex,
    ResAlreadyResident,
    ResNoHash = 0xF000A,
    ResResident,
    ResLengthDiffers,
    ResCompressed = 0xF000E,
    ResNoMemory = 0xF0010,  ///< item memory or a load request could not be had

    ImgAlreadyStarted = 0x100001,
    ImgNotStarted,
    ImgNoHandler,
    ImgMissingPart,
    ImgNoMemory,  ///< pixels or a palette could not be allocated

    SortAlreadyStarted = 0x170001,
    SortNotStarted,

    RemapAlreadyStarted = 0x180001,
    RemapNotStarted,
    RemapOutOfRange,

    GcmpAlreadyStarted = 0x150001,
    GcmpNotStarted,
    GcmpUnknownCodec,  ///< the id names no codec of the table
    GcmpCorruptData,   ///< compressed data that is damaged or cut short
    GcmpNoMemory,

    FontAlreadyStarted = 0x110001,
    FontNotStarted,
    FontNotFound = 0x110004,
    FontBadColour,  ///< a text colour selector other than 0 and 1
    FontDamaged,    ///< a font file whose offsets, counts or glyphs reach outside it

    CurveAlreadyStarted = 0x1E0001,
    CurveNotStarted,

    SkelAlreadyStarted = 0x120001,
    SkelNotStarted,

    AnimAlreadyStarted = 0x140001,
    AnimNotStarted,
    AnimNoBankSlot,    ///< every bank slot of the table is taken
    AnimBankNotFound,  ///< no ready bank holds that resource
    AnimBankDamaged,   ///< a bank image whose offsets, counts or scripts do not hold together
    AnimNoMemory,

    AnimClockAlreadyStarted = 0x1D0001,
    AnimClockNotStarted,
};

/// Returns the code, so that an operation can end with it.
ErrorCode SetLastErrorCode(ErrorCode code);

/// Reading does not clear it.
[[nodiscard]] ErrorCode GetLastErrorCode();

/// Ends the program over a fault in its own code, where going on would corrupt memory. Never for bad input.
[[noreturn]] void Panic(std::string_view what);

}  // namespace core
