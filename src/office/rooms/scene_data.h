// The office's scene data: the named locators of each room's object set in "envobjs.dat", the dressing documents of
// "dynobjs.dat" that say which model, render settings and variant belong to each locator name, and the scene list
// that a room builds from both. A scene list owns the scene objects made for its entries; models are shared between
// every room's objects of one resource index. Main thread only.
#pragma once

#include "render/models/model_image.h"

#include "core/resource/resource_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace office {

/// Locator names compare over this many characters, in any case.
inline constexpr size_t kLocatorNameLength = 15;
/// Binary angle units per degree: a full turn is 2^24.
inline constexpr float kBinaryAnglePerDegree = 46603.38f;
inline constexpr int32_t kBinaryAngleMask = 0xFFFFFF;
/// The locator section of an object set: a record count, then the records.
inline constexpr uint32_t kLocatorRecordBytes = 40;

enum class SceneObjectKind : uint8_t { None = 0, Static = 1, Dynamic = 3 };
enum class DynOpType : uint8_t { None = 0, Default = 1, Lightmap = 2, Event = 4, Random = 5 };
enum class DynEventKind : uint8_t { Default = 0, GameDay = 1, Practice = 2, AfterGame = 3 };

/// Render flags of an office scene object.
inline constexpr uint32_t kRenderAlpha = 0x2;
inline constexpr uint32_t kRenderIsLightmap = 0x100000A;
inline constexpr uint32_t kRenderNoLightmap = 0x2000000;
inline constexpr uint32_t kRenderHighlight = 0x800000;  ///< spins while its hotspot has work waiting
inline constexpr uint32_t kRenderNoZWrite = 0x8;

struct DynOperation {
    DynOpType type = DynOpType::None;
    DynEventKind event = DynEventKind::Default;
    SceneObjectKind kind = SceneObjectKind::None;
    uint8_t renderOrder = 0;
    uint32_t flags = 0;
    int32_t resource = -1;  ///< the model's item in "envobjs.dat"
};

/// One dressing document: the locator it dresses, its object kind and its operations in stored order.
struct DynDocument {
    std::string locator;
    SceneObjectKind kind = SceneObjectKind::None;
    std::vector<DynOperation> operations;
};

/// Finds a model's item by name; -1 when there is none.
using ModelLookup = std::function<int32_t(std::string_view name)>;

/// A document from its tag text; an "op" with an unknown type or an unusable resource stays of type None.
[[nodiscard]] DynDocument DynDocumentParse(std::string_view text, const ModelLookup& lookup);
/// The operation a document yields now: a lightmap at once, else the last default or matching event, with random
/// operations drawn from the game's random stream as they come. None when nothing qualifies.
[[nodiscard]] std::optional<DynOperation> DynDocumentChoose(const DynDocument& document);

/// Makes "envobjs.dat" the model file and reads every document of "dynobjs.dat"; false when either is missing.
[[nodiscard]] bool DynObjsLoad(core::ResFileT* models, core::ResFileT* documents);
void DynObjsFree();
[[nodiscard]] bool DynObjsLoaded();
/// The chosen operation of the first document for that locator that yields one, with the document's kind.
[[nodiscard]] std::optional<DynOperation> DynObjsChoose(std::string_view locator);
/// Puts documents in place of the file's, for a caller that has them as text already.
void DynObjsSet(core::ResFileT* models, std::vector<DynDocument> documents);

/// A drawable object of a room, made for one locator.
struct OfficeSceneObject {
    std::shared_ptr<render::ModelImage> model;  ///< shared by every object of the same resource
    int32_t resource = -1;
    SceneObjectKind kind = SceneObjectKind::None;
    uint32_t flags = 0;
    uint8_t renderOrder = 0;
    bool visible = true;
    bool highlighted = false;  ///< the current hotspot's object
    int32_t spin = 0;          ///< binary angle the draw step turns it by
};

struct SceneEntry {
    std::array<float, 3> position{};
    int32_t heading = 0;
    std::unique_ptr<OfficeSceneObject> object;
    std::string name;  ///< at most kLocatorNameLength characters
};
using SceneList = std::vector<SceneEntry>;

/// True when the names match over the first kLocatorNameLength characters, in any case.
[[nodiscard]] bool LocatorNameEquals(std::string_view a, std::string_view b);
/// The degrees of a heading as a binary angle of 24 bits.
[[nodiscard]] int32_t DegreesToBinaryAngle(float degrees);

/// The room's locators of object set `item`, plus `extra` empty entries at the end; false (and an empty list) when
/// the file is not open, the item cannot be read or its locators do not fit in it.
[[nodiscard]] bool OfficeBuildSceneList(SceneList& out, core::ResFileT* models, uint32_t item, uint32_t extra);
/// The locators of a resolved model image; false when its section is damaged.
[[nodiscard]] bool SceneListFromImage(SceneList& out, const render::ModelImage& image, uint32_t extra);
/// Null for an empty list or no match.
[[nodiscard]] SceneEntry* OfficeFindEntry(SceneList& list, std::string_view name);
/// Entries without an object first, then by ascending render order; equal orders keep their order.
void SceneListSort(SceneList& list);

/// Where `DynObjsCreate` looks for a model already loaded: the scene lists of every room, in room order.
using SceneListVisit = std::function<const OfficeSceneObject*(int32_t resource)>;
/// The scene object for an operation, sharing a loaded model of the same resource; null when the model cannot be
/// read from the model file.
[[nodiscard]] std::unique_ptr<OfficeSceneObject> DynObjsCreate(const DynOperation& operation,
                                                               const SceneListVisit& findShared);

}  // namespace office
