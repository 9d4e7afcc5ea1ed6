// Drawing on the OpenGL device: the vertex layout, the program for the state, the host's raster state, and the
// draw calls themselves.
#include "platform/graphics/gl_device.h"
#include "platform/graphics/shader_interface.h"

#include <epoxy/gl.h>

#include <cstring>

namespace platform::gfx {
namespace {

// Render states are kept as an array of 32-bit values indexed by the enum; St and Ss do the same
// for stage and sampler states.
uint32_t Rs(RenderState state)
{
    return static_cast<uint32_t>(state);
}

uint32_t St(StageState type)
{
    return static_cast<uint32_t>(type);
}

uint32_t Ss(SamplerState type)
{
    return static_cast<uint32_t>(type);
}

// A draw of n primitives takes n * perPrimitive + extra vertices: ten listed triangles need 30,
// ten in a strip need 12, and four joined lines need 5.
struct PrimitiveRow {
    Primitive type;
    uint32_t mode;
    uint32_t perPrimitive;  ///< vertices per primitive
    uint32_t extra;         ///< vertices the first primitive needs beyond that
};
constexpr PrimitiveRow kPrimitives[] = {
    {Primitive::PointList, GL_POINTS, 1, 0},
    {Primitive::LineList, GL_LINES, 2, 0},
    {Primitive::LineStrip, GL_LINE_STRIP, 1, 1},
    {Primitive::TriangleList, GL_TRIANGLES, 3, 0},
    {Primitive::TriangleStrip, GL_TRIANGLE_STRIP, 1, 2},
    {Primitive::TriangleFan, GL_TRIANGLE_FAN, 1, 2},
};

// Returns null for a type without a row, which the draw calls report as InvalidCall.
const PrimitiveRow* FindPrimitive(Primitive type)
{
    for (const PrimitiveRow& row : kPrimitives)
        if (row.type == type)
            return &row;
    return nullptr;
}

// The state's value is the table index, and the first entry only fills the unused 0. Value 4 gives
// GL_LEQUAL. A value past the end falls back to GL_ALWAYS, so the test lets everything through.
uint32_t GlCompare(uint32_t value)
{
    constexpr uint32_t kTable[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value < std::size(kTable) ? kTable[value] : GL_ALWAYS;
}

// Indexed like the table above; a value outside the table keeps the stencil as it is.
uint32_t GlStencilOp(uint32_t value)
{
    constexpr uint32_t kTable[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value < std::size(kTable) ? kTable[value] : GL_KEEP;
}

// The two paired modes that set source and destination together are handled by ApplyRasterState
// before a source value gets here. Values outside the table count as GL_ONE.
uint32_t GlBlend(uint32_t value)
{
    constexpr uint32_t kTable[] = {GL_ONE,
                                   GL_ZERO,
                                   GL_ONE,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA_SATURATE};
    return value < std::size(kTable) ? kTable[value] : GL_ONE;
}

// Values outside the table blend by plain addition.
uint32_t GlBlendEquation(uint32_t value)
{
    constexpr uint32_t kTable[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                   GL_MIN,      GL_MAX};
    return value < std::size(kTable) ? kTable[value] : GL_FUNC_ADD;
}

// Unlisted modes clamp to the edge, like Clamp itself.
int32_t GlAddress(uint32_t value)
{
    switch (static_cast<AddressMode>(value)) {
    case AddressMode::Wrap:
        return GL_REPEAT;
    case AddressMode::Mirror:
    case AddressMode::MirrorOnce:
        return GL_MIRRORED_REPEAT;
    case AddressMode::Border:
        return GL_CLAMP_TO_BORDER;
    case AddressMode::Clamp:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

// Unpacks alpha from the top byte and returns red, green, blue, alpha: 0x80FF0000 becomes (1, 0,
// 0, 0.502).
std::array<float, 4> Argb(uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
}

// a x b, rows times columns: the transform a, then b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// The point is a row vector with an implied w of 1, so the matrix's last row adds the translation.
// There is no divide by w, which suits view matrices but not projections.
Vector3 TransformPoint(const Matrix4& m, Vector3 p)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Leaves out the last row, since a direction has no place to move. The length is not restored; the
// lighting code normalises the direction itself.
Vector3 TransformDirection(const Matrix4& m, Vector3 p)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0], p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}

// The programmable stages' samplers and fixed-function stages' textures sit on the unit of their stage.
void SetSamplerUnits(GlProgram& program)
{
    // The program must be in use, because the host writes uniforms to the current one. The values
    // stay with the program, so doing this once after linking is enough. Names the program does
    // not use are skipped.
    for (uint32_t i = 0; i < kProgramSamplers; ++i) {
        int32_t location = program.Location("s" + std::to_string(i));
        if (location >= 0)
            glUniform1i(location, static_cast<int32_t>(i));
    }
}

// Writes to the program in use, so the one passed in has to be current.
void Uniform4(GlProgram& program, const char* name, const float* values)
{
    glUniform4fv(program.Location(name), 1, values);
}

void UniformColour(GlProgram& program, const char* name, const ColorValue& c)
{
    float v[4] = {c.r, c.g, c.b, c.a};
    Uniform4(program, name, v);
}

}  // namespace

// The attributes tell the host how to read a vertex, and inputs tells the program generator which
// fields exist. BuildLayout fills only the vertex-format part of inputs; SelectProgram adds the
// state to its own copy.
struct OpenGlDevice::DrawLayout {
    std::vector<GlAttribute> attributes;
    FixedVertexKey inputs;
};

// Describes the vertex from the declaration if one is set and from the FVF code otherwise. Both
// paths append attributes and mark the matching flags in the key, and the two must stay in step: a
// flag without its attribute would make the program read the constant default.
bool OpenGlDevice::BuildLayout(uint32_t stride, DrawLayout& layout) const
{
    (void)stride;
    FixedVertexKey& in = layout.inputs;
    auto add = [&layout](uint32_t location, int32_t size, uint32_t type, bool normalized, uint32_t offset) {
        layout.attributes.push_back({location, size, type, normalized, false, offset});
    };
    if (declaration_ != nullptr) {
        for (const VertexElement& e : declaration_->Elements()) {
            // Only stream 0 is drawn from, so elements of other streams are left out and their
            // inputs take the defaults set in BindAttributes.
            if (e.stream != 0 || e.type == DeclType::Unused)
                continue;
            // kAttrCount is no real location; it marks a usage that has no input, and such
            // elements are skipped below.
            uint32_t location = kAttrCount;
            switch (e.usage) {
            case DeclUsage::PositionT:
                // A screen position switches off the world, view and projection transforms and
                // lighting in the generated program.
                in.pretransformed = 1;
                location = kAttrPosition;
                break;
            case DeclUsage::Position:
                location = kAttrPosition;
                break;
            case DeclUsage::BlendWeight:
                location = kAttrBlendWeight;
                break;
            case DeclUsage::BlendIndices:
                location = kAttrBlendIndices;
                break;
            case DeclUsage::Normal:
                in.hasNormal = 1;
                location = kAttrNormal;
                break;
            case DeclUsage::Color:
                // Index 0 is the diffuse colour; any other index lands on the specular one.
                location = e.usageIndex == 0 ? kAttrColor0 : kAttrColor1;
                (e.usageIndex == 0 ? in.hasDiffuse : in.hasSpecular) = 1;
                break;
            case DeclUsage::TexCoord:
                if (e.usageIndex < kTexCoordSets)
                    location = kAttrTexCoord0 + e.usageIndex;
                break;
            case DeclUsage::PointSize:
                location = kAttrPointSize;
                break;
            default:
                break;
            }
            // The shader headers declare no input for point size. Skipping the element moves
            // nothing else, because each element carries its own offset.
            if (location == kAttrCount || location == kAttrPointSize)
                continue;
            // The defaults describe four floats; the cases below change only what differs, so the
            // four-component byte and short types leave size alone.
            int32_t size = 4;
            uint32_t type = GL_FLOAT;
            bool normalized = false;
            switch (e.type) {
            case DeclType::Float1:
            case DeclType::Float2:
            case DeclType::Float3:
            case DeclType::Float4:
                // Relies on the four float types being numbered from 0 in order: Float3 is 2 and
                // gives 3 components.
                size = static_cast<int32_t>(e.type) + 1;
                break;
            case DeclType::Color:
                // A 32-bit ARGB colour lies in memory as blue, green, red, alpha. GL_BGRA as the
                // size makes the host reorder it, and the host accepts that only with a normalised
                // type.
                size = GL_BGRA;
                type = GL_UNSIGNED_BYTE;
                normalized = true;
                break;
            case DeclType::Ubyte4:
            case DeclType::Ubyte4N:
                type = GL_UNSIGNED_BYTE;
                // Plain Ubyte4 keeps whole numbers, as blend indices need, while the N form maps
                // 0..255 to 0..1.
                normalized = e.type == DeclType::Ubyte4N;
                break;
            case DeclType::Short2:
            case DeclType::Short2N:
                size = 2;
                type = GL_SHORT;
                normalized = e.type == DeclType::Short2N;
                break;
            case DeclType::Short4:
            case DeclType::Short4N:
                type = GL_SHORT;
                normalized = e.type == DeclType::Short4N;
                break;
            case DeclType::Unused:
                continue;
            }
            // The key needs a component count, and GL_BGRA is an enum value and not a count, so a
            // colour used as coordinates is recorded as 4.
            if (location >= kAttrTexCoord0 && location < kAttrTexCoord0 + kTexCoordSets)
                in.texCoordSize[location - kAttrTexCoord0] = static_cast<uint8_t>(size == GL_BGRA ? 4 : size);
            add(location, size, type, normalized, e.offset);
        }
        return true;
    }

    // An FVF vertex has a fixed field order, so offsets are found by adding up the sizes of the
    // fields present. Position, normal, diffuse and one two-float set lie at 0, 12, 24 and 28, and
    // the vertex is 36 bytes long. A field without an input must still advance the offset.
    uint32_t offset = 0;
    uint32_t position = fvf_ & fvf::kPositionMask;
    if (position == fvf::kXyzRhw || position == fvf::kXyzW) {
        // Both forms are four floats, but only the one with the reciprocal w is already in screen
        // space.
        in.pretransformed = position == fvf::kXyzRhw;
        add(kAttrPosition, 4, GL_FLOAT, false, offset);
        offset += 16;
    } else if (position == fvf::kXyz || (position >= fvf::kXyzB1 && position <= fvf::kXyzB5)) {
        add(kAttrPosition, 3, GL_FLOAT, false, offset);
        offset += 12;
        if (position != fvf::kXyz) {
            uint32_t betas = (position - fvf::kXyz) / 2;
            bool lastIndices = (fvf_ & fvf::kLastBetaUbyte4) != 0;
            uint32_t weights = lastIndices ? betas - 1 : betas;
            if (weights > 0)
                add(kAttrBlendWeight, static_cast<int32_t>(weights), GL_FLOAT, false, offset);
            if (lastIndices)
                add(kAttrBlendIndices, 4, GL_UNSIGNED_BYTE, false, offset + weights * 4);
            offset += betas * 4;
        }
    } else {
        // Without a known position there is nothing to draw, and PrepareDraw turns this into an
        // error.
        return false;
    }
    if (fvf_ & fvf::kNormal) {
        in.hasNormal = 1;
        add(kAttrNormal, 3, GL_FLOAT, false, offset);
        offset += 12;
    }
    // Point size has no shader input, but its four bytes are stepped over so that the colours
    // after it are read from the right place.
    if (fvf_ & fvf::kPointSize)
        offset += 4;
    if (fvf_ & fvf::kDiffuse) {
        in.hasDiffuse = 1;
        add(kAttrColor0, GL_BGRA, GL_UNSIGNED_BYTE, true, offset);
        offset += 4;
    }
    if (fvf_ & fvf::kSpecular) {
        in.hasSpecular = 1;
        add(kAttrColor1, GL_BGRA, GL_UNSIGNED_BYTE, true, offset);
        offset += 4;
    }
    // Limits the count to the coordinate inputs that the shaders declare.
    uint32_t sets = std::min((fvf_ & fvf::kTexCountMask) >> fvf::kTexCountShift, kTexCoordSets);
    for (uint32_t set = 0; set < sets; ++set) {
        // Each set has a two-bit size code: 0 means two floats, 1 three, 2 four and 3 a single
        // one. Code 0 is the common case, so an FVF that sets no size bits gets two-float
        // coordinates.
        constexpr uint8_t kSizes[] = {2, 3, 4, 1};
        uint8_t size = kSizes[(fvf_ >> (fvf::kTexSizeShift + 2 * set)) & 3];
        in.texCoordSize[set] = size;
        add(kAttrTexCoord0 + set, size, GL_FLOAT, false, offset);
        offset += size * 4u;
    }
    return true;
}

// Gathers the state that shapes the generated pixel program. Fields that cannot matter are left at
// zero, so that states differing only there share one program.
FixedPixelKey OpenGlDevice::PixelKey() const
{
    FixedPixelKey key;
    for (uint32_t stage = 0; stage < kMaxBlendStages; ++stage) {
        const auto& s = stageStates_[stage];
        FixedStageKey& k = key.stages[stage];
        k.colorOp = static_cast<uint8_t>(s[St(StageState::ColorOp)]);
        // Later stages cannot run, so their leftover settings stay out of the key. The loop leaves
        // their texture kind at 0 as well, and no samplers are declared for them.
        if (k.colorOp == static_cast<uint8_t>(TextureOp::Disable))
            break;
        k.colorArg0 = static_cast<uint8_t>(s[St(StageState::ColorArg0)]);
        k.colorArg1 = static_cast<uint8_t>(s[St(StageState::ColorArg1)]);
        k.colorArg2 = static_cast<uint8_t>(s[St(StageState::ColorArg2)]);
        k.alphaOp = static_cast<uint8_t>(s[St(StageState::AlphaOp)]);
        k.alphaArg0 = static_cast<uint8_t>(s[St(StageState::AlphaArg0)]);
        k.alphaArg1 = static_cast<uint8_t>(s[St(StageState::AlphaArg1)]);
        k.alphaArg2 = static_cast<uint8_t>(s[St(StageState::AlphaArg2)]);
        // Any destination other than Temp writes to the running colour.
        k.resultTemp = s[St(StageState::ResultArg)] == static_cast<uint32_t>(TextureArg::Temp) ? 1 : 0;
        if (textures_[stage] != nullptr)
            k.textureKind = textures_[stage]->Kind() == TextureKind::Cube ? 2 : 1;
        uint32_t flags = s[St(StageState::TextureTransformFlags)];
        // A count of 3 with the projected flag is stored as 3, and the generated code then divides
        // by component 2. With a count of zero there is no component to name, so the division is
        // left out.
        if ((flags & kTextureTransformProjected) && (flags & kTextureTransformCountMask) != 0)
            k.projectedBy = static_cast<uint8_t>(flags & kTextureTransformCountMask);
    }
    key.specularAdd = renderStates_[Rs(RenderState::SpecularEnable)] != 0 ? 1 : 0;
    if (renderStates_[Rs(RenderState::FogEnable)] != 0) {
        uint32_t table = renderStates_[Rs(RenderState::FogTableMode)];
        // Table fog is worked out per pixel and takes precedence over the factor that the vertex
        // program passes on.
        key.fog = table != static_cast<uint32_t>(FogMode::None) ? 2 : 1;
        key.fogTableMode = static_cast<uint8_t>(table);
    }
    // The function is recorded only while the test is on; 0 in the key means that no test is
    // generated.
    if (renderStates_[Rs(RenderState::AlphaTestEnable)] != 0)
        key.alphaFunc = static_cast<uint8_t>(renderStates_[Rs(RenderState::AlphaFunc)]);
    return key;
}

// Builds a cache key from both halves and links a program only when the key is new. Each half is
// either a serial or the bytes of a fixed-function key, so any pairing of game shaders and
// generated ones has its own entry. State that alters the generated text must reach the key, or a
// draw would get a program made for other state.
GlProgram* OpenGlDevice::SelectProgram(const DrawLayout& layout)
{
    std::string key;
    // A copy, because the layout stays as BuildLayout made it and the state is added only here.
    FixedVertexKey vertexKey = layout.inputs;
    if (vertexShader_ != nullptr) {
        key = "v#" + std::to_string(vertexShader_->Serial()) + "#";
    } else {
        // Screen-space vertices are never lit, even with the lighting state on, because they have
        // no eye-space position.
        vertexKey.lighting = renderStates_[Rs(RenderState::Lighting)] != 0 && !vertexKey.pretransformed ? 1 : 0;
        if (vertexKey.lighting) {
            // Enabled lights are packed without gaps: with lights 0 and 3 on, their types go to
            // entries 0 and 1. SetFixedUniforms walks the lights in the same order, and the two
            // must match, or a program would treat one light's data as another's type.
            for (uint32_t i = 0; i < kMaxLights; ++i)
                if (lightOn_[i])
                    vertexKey.lightType[vertexKey.lightCount++] = static_cast<uint8_t>(lights_[i].type);
            vertexKey.specular = renderStates_[Rs(RenderState::SpecularEnable)] != 0 ? 1 : 0;
            vertexKey.localViewer = renderStates_[Rs(RenderState::LocalViewer)] != 0 ? 1 : 0;
            vertexKey.normalizeNormals = renderStates_[Rs(RenderState::NormalizeNormals)] != 0 ? 1 : 0;
            vertexKey.colorVertex = renderStates_[Rs(RenderState::ColorVertex)] != 0 ? 1 : 0;
            vertexKey.diffuseSource = static_cast<uint8_t>(renderStates_[Rs(RenderState::DiffuseMaterialSource)]);
            vertexKey.specularSource = static_cast<uint8_t>(renderStates_[Rs(RenderState::SpecularMaterialSource)]);
            vertexKey.ambientSource = static_cast<uint8_t>(renderStates_[Rs(RenderState::AmbientMaterialSource)]);
            vertexKey.emissiveSource = static_cast<uint8_t>(renderStates_[Rs(RenderState::EmissiveMaterialSource)]);
        }
        // The modes are copied only while fog is on, so that changing them with fog off makes no
        // new program.
        vertexKey.fogEnable = renderStates_[Rs(RenderState::FogEnable)] != 0 ? 1 : 0;
        if (vertexKey.fogEnable) {
            vertexKey.fogTableMode = static_cast<uint8_t>(renderStates_[Rs(RenderState::FogTableMode)]);
            vertexKey.fogVertexMode = static_cast<uint8_t>(renderStates_[Rs(RenderState::FogVertexMode)]);
            vertexKey.rangeFog = renderStates_[Rs(RenderState::RangeFogEnable)] != 0 ? 1 : 0;
        }
        for (uint32_t stage = 0; stage < kMaxBlendStages; ++stage) {
            uint32_t index = stageStates_[stage][St(StageState::TexCoordIndex)];
            vertexKey.texCoordSet[stage] = static_cast<uint8_t>(index & kTexCoordIndexMask);
            // The source sits in the upper half of the state word; shifting it down fits it into
            // the key's byte, and AppendTexCoords shifts it back.
            vertexKey.texCoordSource[stage] = static_cast<uint8_t>((index & kTexCoordSourceMask) >> 16);
            vertexKey.transformCount[stage] = static_cast<uint8_t>(
                stageStates_[stage][St(StageState::TextureTransformFlags)] & kTextureTransformCountMask);
        }
        // The struct holds only bytes and so has no padding with stray contents. The length is
        // passed because the bytes include zeros, which would end a plain C string early.
        key.assign(reinterpret_cast<const char*>(&vertexKey), sizeof vertexKey);
    }
    key += "|";
    FixedPixelKey pixelKey;
    if (pixelShader_ != nullptr) {
        key += "p#" + std::to_string(pixelShader_->Serial()) + "#";
    } else {
        pixelKey = PixelKey();
        key.append(reinterpret_cast<const char*>(&pixelKey), sizeof pixelKey);
    }
    auto found = programs_.find(key);
    if (found != programs_.end())
        return &found->second;
    // A half with a game shader needs no text, so an empty string is passed and Link uses the
    // shader object.
    return Link(key, vertexShader_ ? std::string() : FixedVertexSource(vertexKey),
                pixelShader_ ? std::string() : FixedPixelSource(pixelKey));
}

// Links the two halves and stores the result under the key. Shader objects compiled here are
// released here, while those of the game's shaders belong to their own classes and are left alone.
// On failure nothing is stored, so the next draw in the same state tries again.
GlProgram* OpenGlDevice::Link(const std::string& key, const std::string& vertex, const std::string& pixel)
{
    uint32_t vs = vertexShader_ ? vertexShader_->Id() : Compile(GL_VERTEX_SHADER, vertex, lastError_);
    uint32_t ps = pixelShader_ ? pixelShader_->Id() : Compile(GL_FRAGMENT_SHADER, pixel, lastError_);
    // One half may have compiled while the other failed, so whichever object was made here is
    // deleted before leaving.
    if (vs == 0 || ps == 0) {
        if (!vertexShader_ && vs != 0)
            glDeleteShader(vs);
        if (!pixelShader_ && ps != 0)
            glDeleteShader(ps);
        return nullptr;
    }
    uint32_t program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    // Deleting after the link is fine: the host keeps an attached shader until its program is
    // gone, so this only gives up our hold on it.
    if (!vertexShader_)
        glDeleteShader(vs);
    if (!pixelShader_)
        glDeleteShader(ps);
    int32_t ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<int32_t>(log.size()), nullptr, log.data());
        lastError_ = log.data();
        glDeleteProgram(program);
        return nullptr;
    }
    // The entry is made only after a successful link, so a program found in the cache is one that
    // can be used.
    GlProgram& made = programs_[key];
    made.id = program;
    // Sampler units are uniforms, and those go to the program in use.
    glUseProgram(program);
    SetSamplerUnits(made);
    return &made;
}

// Feeds the uniforms that FixedVertexSource declares. PrepareDraw also calls it when only the
// pixel half is generated; names that the program does not use then have no location, and the
// writes have no effect. The program must already be in use.
void OpenGlDevice::SetFixedUniforms(GlProgram& program, const DrawLayout& layout)
{
    Matrix4 worldView = Multiply(world_[0], view_);
    // GL_FALSE although our vectors are rows: the host reads each stored row as a column, which is
    // the transpose that the shader's matrix-times-vector order needs.
    glUniformMatrix4fv(program.Location("uWorldView"), 1, GL_FALSE, &worldView.m[0][0]);
    glUniformMatrix4fv(program.Location("uProj"), 1, GL_FALSE, &projection_.m[0][0]);
    float screen[4] = {static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                       static_cast<float>(viewport_.width), static_cast<float>(viewport_.height)};
    // Lets the program turn screen pixels back into clip space for pretransformed vertices.
    Uniform4(program, "uScreen", screen);
    glUniform2f(program.Location("uDepth"), viewport_.minZ, viewport_.maxZ);
    // Render states are 32-bit words, and these three hold the bits of a float, so they are
    // reinterpreted and not converted. The order start, end, density is the one FogFactor reads.
    float fog[3] = {BitsFloat(renderStates_[Rs(RenderState::FogStart)]),
                    BitsFloat(renderStates_[Rs(RenderState::FogEnd)]),
                    BitsFloat(renderStates_[Rs(RenderState::FogDensity)])};
    glUniform3fv(program.Location("uFogParams"), 1, fog);
    glUniformMatrix4fv(program.Location("uTexMatrix"), kMaxBlendStages, GL_FALSE, &textureMatrices_[0].m[0][0]);
    // The same condition as in SelectProgram, negated: without lighting, the program declares no
    // light or material uniforms.
    if (renderStates_[Rs(RenderState::Lighting)] == 0 || layout.inputs.pretransformed)
        return;
    // Counts enabled lights only, giving each the index that it has in the key's lightType.
    uint32_t slot = 0;
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        if (!lightOn_[i])
            continue;
        const Light& light = lights_[i];
        std::string n = "[" + std::to_string(slot++) + "]";
        UniformColour(program, ("uLightDiffuse" + n).c_str(), light.diffuse);
        UniformColour(program, ("uLightSpecular" + n).c_str(), light.specular);
        UniformColour(program, ("uLightAmbient" + n).c_str(), light.ambient);
        // Lights are placed in the world, so only the view matrix applies; the world matrix moves
        // the vertices. Both then meet in eye space, where the generated program lights them.
        Vector3 p = TransformPoint(view_, light.position);
        Vector3 d = TransformDirection(view_, light.direction);
        // The spare fourth component carries the range, just as the one of the attenuation carries
        // the falloff.
        float position[4] = {p.x, p.y, p.z, light.range};
        float direction[4] = {d.x, d.y, d.z, 0.0f};
        float attenuation[4] = {light.attenuation0, light.attenuation1, light.attenuation2, light.falloff};
        Uniform4(program, ("uLightPosition" + n).c_str(), position);
        Uniform4(program, ("uLightDirection" + n).c_str(), direction);
        Uniform4(program, ("uLightAttenuation" + n).c_str(), attenuation);
        // The program compares cosines, which saves an arccosine per vertex. Theta and phi are
        // full cone angles, so each is halved: a phi of 90 degrees gives cos 45, about 0.707. A
        // wider cone has the smaller cosine.
        glUniform2f(program.Location("uLightCone" + n), std::cos(light.theta / 2), std::cos(light.phi / 2));
    }
    std::array<float, 4> ambient = Argb(renderStates_[Rs(RenderState::Ambient)]);
    Uniform4(program, "uGlobalAmbient", ambient.data());
    UniformColour(program, "uMatDiffuse", material_.diffuse);
    UniformColour(program, "uMatAmbient", material_.ambient);
    UniformColour(program, "uMatSpecular", material_.specular);
    UniformColour(program, "uMatEmissive", material_.emissive);
    glUniform1f(program.Location("uMatPower"), material_.power);
}

// Sets what depends on the shader pair: the constants for a game shader, or the blend uniforms for
// a generated pixel program. It writes to the program in use.
void OpenGlDevice::SetProgramUniforms(GlProgram& program)
{
    // Clip space is 2 units wide, so half a pixel is 1 / width: for 640 pixels, half of 2 / 640.
    // EmitPosition adds it.
    glUniform2f(program.Location("uHalfPixel"), 1.0f / static_cast<float>(viewport_.width),
                1.0f / static_cast<float>(viewport_.height));
    // All registers are sent on each draw, since the same values have to reach whichever program
    // is now in use.
    if (vertexShader_ != nullptr)
        glUniform4fv(program.Location("vc"), kVertexConstantRegisters, vertexConstants_.data());
    if (pixelShader_ != nullptr) {
        glUniform4fv(program.Location("pc"), kPixelConstantRegisters, pixelConstants_.data());
    } else {
        std::array<float, 4> factor = Argb(renderStates_[Rs(RenderState::TextureFactor)]);
        std::array<float, 4> fogColour = Argb(renderStates_[Rs(RenderState::FogColor)]);
        Uniform4(program, "uFactor", factor.data());
        Uniform4(program, "uFogColor", fogColour.data());
        // The reference stays on the 0..255 scale, because the generated test first turns the
        // pixel's alpha into a byte: 0.5 becomes 128.
        glUniform1f(program.Location("uAlphaRef"), static_cast<float>(renderStates_[Rs(RenderState::AlphaRef)] & 0xFF));
        if (vertexShader_ != nullptr) {
            float fog[3] = {BitsFloat(renderStates_[Rs(RenderState::FogStart)]),
                            BitsFloat(renderStates_[Rs(RenderState::FogEnd)]),
                            BitsFloat(renderStates_[Rs(RenderState::FogDensity)])};
            glUniform3fv(program.Location("uFogParams"), 1, fog);
        }
    }
}

// Sends the render states to the host on each draw without comparing them with the last ones, so
// changes made elsewhere in the context to these settings do not linger. It takes the targets as
// already bound.
void OpenGlDevice::ApplyRasterState()
{
    const auto& rs = renderStates_;
    // Turning off the host's depth test also stops depth writes, whatever the mask says.
    bool depth = depthTarget_ != nullptr && rs[Rs(RenderState::ZEnable)] != 0;
    depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(rs[Rs(RenderState::ZFunc)]));
    glDepthMask(rs[Rs(RenderState::ZWriteEnable)] != 0 ? GL_TRUE : GL_FALSE);
    glDepthRange(viewport_.minZ, viewport_.maxZ);
    // No conversion of y: the picture is stored with its top row first, so distances from the top
    // are already what the host counts from row 0. The scissor rectangle relies on the same.
    glViewport(static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
               static_cast<int32_t>(viewport_.width), static_cast<int32_t>(viewport_.height));
    if (rs[Rs(RenderState::ScissorTestEnable)] != 0) {
        glEnable(GL_SCISSOR_TEST);
        // The host rejects a negative size, so a rectangle with its edges crossed, such as left 50
        // and right 40, becomes empty and nothing passes.
        glScissor(scissor_.left, scissor_.top, std::max(scissor_.right - scissor_.left, 0),
                  std::max(scissor_.bottom - scissor_.top, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Rows are stored from the top, which turns the screen's clockwise into the host's counter-clockwise.
    glFrontFace(GL_CCW);
    // The state names the winding to drop. Clockwise triangles on the screen are front faces here,
    // so dropping counter-clockwise ones means culling the back.
    switch (static_cast<Cull>(rs[Rs(RenderState::CullMode)])) {
    case Cull::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case Cull::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case Cull::None:
        glDisable(GL_CULL_FACE);
        break;
    }
    if (rs[Rs(RenderState::AlphaBlendEnable)] != 0) {
        glEnable(GL_BLEND);
        uint32_t source = rs[Rs(RenderState::SrcBlend)];
        uint32_t dest = rs[Rs(RenderState::DestBlend)];
        // Either paired mode in the source state fixes both factors, and the destination state is
        // ignored.
        if (source == static_cast<uint32_t>(Blend::BothSrcAlpha)) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else if (source == static_cast<uint32_t>(Blend::BothInvSrcAlpha)) {
            glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        } else {
            glBlendFunc(GlBlend(source), GlBlend(dest));
        }
        glBlendEquation(GlBlendEquation(rs[Rs(RenderState::BlendOp)]));
    } else {
        glDisable(GL_BLEND);
    }
    // One bit per channel, from red in the lowest to alpha in the fourth: a mask of 7 writes
    // colour and keeps alpha.
    uint32_t mask = rs[Rs(RenderState::ColorWriteEnable)];
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    // Stencil values live in the depth buffer's surface, so without one the test has nothing to
    // work on.
    if (rs[Rs(RenderState::StencilEnable)] != 0 && depthTarget_ != nullptr) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GlCompare(rs[Rs(RenderState::StencilFunc)]),
                      static_cast<int32_t>(rs[Rs(RenderState::StencilRef)]), rs[Rs(RenderState::StencilMask)]);
        glStencilOp(GlStencilOp(rs[Rs(RenderState::StencilFail)]), GlStencilOp(rs[Rs(RenderState::StencilZFail)]),
                    GlStencilOp(rs[Rs(RenderState::StencilPass)]));
        glStencilMask(rs[Rs(RenderState::StencilWriteMask)]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    switch (static_cast<FillMode>(rs[Rs(RenderState::FillMode)])) {
    case FillMode::Point:
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        break;
    case FillMode::Wireframe:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case FillMode::Solid:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    }
    // Depth bias is in depth units; the host counts steps of a 24-bit buffer.
    constexpr float kDepthSteps = 16777215.0f;
    // Used directly as an index into the render states, alongside those reached through Rs.
    constexpr uint32_t kSlopeScaleDepthBias = 175;
    float bias = BitsFloat(rs[Rs(RenderState::DepthBias)]);
    float slope = BitsFloat(rs[kSlopeScaleDepthBias]);
    if (bias != 0.0f || slope != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The slope factor passes through as it is, while the constant part is rescaled: a bias of
        // 0.0001 becomes about 1678 steps.
        glPolygonOffset(slope, bias * kDepthSteps);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Binds each unit's texture and copies its sampler states into the unit's sampler object, which
// overrides the filtering and wrapping stored in the texture itself. It leaves the last unit
// active, so code that binds textures afterwards has to choose its own unit.
void OpenGlDevice::ApplyTextures(const FixedPixelKey*)
{
    for (uint32_t unit = 0; unit < kProgramSamplers; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        BaseTexture* texture = textures_[unit];
        // Both targets are cleared, since the unit may have held either kind. The sampler object
        // keeps its old settings, which do no harm with nothing bound.
        if (texture == nullptr) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
            continue;
        }
        // The cast must follow Kind(), because the two classes reach their common texture body
        // separately.
        GlTexture* body = texture->Kind() == TextureKind::Cube ? static_cast<GlCubeTexture*>(texture)->Body()
                                                               : static_cast<GlPlainTexture*>(texture)->Body();
        glBindTexture(body->Target(), body->Id());
        const auto& s = samplerStates_[unit];
        uint32_t sampler = samplers_[unit];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(s[Ss(SamplerState::AddressU)]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(s[Ss(SamplerState::AddressV)]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GlAddress(s[Ss(SamplerState::AddressW)]));
        // Any filter from Linear upwards counts as linear, so the stronger modes are drawn with
        // linear filtering.
        bool magLinear = s[Ss(SamplerState::MagFilter)] >= static_cast<uint32_t>(Filter::Linear);
        bool minLinear = s[Ss(SamplerState::MinFilter)] >= static_cast<uint32_t>(Filter::Linear);
        uint32_t mip = s[Ss(SamplerState::MipFilter)];
        int32_t minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        // Mip filtering is chosen only when there are levels to choose from: the host treats a
        // texture with missing levels as incomplete under a mipmap filter. A mip filter below
        // Point keeps the plain one, which reads the base level alone.
        if (body->Levels() > 1 && mip == static_cast<uint32_t>(Filter::Point))
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (body->Levels() > 1 && mip >= static_cast<uint32_t>(Filter::Linear))
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, BitsFloat(s[Ss(SamplerState::MipLodBias)]));
        // The state gives the most detailed level allowed, which is the host's lowest level of
        // detail: 2 keeps levels 0 and 1 from being used.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[Ss(SamplerState::MaxMipLevel)]));
        std::array<float, 4> border = Argb(s[Ss(SamplerState::BorderColor)]);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.data());
        glBindSampler(unit, sampler);
    }
}

// The host ties each pointer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// the right buffer has to be bound beforehand. Inputs missing from the layout get a constant
// value.
void OpenGlDevice::BindAttributes(const DrawLayout& layout, uintptr_t base, uint32_t stride)
{
    std::array<bool, kAttrCount> used{};
    for (const GlAttribute& a : layout.attributes) {
        used[a.location] = true;
        glEnableVertexAttribArray(a.location);
        // With a buffer bound, the pointer argument is a byte offset into it: base plus the
        // field's place in the vertex.
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<int32_t>(stride), reinterpret_cast<const void*>(base + a.offset));
    }
    for (uint32_t location = 0; location < kAttrCount; ++location) {
        if (used[location])
            continue;
        // The vertex array remembers inputs enabled by earlier draws. One left on would read from
        // an old buffer, so each unused input is switched off.
        glDisableVertexAttribArray(location);
        // What a vertex without the field has: white diffuse, no specular, coordinates at the origin.
        if (location == kAttrColor0)
            glVertexAttrib4f(location, 1.0f, 1.0f, 1.0f, 1.0f);
        else if (location == kAttrColor1 || location == kAttrNormal || location == kAttrBlendWeight)
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
        else
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Takes a draw from state to a host ready to run it, and changes nothing if the device is lost.
// The order matters: the layout picks the program, the program must be in use before uniforms are
// written, and both the vertex array and the buffer must be bound before the attributes are
// described. Callers stop on any result but Ok.
Result OpenGlDevice::PrepareDraw(uint32_t stride, uintptr_t vertexBase, uint32_t bufferId)
{
    if (lost_)
        return Result::DeviceLost;
    if (!BindTargets()) {
        lastError_ = "the render target and depth buffer do not fit together";
        return Result::InvalidCall;
    }
    DrawLayout layout;
    if (!BuildLayout(stride, layout)) {
        lastError_ = "no vertex format is set";
        return Result::InvalidCall;
    }
    GlProgram* program = SelectProgram(layout);
    if (program == nullptr)
        return Result::Failed;
    // Other code in the context (a test, a benchmark's bare calls) may have left its own vertex array bound.
    glBindVertexArray(vao_);
    glUseProgram(program->id);
    // Either generated half needs some of these: the vertex half its matrices and lights, and the
    // pixel half the fog parameters.
    if (vertexShader_ == nullptr || pixelShader_ == nullptr)
        SetFixedUniforms(*program, layout);
    SetProgramUniforms(*program);
    ApplyRasterState();
    ApplyTextures(nullptr);
    // The buffer is passed in because draws from caller memory use the device's own stream buffer
    // and not the stream that was set.
    glBindBuffer(GL_ARRAY_BUFFER, bufferId);
    BindAttributes(layout, vertexBase, stride);
    return Result::Ok;
}

// Draws from the stream that was set. A count of zero is an invalid call here, not an empty draw.
Result OpenGlDevice::DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t count)
{
    const PrimitiveRow* row = FindPrimitive(type);
    if (row == nullptr || stream_ == nullptr || count == 0)
        return Result::InvalidCall;
    uint32_t vertices = count * row->perPrimitive + row->extra;
    if (uint64_t{startVertex + vertices} * streamStride_ > stream_->Size())
        return Result::InvalidCall;
    Result prepared = PrepareDraw(streamStride_, 0, stream_->Id());
    if (prepared != Result::Ok)
        return prepared;
    // The first vertex is given here and not in the attribute offsets, so PrepareDraw gets a base
    // of 0.
    glDrawArrays(row->mode, static_cast<int32_t>(startVertex), static_cast<int32_t>(vertices));
    return Result::Ok;
}

Result OpenGlDevice::DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t, uint32_t startIndex,
                                          uint32_t count)
{
    const PrimitiveRow* row = FindPrimitive(type);
    if (row == nullptr || stream_ == nullptr || indices_ == nullptr || count == 0)
        return Result::InvalidCall;
    // Any format but Index32 is read as 16-bit indices.
    uint32_t indexSize = indices_->IndexFormat() == Format::Index32 ? 4 : 2;
    uint32_t indexCount = count * row->perPrimitive + row->extra;
    if (uint64_t{startIndex + indexCount} * indexSize > indices_->Size())
        return Result::InvalidCall;
    Result prepared = PrepareDraw(streamStride_, 0, stream_->Id());
    if (prepared != Result::Ok)
        return prepared;
    // The index binding is part of the vertex array's state, so it has to follow PrepareDraw,
    // which binds that array. Bound earlier, it could end up in another one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->Id());
    // The start is passed as a byte offset into the index buffer: index 6 of 16-bit indices is
    // byte 12. The host adds baseVertex to each index after reading it.
    glDrawElementsBaseVertex(row->mode, static_cast<int32_t>(indexCount),
                             indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t{startIndex} * indexSize), baseVertex);
    return Result::Ok;
}

// Draws vertices straight from the caller's memory, which must hold n * stride bytes. They are
// copied during the call, so the caller may reuse the memory at once.
Result OpenGlDevice::DrawPrimitiveUp(Primitive type, uint32_t count, const void* vertices, uint32_t stride)
{
    const PrimitiveRow* row = FindPrimitive(type);
    if (row == nullptr || vertices == nullptr || count == 0 || stride == 0)
        return Result::InvalidCall;
    uint32_t n = count * row->perPrimitive + row->extra;
    // The stream and index settings end with this call, even if the draw then fails; the caller
    // must set them again before drawing from buffers.
    SetStreamSource(nullptr, 0);
    SetIndices(nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Giving the buffer new storage each time lets the host finish earlier draws from the old
    // contents without making this one wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<intptr_t>(n) * stride, vertices, GL_STREAM_DRAW);
    Result prepared = PrepareDraw(stride, 0, streamVbo_);
    if (prepared != Result::Ok)
        return prepared;
    glDrawArrays(row->mode, 0, static_cast<int32_t>(n));
    return Result::Ok;
}

// As with DrawPrimitiveUp, but the caller states the vertex count, because it cannot be worked out
// from the number of primitives when vertices are shared: a quad of two listed triangles has 4
// vertices and 6 indices.
Result OpenGlDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount, uint32_t count, const void* indices,
                                            Format indexFormat, const void* vertices, uint32_t stride)
{
    const PrimitiveRow* row = FindPrimitive(type);
    if (row == nullptr || vertices == nullptr || indices == nullptr || count == 0 || stride == 0 || vertexCount == 0)
        return Result::InvalidCall;
    uint32_t indexSize = indexFormat == Format::Index32 ? 4 : 2;
    uint32_t indexCount = count * row->perPrimitive + row->extra;
    SetStreamSource(nullptr, 0);
    SetIndices(nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<intptr_t>(vertexCount) * stride, vertices, GL_STREAM_DRAW);
    Result prepared = PrepareDraw(stride, 0, streamVbo_);
    if (prepared != Result::Ok)
        return prepared;
    // Bound and filled only after PrepareDraw, since the binding is stored in the vertex array
    // made current there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<intptr_t>(indexCount) * indexSize, indices, GL_STREAM_DRAW);
    // The null pointer is offset 0 in the index buffer just filled, not the caller's memory.
    glDrawElements(row->mode, static_cast<int32_t>(indexCount), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   nullptr);
    return Result::Ok;
}

}  // namespace platform::gfx
