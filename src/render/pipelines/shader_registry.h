// Pass objects and the shader registry. A pass kind says how many textures a material binds and what the
// fixed-function stages do with them; a vertex-shader object binds a vertex declaration and program (or a vertex
// format for fixed-function drawing) and may transform vertices on the processor into the rings; a pixel-shader
// object binds a pixel program. They live in three tables of one registry, "stock", "vtxstock" and "pixel", found
// by "table/name" or by a bare name in any table. Also here: the stacks of current shaders, applied lazily before
// each draw, and the shadows of the constant registers, sent only when they change.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct VertexFormat;
struct PassObject;

enum class PassParameterKind : uint8_t { Any = 0, Texture = 1, TextureTransform = 6 };

struct PassParameter {
    std::string name;
    PassParameterKind kind = PassParameterKind::Texture;
    uint8_t valueIndex = 0;  ///< into the material's four value words; for textures the slot
    uint16_t slot = 0;       ///< the texture stage
};

/// What a shader object binds on the device: its vertex format and either a program with its declaration or,
/// for fixed-function drawing, a flexible vertex format.
struct ShaderDeviceRecord {
    const VertexFormat* format = nullptr;
    platform::gfx::Shader* shader = nullptr;
    uint32_t fvf = 0;
    platform::gfx::VertexDeclaration* declaration = nullptr;
};

struct PassDefinition {
    std::string name;
    ShaderDeviceRecord* device = nullptr;  ///< null for pass kinds
    std::vector<PassParameter> parameters;
};

using PassSetup = void (*)(PassObject& object);
/// Writes transformed vertices at the stream-out destination; gives the count written.
using StreamOut = uint32_t (*)(const void* entry, const void* source, const void* bones);

struct PassObject {
    const PassDefinition* definition = nullptr;
    PassSetup setup = nullptr;
    StreamOut streamOut = nullptr;
    uint32_t textureSlots = 0;  ///< 1 + the highest texture slot, 0 with none
    uint32_t valueParameters = 0;
    const PassParameter* firstValue = nullptr;
    void* streamDestination = nullptr;  ///< during a draw
};

/// A flat table of pass objects by name.
struct PassTable {
    uint32_t capacity = 0;
    std::vector<std::pair<std::string, PassObject*>> entries;
};

constexpr uint32_t kRegistryPool = 64;
constexpr uint32_t kRegistryTables = 8;
constexpr uint32_t kStockTableCapacity = 16;
constexpr uint32_t kShaderStackDepth = 16;
constexpr uint32_t kVertexRegisters = 512;
constexpr uint32_t kVertexDeviceRegisters = 96;
constexpr uint32_t kPixelRegisters = 16;
/// Registers that mirror into the fixed-function transforms.
enum VertexRegister : uint32_t {
    kRegWorld = 0,
    kRegTexture0 = 23,
    kRegProjection = 256,
    kRegView = 260,
    kRegTexture1 = 269,
};

void RenderRegistryInit(uint32_t poolSize, uint32_t capacity);
void RenderRegistryFree();
void RenderRegistryReset();
bool RenderRegistryAdd(std::string_view name, PassTable* table);
void RenderRegistryRemove(std::string_view name);
/// Null finds the default pass object; a bare name searches every table; null when nothing matches.
PassObject* PassFind(const char* path);
void SetDefaultPass(PassObject* object);
void PassTableInit(PassTable& table, uint32_t capacity);
/// Every object goes back to the pool.
void PassTableFree(PassTable& table);
/// Null when the table is full or the pool is empty.
PassObject* PassAdd(PassTable& table, const PassDefinition& definition, PassSetup setup, StreamOut streamOut);
void PassRemove(PassTable& table, std::string_view name);
void PassObjectInit(PassObject& object, const PassDefinition& definition);
/// Kind Any matches every kind; names compare exactly.
const PassParameter* PassFindParameter(const PassDefinition& definition, std::string_view name, PassParameterKind kind);
ShaderDeviceRecord* PassDeviceRecord(const PassDefinition& definition);
const VertexFormat* ShaderGeometryFormat(const ShaderDeviceRecord& record);
void ShaderSetGeometryFormat(ShaderDeviceRecord& record, const VertexFormat* format);
[[nodiscard]] uint32_t GeometryFormatVertexSize(const VertexFormat* format);
/// The eight stock pass kinds in "stock", and the default pass object.
void StockPassesInit();
void StockPassesFree();

void VertexShaderSystemInit(uint32_t capacity);
/// Makes "vtxstock" on the first call.
PassTable* VertexStockRegister();
PassTable* VertexStockTable();
void VertexStockFree();
/// For a named object of "vtxstock": its declaration and its program. Nothing for another name.
bool VertexShaderCreate(std::string_view name, std::string_view source,
                        std::span<const platform::gfx::VertexElement> elements);
void VertexShaderRelease(std::string_view name);
/// These three do nothing while shader selection is locked. A push past the stack's depth is dropped.
void VertexShaderPush(const char* name);
void VertexShaderPop();
void VertexShaderSetTop(const char* name);
PassObject* VertexShaderFind(std::string_view name);
PassObject* VertexShaderCurrent();
void VertexShaderApply();
/// Every register is sent again at its next commit, and the current object is forgotten.
void VertexShaderReset();
/// Forgets the vertex and pixel shader objects believed applied, so that the next apply binds the tops again; the
/// render context's clear runs it, the stacks and the constant shadows stay.
void ShadersForgetCurrent();
void VSConstantsSet(uint32_t reg, std::span<const float> values);
void VSConstantsCommit(uint32_t reg, uint32_t count);
void VSConstantsSetCommit(uint32_t reg, std::span<const float> values);
void VSConstantSet4(uint32_t reg, float x, float y, float z, float w);
void SetVertexShaderConstMatrix(uint32_t reg, const platform::gfx::Matrix4& matrix);
void VSConstantIdentity(uint32_t reg);
/// Null sets the identity.
void VSSetWorldMatrix(const platform::gfx::Matrix4* matrix);
void VSConstantsGet(uint32_t reg, std::span<float> out);
platform::gfx::Matrix4 VSConstantMatrixGet(uint32_t reg);
/// The projection last mirrored from its register.
const platform::gfx::Matrix4& CurrentProjection();
/// A camera's view and projection, set through their registers, so that what sets the projection again later (a
/// depth bias, the cluster batch) starts from this camera's.
void SetCameraTransforms(const platform::gfx::Matrix4& view, const platform::gfx::Matrix4& projection);
/// 0 and 1 ask for hardware or mixed vertex processing, 2 for hardware vertex programs.
bool VertexShaderCaps(int32_t level);

/// Version 0 disables pixel programs; the fixed-function stages are then set directly.
void PixelShaderSystemInit(int32_t version, uint32_t capacity);
PassTable* PixelStockRegister();
PassTable* PixelStockTable();
void PixelStockFree();
bool PixelShaderCreate(std::string_view name, std::string_view source);
void PixelShaderRelease(std::string_view name);
void PixelShaderPush(const char* name);
void PixelShaderPop();
void PixelShaderSetTop(const char* name);
void PixelShaderApply();
PassObject* PixelShaderFind(std::string_view name);
PassObject* PixelShaderCurrent();
void PSConstantsSet(uint32_t reg, std::span<const float> values);
void PSConstantsCommit(uint32_t reg, uint32_t count);
void PSConstantsSetCommit(uint32_t reg, std::span<const float> values);
void PSConstantsGet(uint32_t reg, std::span<float> out);
int32_t PixelShaderSetVersion(int32_t version);
/// The pixel-program version in force; 0 is the fixed-function path.
[[nodiscard]] int32_t PixelShaderVersion();
void PixelShaderRestoreVersion();
/// Set only while pixel programs are disabled.
void PixelShaderStageState(uint32_t stage, uint32_t type, uint32_t value);

/// The vertex, then the pixel apply; every draw of the device layer runs it first.
void ShadersApply();

}  // namespace render
