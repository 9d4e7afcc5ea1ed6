/*
 * Keeps named passes in registered tables, and decides which vertex and pixel pass is bound and
 * which constants reach the device. The tables' objects come from one shared pool and are looked
 * up by name; a vertex and a pixel stack hold the selected ones, and ShadersApply binds a top only
 * when it differs from the one applied last. Constants go first into a requested copy, and a
 * commit sends a range only when it differs from the sent copy. RenderRegistryInit must run before
 * tables are filled, and each system init before its stock table is registered.
 */
#include "render/pipelines/shader_registry.h"

#include "render/device/device_layer.h"
#include "render/pipelines/vertex_formats.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace render {
namespace {

namespace gfx = platform::gfx;
using gfx::StageState;
using gfx::TextureArg;
using gfx::TextureOp;

// The two fills must differ: a register that was never sent then compares as changed, and its
// first commit goes through.
constexpr uint8_t kRequestedFill = 0xCC;
constexpr uint8_t kSentFill = 0xFF;
constexpr uint32_t kFloatsPerRegister = 4;
constexpr uint32_t kMatrixRegisters = 4;
constexpr uint32_t kTransformCount2 = 2;
constexpr int32_t kPixelVersionLast = 6;

// Entry 0 stays null, because pushes write from entry 1 on and the set-top functions push before
// they write. An empty stack therefore has a null top, which the apply functions take as nothing
// to do. Current is the pass applied last, not the top: pushing and popping leave it alone until
// the next apply.
struct ShaderStack {
    std::array<PassObject*, kShaderStackDepth> entries{};
    uint32_t depth = 0;
    PassObject* current = nullptr;

    PassObject* Top() const { return entries[depth]; }
    void Push(PassObject* object)
    {
        // A push on a full stack is dropped. With entry 0 reserved, one pass fewer than the
        // array's length fits.
        if (depth + 1 < kShaderStackDepth)
            entries[++depth] = object;
    }
    void Pop()
    {
        if (depth > 0)
            entries[depth--] = nullptr;
    }
};

struct RegistryState {
    // Tables and stacks hold plain pointers into this vector, so it must not be resized while any
    // pass is in use.
    std::vector<PassObject> pool;
    std::vector<bool> used;
    uint32_t capacity = kRegistryTables;
    std::vector<std::pair<std::string, PassTable*>> tables;
    // Lies outside the pool, so a default exists even when the pool has no free object.
    PassObject defaultPass;
    PassObject* defaultObject = nullptr;
    PassTable stock;
    std::unique_ptr<PassTable> vertexTable;
    std::unique_ptr<PassTable> pixelTable;
    uint32_t vertexCapacity = 0;
    uint32_t pixelCapacity = 0;
    ShaderStack vertexStack;
    ShaderStack pixelStack;
    std::array<float, kVertexRegisters * kFloatsPerRegister> vsRequested{};
    std::array<float, kVertexRegisters * kFloatsPerRegister> vsSent{};
    std::array<float, kPixelRegisters * kFloatsPerRegister> psRequested{};
    std::array<float, kPixelRegisters * kFloatsPerRegister> psSent{};
    // The projection committed last, kept so that CurrentProjection can return it without reading
    // the constants back.
    gfx::Matrix4 projection;
    int32_t pixelVersion = 0;
    int32_t pixelVersionAtInit = 0;
};

RegistryState& Registry()
{
    static RegistryState state;
    return state;
}

void Stage(uint32_t stage, StageState type, uint32_t value)
{
    SetTextureStageStateCached(stage, static_cast<uint32_t>(type), value);
}

// Reaches the stage only while the pixel version is 0, whereas Stage writes through the cache
// whatever the version is.
void PixelAware(uint32_t stage, StageState type, uint32_t value)
{
    PixelShaderStageState(stage, static_cast<uint32_t>(type), value);
}

template <class E>
uint32_t N(E e)
{
    return static_cast<uint32_t>(e);
}

void SetupNull(PassObject&)
{
    Stage(0, StageState::ColorOp, N(TextureOp::Disable));
    Stage(0, StageState::AlphaOp, N(TextureOp::Disable));
}

void SetupOnePass(PassObject&)
{
    Stage(0, StageState::ColorOp, N(TextureOp::Modulate));
    Stage(0, StageState::AlphaOp, N(TextureOp::Modulate));
}

void SetupTwoPass(PassObject&)
{
    PixelAware(0, StageState::ColorOp, N(TextureOp::Modulate));
    PixelAware(0, StageState::AlphaOp, N(TextureOp::Modulate));
    // The second texture's alpha weighs it against the result of stage 0: at alpha 0.25 the colour
    // is a quarter overlay and three quarters base.
    PixelAware(1, StageState::ColorOp, N(TextureOp::BlendTextureAlpha));
    PixelAware(1, StageState::ColorArg1, N(TextureArg::Texture));
    PixelAware(1, StageState::ColorArg2, N(TextureArg::Current));
}

void HelmetStageZero()
{
    PixelAware(0, StageState::ColorArg1, N(TextureArg::Texture));
    PixelAware(0, StageState::ColorArg2, N(TextureArg::Diffuse));
    PixelAware(0, StageState::ColorOp, N(TextureOp::Modulate));
    PixelAware(0, StageState::AlphaArg1, N(TextureArg::Texture));
    // The alpha is the texture's alone, without the diffuse alpha. The cubic setup uses it as the
    // strength of the reflection.
    PixelAware(0, StageState::AlphaOp, N(TextureOp::SelectArg1));
}

void SetupHelmetSpherical(PassObject&)
{
    HelmetStageZero();
    // The coordinates are generated from the reflection vector, so the mesh needs none of its own
    // for this stage.
    PixelAware(1, StageState::TexCoordIndex, N(gfx::TexCoordSource::CameraSpaceReflection));
    PixelAware(1, StageState::ColorArg1, N(TextureArg::Texture));
    PixelAware(1, StageState::ColorArg2, N(TextureArg::Current));
    PixelAware(1, StageState::ColorOp, N(TextureOp::BlendTextureAlpha));
}

void SetupHelmetCubic(PassObject&)
{
    HelmetStageZero();
    PixelAware(1, StageState::TexCoordIndex, N(gfx::TexCoordSource::CameraSpaceReflection));
    PixelAware(1, StageState::ColorArg1, N(TextureArg::Current));
    PixelAware(1, StageState::ColorArg2, N(TextureArg::Texture));
    // Adds the reflection scaled by the current alpha to the current colour. With a base alpha of
    // 0.5, a reflection of 0.8 adds 0.4.
    PixelAware(1, StageState::ColorOp, N(TextureOp::ModulateAlphaAddColor));
    // Hands the base alpha on unchanged, so the reflection texture has no say in it.
    PixelAware(1, StageState::AlphaOp, N(TextureOp::SelectArg1));
    PixelAware(1, StageState::AlphaArg1, N(TextureArg::Current));
}

PassParameter Texture(const char* name, uint16_t slot)
{
    return {name, PassParameterKind::Texture, static_cast<uint8_t>(slot), slot};
}

struct StockKind {
    PassDefinition definition;
    PassSetup setup;
};

const std::vector<StockKind>& StockKinds()
{
    // Pass objects point at these definitions and their parameters, so the list is built once and
    // never changed. The first kind also serves as the default pass.
    static const std::vector<StockKind> kinds = {
        {{"NULL", nullptr, {}}, SetupNull},
        {{"Flat", nullptr, {}}, SetupNull},
        {{"OnePass", nullptr, {Texture("base", 0)}}, SetupOnePass},
        {{"OnePassTX", nullptr, {Texture("base", 0), {"texxform", PassParameterKind::TextureTransform, 0, 0}}},
         SetupOnePass},
        {{"TwoPass", nullptr, {Texture("base", 0), Texture("over", 1)}}, SetupTwoPass},
        {{"MultiPass", nullptr, {Texture("base", 0), Texture("over", 1), Texture("bump", 2)}}, SetupNull},
        {{"HelmetSpherical", nullptr, {Texture("base", 0), Texture("over", 1)}}, SetupHelmetSpherical},
        {{"HelmetCubic", nullptr, {Texture("base", 0), Texture("over", 1)}}, SetupHelmetCubic},
    };
    return kinds;
}

PassObject* FindIn(const PassTable& table, std::string_view name)
{
    // The first match wins. Names are compared exactly, with case.
    for (const auto& [key, object] : table.entries)
        if (key == name)
            return object;
    return nullptr;
}

PassTable* FindTable(std::string_view name)
{
    for (auto& [key, table] : Registry().tables)
        if (key == name)
            return table;
    return nullptr;
}

void FillVertexShadows()
{
    RegistryState& r = Registry();
    std::memset(r.vsRequested.data(), kRequestedFill, sizeof r.vsRequested);
    std::memset(r.vsSent.data(), kSentFill, sizeof r.vsSent);
}

gfx::Matrix4 MatrixAt(const float* floats)
{
    gfx::Matrix4 m;
    std::memcpy(&m.m[0][0], floats, sizeof m.m);
    return m;
}

// Gives the fixed-function transforms the same matrices that the vertex programs read as
// constants. Only the first register of a commit is looked at: a range that merely runs across a
// matrix register is not mirrored, so each matrix needs a commit that starts at its own register.
// Sixteen floats are read whatever the count was.
void MirrorTransform(uint32_t reg)
{
    RegistryState& r = Registry();
    const float* at = &r.vsRequested[static_cast<size_t>(reg) * kFloatsPerRegister];
    switch (reg) {
    case kRegWorld:
        DevSetTransform(gfx::TransformSlot::World, MatrixAt(at));
        break;
    case kRegTexture0:
        DevSetTransform(gfx::TransformSlot::Texture0, MatrixAt(at));
        // Two coordinates go through the texture matrix. With a pixel version other than 0 this
        // setting is left out.
        PixelShaderStageState(0, N(StageState::TextureTransformFlags), kTransformCount2);
        break;
    case kRegProjection:
        r.projection = MatrixAt(at);
        DevSetTransform(gfx::TransformSlot::Projection, r.projection);
        break;
    case kRegView:
        DevSetTransform(gfx::TransformSlot::View, MatrixAt(at));
        break;
    case kRegTexture1:
        DevSetTransform(static_cast<gfx::TransformSlot>(N(gfx::TransformSlot::Texture0) + 1), MatrixAt(at));
        PixelShaderStageState(1, N(StageState::TextureTransformFlags), kTransformCount2);
        break;
    default:
        break;
    }
}

PassObject* TakeFromPool()
{
    RegistryState& r = Registry();
    for (size_t i = 0; i < r.pool.size(); ++i)
        if (!r.used[i]) {
            r.used[i] = true;
            // Wipes what the previous user left, since giving an object back only clears its used
            // mark.
            r.pool[i] = {};
            return &r.pool[i];
        }
    return nullptr;
}

// A pointer from outside the pool matches nothing and is ignored.
void GiveBack(PassObject* object)
{
    RegistryState& r = Registry();
    for (size_t i = 0; i < r.pool.size(); ++i)
        if (&r.pool[i] == object)
            r.used[i] = false;
}

}  // namespace

void RenderRegistryInit(uint32_t poolSize, uint32_t capacity)
{
    RegistryState& r = Registry();
    // Replaces the pool, so pointers to earlier pass objects end here. Tables must be filled after
    // this call.
    r.pool.assign(poolSize, PassObject{});
    r.used.assign(poolSize, false);
    r.capacity = capacity;
    r.tables.clear();
    r.defaultObject = nullptr;
}

void RenderRegistryFree()
{
    RegistryState& r = Registry();
    r.tables.clear();
    r.pool.clear();
    r.used.clear();
    r.defaultObject = nullptr;
}

void RenderRegistryReset()
{
    // Forgets which tables are registered but leaves their passes and the pool marks as they are.
    Registry().tables.clear();
}

bool RenderRegistryAdd(std::string_view name, PassTable* table)
{
    RegistryState& r = Registry();
    // Refuses a full registry and a name that is already taken. The table stays the caller's and
    // must be removed before it is destroyed.
    if (r.tables.size() >= r.capacity || FindTable(name) != nullptr)
        return false;
    r.tables.emplace_back(std::string(name), table);
    return true;
}

void RenderRegistryRemove(std::string_view name)
{
    auto& tables = Registry().tables;
    std::erase_if(tables, [name](const auto& entry) { return entry.first == name; });
}

// Null gives the default pass. "stock/OnePass" searches only the table "stock", and an unknown
// table gives null without trying the others. A bare "OnePass" searches the tables in the order
// they were added, so of two equal names the earlier table's is found.
PassObject* PassFind(const char* path)
{
    if (path == nullptr)
        return Registry().defaultObject;
    std::string_view text(path);
    size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        PassTable* table = FindTable(text.substr(0, slash));
        return table != nullptr ? FindIn(*table, text.substr(slash + 1)) : nullptr;
    }
    for (auto& [key, table] : Registry().tables)
        if (PassObject* found = FindIn(*table, text))
            return found;
    return nullptr;
}

void SetDefaultPass(PassObject* object)
{
    Registry().defaultObject = object;
}

void PassTableInit(PassTable& table, uint32_t capacity)
{
    table.capacity = capacity;
    // Drops the entries without giving their objects back to the pool; a table that has been
    // filled needs PassTableFree first.
    table.entries.clear();
}

void PassTableFree(PassTable& table)
{
    for (auto& [name, object] : table.entries)
        GiveBack(object);
    table.entries.clear();
}

// Keeps pointers to the definition and into its parameter list, so the definition must outlive the
// object and its parameters must not move.
void PassObjectInit(PassObject& object, const PassDefinition& definition)
{
    object = {};
    object.definition = &definition;
    for (const PassParameter& p : definition.parameters) {
        if (p.kind == PassParameterKind::Texture) {
            // The highest slot plus one, not the number of textures: slots 0, 1 and 2 give 3, and
            // a lone slot 2 would give 3 as well.
            object.textureSlots = std::max<uint32_t>(object.textureSlots, p.slot + 1u);
        } else {
            if (object.firstValue == nullptr)
                object.firstValue = &p;
            // For "OnePassTX" this ends with one texture slot, one value parameter, and firstValue
            // at "texxform".
            ++object.valueParameters;
        }
    }
}

PassObject* PassAdd(PassTable& table, const PassDefinition& definition, PassSetup setup, StreamOut streamOut)
{
    // Tested before the pool is asked, so a full table does not take an object that nobody would
    // give back.
    if (table.entries.size() >= table.capacity)
        return nullptr;
    PassObject* object = TakeFromPool();
    if (object == nullptr)
        return nullptr;
    PassObjectInit(*object, definition);
    // Set after PassObjectInit, which wipes the whole object.
    object->setup = setup;
    object->streamOut = streamOut;
    table.entries.emplace_back(definition.name, object);
    return object;
}

void PassRemove(PassTable& table, std::string_view name)
{
    // Only the first entry of that name goes. PassAdd does not check for duplicates, so a later
    // one of the same name would then be found.
    auto found = std::find_if(table.entries.begin(), table.entries.end(),
                              [name](const auto& entry) { return entry.first == name; });
    if (found == table.entries.end())
        return;
    GiveBack(found->second);
    table.entries.erase(found);
}

const PassParameter* PassFindParameter(const PassDefinition& definition, std::string_view name, PassParameterKind kind)
{
    for (const PassParameter& p : definition.parameters)
        if (p.name == name && (kind == PassParameterKind::Any || p.kind == kind))
            return &p;
    return nullptr;
}

ShaderDeviceRecord* PassDeviceRecord(const PassDefinition& definition)
{
    return definition.device;
}

const VertexFormat* ShaderGeometryFormat(const ShaderDeviceRecord& record)
{
    return record.format;
}

void ShaderSetGeometryFormat(ShaderDeviceRecord& record, const VertexFormat* format)
{
    record.format = format;
}

uint32_t GeometryFormatVertexSize(const VertexFormat* format)
{
    return format != nullptr ? format->vertexRing.stride : 0;
}

// Takes its passes from the pool, so RenderRegistryInit must have run. The default pass is a
// separate object with the same definition as "stock/NULL"; removing that entry leaves the default
// in place.
void StockPassesInit()
{
    RegistryState& r = Registry();
    const std::vector<StockKind>& kinds = StockKinds();
    PassObjectInit(r.defaultPass, kinds[0].definition);
    r.defaultPass.setup = kinds[0].setup;
    r.defaultObject = &r.defaultPass;
    PassTableInit(r.stock, kStockTableCapacity);
    for (const StockKind& kind : kinds)
        (void)PassAdd(r.stock, kind.definition, kind.setup, nullptr);
    (void)RenderRegistryAdd("stock", &r.stock);
}

void StockPassesFree()
{
    RegistryState& r = Registry();
    RenderRegistryRemove("stock");
    PassTableFree(r.stock);
    r.defaultObject = nullptr;
}

void VertexShaderSystemInit(uint32_t capacity)
{
    RegistryState& r = Registry();
    // Only remembered here; VertexStockRegister gives it to the table when it makes it.
    r.vertexCapacity = capacity;
    FillVertexShadows();
    r.projection = {};
    r.vertexStack = {};
}

PassTable* VertexStockRegister()
{
    RegistryState& r = Registry();
    // Later calls return the table already made, with its passes. It is never null, which
    // ShaderSystemStart relies on when it dereferences the result.
    if (r.vertexTable == nullptr) {
        r.vertexTable = std::make_unique<PassTable>();
        PassTableInit(*r.vertexTable, r.vertexCapacity);
        (void)RenderRegistryAdd("vtxstock", r.vertexTable.get());
    }
    return r.vertexTable.get();
}

PassTable* VertexStockTable()
{
    return Registry().vertexTable.get();
}

void VertexStockFree()
{
    RegistryState& r = Registry();
    if (r.vertexTable == nullptr)
        return;
    // The registry's pointer goes before the table does. The stack is cleared as well, because its
    // entries point at pool objects that have just been given back.
    RenderRegistryRemove("vtxstock");
    PassTableFree(*r.vertexTable);
    r.vertexTable.reset();
    r.vertexStack = {};
}

PassObject* VertexShaderFind(std::string_view name)
{
    return VertexStockTable() != nullptr ? FindIn(*VertexStockTable(), name) : nullptr;
}

bool VertexShaderCreate(std::string_view name, std::string_view source, std::span<const gfx::VertexElement> elements)
{
    PassObject* object = VertexShaderFind(name);
    // Only a registered pass with a device record can take a program; an unknown name gives false.
    if (object == nullptr || object->definition->device == nullptr)
        return false;
    ShaderDeviceRecord& record = *object->definition->device;
    // Made again after every device restore: what an earlier load made goes first.
    ReleaseAndClear(record.declaration);
    ReleaseAndClear(record.shader);
    // Both are attempted even if the first fails, and the result is true only when both were made.
    gfx::Result declared = DevCreateVertexDeclaration(elements, record.declaration);
    gfx::Result made = DevCreateVertexShader(source, record.shader);
    return declared == gfx::Result::Ok && made == gfx::Result::Ok;
}

void VertexShaderRelease(std::string_view name)
{
    PassObject* object = VertexShaderFind(name);
    if (object == nullptr || object->definition->device == nullptr)
        return;
    // The declaration goes with its program: both are made together at the next load.
    ReleaseAndClear(object->definition->device->shader);
    ReleaseAndClear(object->definition->device->declaration);
}

void VertexShaderPush(const char* name)
{
    if (ShaderSelectLocked())
        return;
    // An unknown or null name pushes a null entry, so the later pop still has its partner.
    // Applying a null top keeps the pass that is bound.
    Registry().vertexStack.Push(name != nullptr ? VertexShaderFind(name) : nullptr);
}

void VertexShaderPop()
{
    // Ignored under the lock just as the push is, so a push and pop that both fall inside the lock
    // leave the stack as it was.
    if (!ShaderSelectLocked())
        Registry().vertexStack.Pop();
}

void VertexShaderSetTop(const char* name)
{
    if (ShaderSelectLocked())
        return;
    ShaderStack& s = Registry().vertexStack;
    // On an empty stack an entry is pushed first, so that entry 0 stays null.
    if (s.depth == 0)
        s.Push(nullptr);
    s.entries[s.depth] = name != nullptr ? VertexShaderFind(name) : nullptr;
}

PassObject* VertexShaderCurrent()
{
    return Registry().vertexStack.current;
}

void VertexShaderApply()
{
    ShaderStack& s = Registry().vertexStack;
    PassObject* top = s.Top();
    // Setup and binding are skipped when the top is already applied. After device state was
    // changed elsewhere, VertexShaderReset or ShadersForgetCurrent must clear current, or the pass
    // would not be bound again.
    if (top == nullptr || top == s.current)
        return;
    if (top->setup != nullptr)
        top->setup(*top);
    const ShaderDeviceRecord* record = top->definition->device;
    // With a declaration the pass runs through its program; without one it uses fixed-function
    // processing with the record's vertex format code, or 0 when it has no record.
    if (record != nullptr && record->declaration != nullptr) {
        SetVertexDeclarationCached(record->declaration);
        (void)SetVertexShaderCached(record->shader);
    } else {
        (void)SetVertexShaderCached(nullptr);
        (void)SetFVFCached(record != nullptr ? record->fvf : 0);
    }
    s.current = top;
}

void VertexShaderReset()
{
    FillVertexShadows();
    Registry().vertexStack.current = nullptr;
}

// Makes the next apply bind both passes again but keeps the constants, unlike VertexShaderReset,
// which also makes the vertex constants count as unsent.
void ShadersForgetCurrent()
{
    Registry().vertexStack.current = nullptr;
    Registry().pixelStack.current = nullptr;
}

// Changes only the requested copy; nothing reaches the device before a commit. Values past the
// last register are cut off, and a register filled in part keeps its other floats: three values
// leave its fourth as it was.
void VSConstantsSet(uint32_t reg, std::span<const float> values)
{
    RegistryState& r = Registry();
    size_t start = size_t{reg} * kFloatsPerRegister;
    if (start >= r.vsRequested.size())
        return;
    size_t n = std::min(values.size(), r.vsRequested.size() - start);
    std::copy_n(values.begin(), n, r.vsRequested.begin() + static_cast<ptrdiff_t>(start));
}

void VSConstantsCommit(uint32_t reg, uint32_t count)
{
    RegistryState& r = Registry();
    if (reg >= kVertexRegisters || count == 0)
        return;
    count = std::min(count, kVertexRegisters - reg);
    size_t start = size_t{reg} * kFloatsPerRegister;
    size_t floats = size_t{count} * kFloatsPerRegister;
    // Compared as bytes, over the whole range. One changed float sends all registers of the
    // commit, and an unchanged range also skips the mirrored transform.
    if (std::memcmp(&r.vsRequested[start], &r.vsSent[start], floats * sizeof(float)) == 0)
        return;
    // Registers from kVertexDeviceRegisters on exist only in the copies here. A commit that starts
    // there sends no constants and goes straight to the mirrored transform.
    if (reg < kVertexDeviceRegisters) {
        uint32_t sent = std::min(count, kVertexDeviceRegisters - reg);
        (void)DevSetVertexShaderConstantF(reg,
                                          std::span<const float>(&r.vsRequested[start], sent * kFloatsPerRegister));
        std::copy_n(&r.vsRequested[start], floats, &r.vsSent[start]);
    }
    MirrorTransform(reg);
}

void VSConstantsSetCommit(uint32_t reg, std::span<const float> values)
{
    VSConstantsSet(reg, values);
    // Rounds up to whole registers: 5 floats give (5 + 3) / 4 = 2, and the last three floats sent
    // are those the requested copy already held.
    VSConstantsCommit(reg, static_cast<uint32_t>((values.size() + kFloatsPerRegister - 1) / kFloatsPerRegister));
}

// Needs a commit afterwards to reach the device.
void VSConstantSet4(uint32_t reg, float x, float y, float z, float w)
{
    std::array<float, 4> v{x, y, z, w};
    VSConstantsSet(reg, v);
}

void SetVertexShaderConstMatrix(uint32_t reg, const gfx::Matrix4& matrix)
{
    VSConstantsSet(reg, std::span<const float>(&matrix.m[0][0], kMatrixRegisters * kFloatsPerRegister));
}

void VSConstantIdentity(uint32_t reg)
{
    SetVertexShaderConstMatrix(reg, gfx::Matrix4{});
}

void VSSetWorldMatrix(const gfx::Matrix4* matrix)
{
    SetVertexShaderConstMatrix(kRegWorld, matrix != nullptr ? *matrix : gfx::Matrix4{});
    // The commit starts at the matrix's own register, which is what makes MirrorTransform set the
    // world transform too.
    VSConstantsCommit(kRegWorld, kMatrixRegisters);
}

// Returns what was last set, committed or not. Past the last register the output is left
// untouched, so VSConstantMatrixGet then returns a default-made matrix.
void VSConstantsGet(uint32_t reg, std::span<float> out)
{
    RegistryState& r = Registry();
    size_t start = size_t{reg} * kFloatsPerRegister;
    if (start >= r.vsRequested.size())
        return;
    std::copy_n(r.vsRequested.begin() + static_cast<ptrdiff_t>(start),
                std::min(out.size(), r.vsRequested.size() - start), out.begin());
}

gfx::Matrix4 VSConstantMatrixGet(uint32_t reg)
{
    gfx::Matrix4 m;
    VSConstantsGet(reg, std::span<float>(&m.m[0][0], kMatrixRegisters * kFloatsPerRegister));
    return m;
}

// A reference to live state: the next projection commit that differs changes what it shows. A
// projection that is set but not committed does not appear here.
const gfx::Matrix4& CurrentProjection()
{
    return Registry().projection;
}

// Two commits, one for each matrix, because MirrorTransform goes by the first register only; one
// joint commit would mirror just one of them.
void SetCameraTransforms(const gfx::Matrix4& view, const gfx::Matrix4& projection)
{
    SetVertexShaderConstMatrix(kRegView, view);
    VSConstantsCommit(kRegView, kMatrixRegisters);
    SetVertexShaderConstMatrix(kRegProjection, projection);
    VSConstantsCommit(kRegProjection, kMatrixRegisters);
}

bool VertexShaderCaps(int32_t level)
{
    if (level < 0 || level > 2)
        return false;
    // Level 2 asks for hardware vertex programs; 0 and 1 both ask for hardware or mixed
    // processing.
    return level == 2 ? HardwareVertexShaders() : HardwareOrMixedVertexProcessing();
}

void PixelShaderSystemInit(int32_t version, uint32_t capacity)
{
    RegistryState& r = Registry();
    r.pixelVersion = version;
    r.pixelVersionAtInit = version;
    r.pixelCapacity = capacity;
    // Both copies start equal, unlike the vertex ones, so committing a range that is still all
    // zero sends nothing.
    r.psRequested.fill(0);
    r.psSent.fill(0);
    r.pixelStack = {};
}

PassTable* PixelStockRegister()
{
    RegistryState& r = Registry();
    if (r.pixelTable == nullptr) {
        r.pixelTable = std::make_unique<PassTable>();
        PassTableInit(*r.pixelTable, r.pixelCapacity);
        (void)RenderRegistryAdd("pixel", r.pixelTable.get());
    }
    return r.pixelTable.get();
}

PassTable* PixelStockTable()
{
    return Registry().pixelTable.get();
}

void PixelStockFree()
{
    RegistryState& r = Registry();
    if (r.pixelTable == nullptr)
        return;
    // In the same order as the vertex table: out of the registry, objects back to the pool, then
    // the stack that pointed at them.
    RenderRegistryRemove("pixel");
    PassTableFree(*r.pixelTable);
    r.pixelTable.reset();
    r.pixelStack = {};
}

PassObject* PixelShaderFind(std::string_view name)
{
    return PixelStockTable() != nullptr ? FindIn(*PixelStockTable(), name) : nullptr;
}

bool PixelShaderCreate(std::string_view name, std::string_view source)
{
    PassObject* object = PixelShaderFind(name);
    // As with vertex programs, the pass must be registered beforehand and have a device record to
    // hold the program.
    if (object == nullptr || object->definition->device == nullptr)
        return false;
    return DevCreatePixelShader(source, object->definition->device->shader) == gfx::Result::Ok;
}

void PixelShaderRelease(std::string_view name)
{
    PassObject* object = PixelShaderFind(name);
    if (object != nullptr && object->definition->device != nullptr)
        ReleaseAndClear(object->definition->device->shader);
}

// Unlike the vertex push, this one does not ask for the selection lock. An unknown name becomes a
// null entry here as well.
void PixelShaderPush(const char* name)
{
    Registry().pixelStack.Push(name != nullptr ? PixelShaderFind(name) : nullptr);
}

void PixelShaderPop()
{
    Registry().pixelStack.Pop();
}

void PixelShaderSetTop(const char* name)
{
    ShaderStack& s = Registry().pixelStack;
    if (s.depth == 0)
        s.Push(nullptr);
    s.entries[s.depth] = name != nullptr ? PixelShaderFind(name) : nullptr;
}

PassObject* PixelShaderCurrent()
{
    return Registry().pixelStack.current;
}

void PixelShaderApply()
{
    RegistryState& r = Registry();
    // Without pixel programs neither the setup nor the binding runs, and current stays as it was.
    // A pass selected meanwhile is applied once the version is above 0.
    if (r.pixelVersion <= 0)
        return;
    PassObject* top = r.pixelStack.Top();
    if (top == nullptr || top == r.pixelStack.current)
        return;
    if (top->setup != nullptr)
        top->setup(*top);
    // A pass without a device record binds null, which unbinds the previous pixel program.
    SetPixelShaderCached(top->definition->device != nullptr ? top->definition->device->shader : nullptr);
    r.pixelStack.current = top;
}

void PSConstantsSet(uint32_t reg, std::span<const float> values)
{
    RegistryState& r = Registry();
    size_t start = size_t{reg} * kFloatsPerRegister;
    if (start >= r.psRequested.size())
        return;
    std::copy_n(values.begin(), std::min(values.size(), r.psRequested.size() - start),
                r.psRequested.begin() + static_cast<ptrdiff_t>(start));
}

void PSConstantsCommit(uint32_t reg, uint32_t count)
{
    RegistryState& r = Registry();
    // Leaves before the sent copy is touched, so values committed while pixel programs are off
    // still count as unsent and go out with a later commit.
    if (reg >= kPixelRegisters || r.pixelVersion < 1)
        return;
    count = std::min(count, kPixelRegisters - reg);
    size_t start = size_t{reg} * kFloatsPerRegister;
    size_t floats = size_t{count} * kFloatsPerRegister;
    // A count of 0 compares nothing, which counts as equal, and ends here.
    if (std::memcmp(&r.psRequested[start], &r.psSent[start], floats * sizeof(float)) == 0)
        return;
    std::copy_n(&r.psRequested[start], floats, &r.psSent[start]);
    (void)DevSetPixelShaderConstantF(reg, std::span<const float>(&r.psRequested[start], floats));
}

void PSConstantsSetCommit(uint32_t reg, std::span<const float> values)
{
    PSConstantsSet(reg, values);
    PSConstantsCommit(reg, static_cast<uint32_t>((values.size() + kFloatsPerRegister - 1) / kFloatsPerRegister));
}

// Reads the requested copy, so it also shows values that were never sent.
void PSConstantsGet(uint32_t reg, std::span<float> out)
{
    RegistryState& r = Registry();
    size_t start = size_t{reg} * kFloatsPerRegister;
    if (start >= r.psRequested.size())
        return;
    std::copy_n(r.psRequested.begin() + static_cast<ptrdiff_t>(start),
                std::min(out.size(), r.psRequested.size() - start), out.begin());
}

// Returns the previous version so that a caller can put it back. Setting 0 lets
// PixelShaderStageState through to the stages and stops PixelShaderApply.
int32_t PixelShaderSetVersion(int32_t version)
{
    int32_t previous = Registry().pixelVersion;
    Registry().pixelVersion = version;
    return previous;
}

int32_t PixelShaderVersion()
{
    return Registry().pixelVersion;
}

void PixelShaderRestoreVersion()
{
    // Goes back to the version given at the init, however often it was changed since.
    Registry().pixelVersion = Registry().pixelVersionAtInit;
}

void PixelShaderStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    int32_t version = Registry().pixelVersion;
    if (version == 0)
        SetTextureStageStateCached(stage, type, value);
    // Versions 1 to kPixelVersionLast leave the stages to the pixel programs; others do nothing either.
    (void)kPixelVersionLast;
}

// The pixel pass comes second, so where both setups write the same stage state, the pixel pass's
// value stays.
void ShadersApply()
{
    VertexShaderApply();
    PixelShaderApply();
}

}  // namespace render
