// Character instances: everything placed on the stage (movie clips, roots of loaded movies, empty level roots). An
// instance has a name, a 2x3 matrix, a colour transform, a parent, neighbours in its display list, a depth and flag
// word, its script members, and the per-kind instance data that the display-list code gives it. Level roots are
// found or made by level number; target paths are written in dot or slash form; roots of unloaded movies wait in
// the pending-unload list until no script function defined in them is alive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kiv/values/objects.h"

namespace kiv {

class KivActionProgram;
class KivMovieEntry;
class KivCIH;

inline constexpr int32_t kMaxLevel = 24;
inline constexpr uint32_t kLevelCount = 25;

/// The per-kind state of an instance (timeline, display list, text): provided by the display-list code. Instances
/// without it (empty level roots, targets waiting for a movie) answer every question neutrally.
class KivInstanceData {
public:
    virtual ~KivInstanceData() = default;
    [[nodiscard]] virtual int32_t CurrentFrame() const { return -1; }
    [[nodiscard]] virtual int32_t FrameCount() const { return 0; }
    /// The frame a label names, or -1.
    [[nodiscard]] virtual int32_t FrameOfLabel(const QvStringC&) const { return -1; }
    virtual void GotoFrame(KivCIH&, int32_t, bool) {}
    virtual void SetPlaying(bool) {}
    virtual void RunFrameActions(KivCIH&, int32_t) {}
    virtual void RemoveFromParent(KivCIH&) {}
    /// The decoded code of the instance's movie, for functions defined in it.
    [[nodiscard]] virtual KivActionProgram* Program() const { return nullptr; }
    [[nodiscard]] virtual KivMovieEntry* MovieEntry() const { return nullptr; }
    virtual void MarkValues() const {}
    /// Lets go of the values it holds while they all still exist: the final teardown deletes every object after
    /// this, so a destructor must find nothing left to release.
    virtual void ReleaseValues() {}
    virtual void Unload(KivCIH&) {}
};

/// Flags-word bits.
inline constexpr uint32_t kCihFunctionCountMask = 0xFFFF;
inline constexpr uint32_t kCihOption = 1u << 17;
inline constexpr uint32_t kCihUnloadShift = 18;
inline constexpr uint32_t kCihUnloadMask = 3u << kCihUnloadShift;
inline constexpr uint32_t kCihCreated = 1u << 20;
inline constexpr uint32_t kCihInCtor = 1u << 21;
inline constexpr uint32_t kUnloadStateWaiting = 1;
/// Depth-word layout.
inline constexpr uint32_t kCihDepthBits = 17;
inline constexpr uint32_t kCihDepthMask = (1u << kCihDepthBits) - 1;
inline constexpr uint32_t kCihPlacedFrameShift = 17;
inline constexpr uint32_t kCihPlacedByScript = 0x3FFF;

struct KivMatrix {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;
};

/// Multipliers for alpha, red, green, blue, then additions as fractions of 255.
struct KivColourTransform {
    std::array<float, 4> multiply{1, 1, 1, 1};
    std::array<float, 4> add{0, 0, 0, 0};
};

class KivCIH final : public KivObjectBase {
public:
    KivCIH(KivValueType type, std::unique_ptr<KivInstanceData> data, KivCIH* parent);
    void ReleaseReferences() override;
    void MarkChildren() override;
    [[nodiscard]] bool IsInCtor() const override { return (flags_ & kCihInCtor) != 0; }
    void SetInCtor(bool inCtor) override;

    [[nodiscard]] const QvStringC& Name() const { return name_; }
    void SetName(const QvStringC& name) { name_ = name; }
    [[nodiscard]] KivCIH* Parent() const { return parent_; }
    void SetParent(KivCIH* parent);
    [[nodiscard]] int32_t Depth() const;
    void SetDepth(int32_t depth);
    [[nodiscard]] uint32_t DepthWord() const { return depthWord_; }
    [[nodiscard]] KivCIH* Root();
    [[nodiscard]] KivInstanceData* KivCIHGetCharacterData() const { return data_.get(); }
    void SetCharacterData(std::unique_ptr<KivInstanceData> data);
    [[nodiscard]] uint32_t KivCIHGetUnloadState() const { return (flags_ & kCihUnloadMask) >> kCihUnloadShift; }
    void KivCIHSetUnloadState(uint32_t state);
    [[nodiscard]] uint32_t KivCIHGetFunctionCount() const { return flags_ & kCihFunctionCountMask; }
    void IncrementFunctionCount();
    /// Returns the count left.
    uint32_t DecrementFunctionCount();
    [[nodiscard]] bool KivCIHGetOption() const { return (flags_ & kCihOption) != 0; }
    void KivCIHSetOption(bool on);
    void ChangeType(KivValueType type) { setVtblIndex(type); }

    KivMatrix matrix;
    KivColourTransform colour;
    /// Set by script writes of the placement properties; the timeline then leaves the instance where it is.
    bool placementOverridden = false;
    bool visible = true;
    /// The rotation in degrees that the last script write gave; the matrix alone cannot tell it.
    bool rotationCached = false;
    float cachedRotation = 0;
    KivCIH* previous = nullptr;
    KivCIH* next = nullptr;
    void* extra = nullptr;

private:
    QvStringC name_;
    KivCIH* parent_ = nullptr;
    std::unique_ptr<KivInstanceData> data_;
    uint32_t depthWord_;
    uint32_t flags_ = kCihCreated;
};

/// Character kinds of the movie data, and the instance type each becomes (None when it makes no instance).
enum class KivCharacterType : uint32_t {
    Shape = 1,
    EditText = 2,
    Font = 3,
    Button = 4,
    Sprite = 5,
    Sound = 6,
    Image = 7,
    MorphShape = 8,
    Movie = 9,
    StaticText = 10,
};
[[nodiscard]] KivValueType CharTypeToKivVFT(KivCharacterType kind);

/// The root of a level, made (type 19, root count 1) when the level has none; null outside 0-24 or before start-up.
[[nodiscard]] KivCIH* KivGetLevelRoot(int32_t level);
/// The existing root of a level, or null.
[[nodiscard]] KivCIH* KivFindLevelRoot(int32_t level);
/// The lowest level's root, or null.
[[nodiscard]] KivCIH* KivFirstLevelRoot();
/// Puts a new root in a level's place; the old one loses the list's reference.
void KivSetLevelRoot(int32_t level, KivCIH* root);
void KivLevelListEnable(bool enabled);
void KivLevelListClear();
void KivMarkLevelRoots();

/// The instance's path; unnamed instances are named "instance<depth>" and entered in their parent on the way.
void KivGetTargetPath(KivCIH* instance, QvStringC& out, bool dotForm);
void KivGetSlashPath(KivCIH* instance, QvStringC& out);
void KivGetDotPath(KivCIH* instance, QvStringC& out);

/// Pending-unload list: roots whose movie went while functions defined in it still live.
void KivPendingUnloadCreate(uint32_t capacity);
void KivPendingUnloadDestroy();
/// False when the list is full or absent.
bool KivPendingUnloadAdd(KivCIH* root);
void KivPendingUnloadRemove(KivCIH* root);
/// Releases the data of waiting roots, only idle ones unless `all`.
void KivUnloadPending(bool all);

}  // namespace kiv
