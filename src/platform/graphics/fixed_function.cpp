/*
 * Builds the GLSL text of the fixed-function vertex and pixel programs from compact state keys, so
 * choices that shape a program are settled while the text is written. Each source grows by
 * appending to one string: the shared header, the uniforms, then the body of main, in which later
 * lines use variables declared by earlier ones. The vertex side writes position, colours, texture
 * coordinates and fog; the pixel side runs the blend stages, then specular, fog and the alpha
 * test. The two sides meet in the varyings of the headers and in uniforms such as uFogParams,
 * whose names and types must agree.
 */
#include "platform/graphics/fixed_function.h"

#include <string>

namespace platform::gfx {
namespace {

// The locations repeat AttributeLocation by number, so inTexCoord3 at 8 is kAttrTexCoord0 + 3;
// change both together. The version directive has to come first, which is why the raw string opens
// directly with it. EmitPosition scales the half-pixel shift by w so that it survives the
// perspective divide. With w = 1, a depth of 0 becomes -1, 0.5 becomes 0 and 1 stays 1.
constexpr const char* kVertexHeader = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inBlendWeight;
layout(location = 2) in vec3 inNormal;
layout(location = 3) in vec4 inColor0;
layout(location = 4) in vec4 inColor1;
layout(location = 5) in vec4 inTexCoord0;
layout(location = 6) in vec4 inTexCoord1;
layout(location = 7) in vec4 inTexCoord2;
layout(location = 8) in vec4 inTexCoord3;
layout(location = 9) in vec4 inTexCoord4;
layout(location = 10) in vec4 inTexCoord5;
layout(location = 11) in vec4 inTexCoord6;
layout(location = 12) in vec4 inTexCoord7;
layout(location = 13) in vec4 inBlendIndices;
out vec4 vColor0;
out vec4 vColor1;
out vec4 vTex0;
out vec4 vTex1;
out vec4 vTex2;
out vec4 vTex3;
out vec4 vTex4;
out vec4 vTex5;
out vec4 vTex6;
out vec4 vTex7;
out float vFog;
out float vEyeDepth;
uniform vec4 vc[256];
uniform vec2 uHalfPixel;
// Clip space with depth from 0 to w and y up, sampled at whole pixels, into the host's convention: depth from -w
// to w, rows stored from the top, and pixel centres half a pixel on.
void EmitPosition(vec4 c)
{
    gl_Position = vec4(c.x + uHalfPixel.x * c.w, -c.y + uHalfPixel.y * c.w, 2.0 * c.z - c.w, c.w);
}
)";

// These inputs mirror the vertex header's outputs by name and type; one that is read without a
// matching output makes the link fail.
constexpr const char* kPixelHeader = R"(#version 330 core
in vec4 vColor0;
in vec4 vColor1;
in vec4 vTex0;
in vec4 vTex1;
in vec4 vTex2;
in vec4 vTex3;
in vec4 vTex4;
in vec4 vTex5;
in vec4 vTex6;
in vec4 vTex7;
in float vFog;
in float vEyeDepth;
out vec4 fragColor;
uniform vec4 pc[32];
)";

// Entries are indexed by a light's place among the enabled ones, not by the game's light number.
// Spare components carry scalars: the w of uLightPosition is the range, and the w of
// uLightAttenuation is the spot falloff exponent. uLightCone holds the cosines of half the inner
// and half the outer angle.
constexpr const char* kLightingUniforms = R"(
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightPosition[8];
uniform vec4 uLightDirection[8];
uniform vec4 uLightAttenuation[8];
uniform vec2 uLightCone[8];
uniform vec4 uGlobalAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
)";

std::string Str(uint32_t n)
{
    return std::to_string(n);
}

// The coordinate set as a vector with the missing entries of a transform's input: a 1 after the last, 0 beyond.
std::string PaddedTexCoord(uint32_t set, uint32_t size)
{
    // A two-component set becomes (u, v, 1, 0), so the third row of a texture matrix acts as the
    // translation; a three-component set uses the fourth row in the same way.
    std::string in = "inTexCoord" + Str(set);
    switch (size) {
    case 1:
        return "vec4(" + in + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + in + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + in + ".xyz, 1.0)";
    case 4:
        return in;
    // Size 0 means the vertex lacks the set, and a constant stands in without reading the
    // attribute.
    default:
        return "vec4(0.0, 0.0, 0.0, 1.0)";
    }
}

// Returns an expression, not a value: 1 leaves the colour alone and 0 is full fog. In uFogParams x
// is the start, y the end and z the density. Linear fog from 10 to 50 at distance 20 gives (50 -
// 20) / (50 - 10) = 0.75. The distance text is pasted in twice for Exp2, so it must be free of
// side effects.
std::string FogFactor(uint32_t mode, const std::string& distance)
{
    switch (static_cast<FogMode>(mode)) {
    case FogMode::Linear:
        return "clamp((uFogParams.y - " + distance + ") / (uFogParams.y - uFogParams.x), 0.0, 1.0)";
    case FogMode::Exp:
        return "clamp(exp(-uFogParams.z * " + distance + "), 0.0, 1.0)";
    case FogMode::Exp2:
        return "clamp(exp(-(uFogParams.z * " + distance + ") * (uFogParams.z * " + distance + ")), 0.0, 1.0)";
    case FogMode::None:
        break;
    }
    return "1.0";
}

// The colour a material source names, falling back to the material when the vertex lacks that colour.
std::string MaterialColour(const FixedVertexKey& key, uint8_t source, const char* material)
{
    // With colorVertex off the vertex colours are ignored even when the vertex has them, and the
    // material uniform is used.
    if (key.colorVertex && source == static_cast<uint8_t>(MaterialSource::Diffuse) && key.hasDiffuse)
        return "inColor0";
    if (key.colorVertex && source == static_cast<uint8_t>(MaterialSource::Specular) && key.hasSpecular)
        return "inColor1";
    return material;
}

// Appends lighting in eye space and sets both colour varyings. It reads the variable eye, so the
// caller must have declared that first, and it needs kLightingUniforms in the same source.
void AppendLighting(const FixedVertexKey& key, std::string& s)
{
    // The inverse transpose keeps normals perpendicular to their surface when the world matrix
    // scales its axes unequally. The result may still have any length, which is why normalising is
    // a separate choice in the key.
    s += "    vec3 n = transpose(inverse(mat3(uWorldView))) * inNormal;\n";
    s += key.normalizeNormals ? "    n = normalize(n);\n" : "";
    s += "    vec4 cd = " + MaterialColour(key, key.diffuseSource, "uMatDiffuse") + ";\n";
    s += "    vec4 ca = " + MaterialColour(key, key.ambientSource, "uMatAmbient") + ";\n";
    s += "    vec4 cs = " + MaterialColour(key, key.specularSource, "uMatSpecular") + ";\n";
    s += "    vec4 ce = " + MaterialColour(key, key.emissiveSource, "uMatEmissive") + ";\n";
    // Without a local viewer the eye counts as infinitely far away, so one direction serves every
    // vertex. Visible points have positive z in eye space, hence the minus sign.
    s += "    vec3 toEye = " + std::string(key.localViewer ? "normalize(-eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    s += "    vec3 ambient = uGlobalAmbient.rgb;\n    vec3 diffuse = vec3(0.0);\n    vec3 specular = vec3(0.0);\n";
    // The loop is unrolled into the text, one braced block per light. The braces let each block
    // declare l, f and the rest again under the same names.
    for (uint32_t i = 0; i < key.lightCount; ++i) {
        std::string n = "[" + Str(i) + "]";
        s += "    {\n        vec3 l;\n        float f = 1.0;\n";
        if (key.lightType[i] == static_cast<uint8_t>(LightType::Directional)) {
            s += "        l = normalize(-uLightDirection" + n + ".xyz);\n";
        } else {
            s += "        vec3 d = uLightPosition" + n + ".xyz - eye.xyz;\n        float dist = length(d);\n";
            s += "        l = d / max(dist, 1e-20);\n";
            s += "        vec4 at = uLightAttenuation" + n + ";\n";
            // Beyond its range a light gives nothing at all. Within it the factor is 1 / (a0 + a1
            // d + a2 d²): with 1, 0 and 0.25 at distance 2 it is 0.5. The tiny lower bound keeps
            // the division defined when all three terms are zero.
            s += "        f = dist > uLightPosition" + n +
                 ".w ? 0.0 : 1.0 / max(at.x + at.y * dist + at.z * dist * "
                 "dist, 1e-20);\n";
            if (key.lightType[i] == static_cast<uint8_t>(LightType::Spot)) {
                s += "        float rho = dot(normalize(-uLightDirection" + n + ".xyz), l);\n";
                s += "        vec2 cone = uLightCone" + n + ";\n";
                // Full strength inside the inner cone, none outside the outer one, and a power
                // curve between. With cosines 0.9 and 0.7, rho = 0.8 gives 0.5 raised to the
                // falloff.
                s += "        f *= rho > cone.x ? 1.0 : (rho <= cone.y ? 0.0 : pow(max((rho - cone.y) / max(cone.x - "
                     "cone.y, 1e-20), 0.0), at.w));\n";
            }
        }
        s += "        float nl = max(dot(n, l), 0.0);\n";
        s += "        ambient += f * uLightAmbient" + n + ".rgb;\n";
        s += "        diffuse += f * nl * uLightDiffuse" + n + ".rgb;\n";
        if (key.specular) {
            s += "        vec3 h = normalize(l + toEye);\n";
            s += "        float nh = max(dot(n, h), 0.0);\n";
            // A surface turned away from the light gets no highlight, even where the half vector
            // still faces the normal.
            s += "        specular += nl > 0.0 ? f * pow(nh, uMatPower) * uLightSpecular" + n + ".rgb : vec3(0.0);\n";
        }
        s += "    }\n";
    }
    // Lights change only the colour; the alpha comes straight from the diffuse source.
    s += "    vColor0 = vec4(clamp(ce.rgb + ca.rgb * ambient + cd.rgb * diffuse, 0.0, 1.0), cd.a);\n";
    s += "    vColor1 = vec4(clamp(cs.rgb * specular, 0.0, 1.0), " +
         std::string(key.hasSpecular ? "inColor1.a" : "0.0") + ");\n";
}

// Writes a coordinate for each blend stage, whether or not the pixel program samples there. The
// generated sources use eye, so the position code must come earlier in the text.
void AppendTexCoords(const FixedVertexKey& key, std::string& s)
{
    for (uint32_t stage = 0; stage < kMaxBlendStages; ++stage) {
        std::string tc;
        // The key stores the source shifted down by 16 to fit a byte; shifting it back restores
        // the enum's own value.
        switch (static_cast<TexCoordSource>(uint32_t{key.texCoordSource[stage]} << 16)) {
        case TexCoordSource::CameraSpaceNormal:
            tc = "vec4(normalize(transpose(inverse(mat3(uWorldView))) * inNormal), 1.0)";
            break;
        case TexCoordSource::CameraSpacePosition:
            tc = "vec4(eye.xyz, 1.0)";
            break;
        case TexCoordSource::CameraSpaceReflection:
            // These locals sit directly in main, without braces of their own, so the stage number
            // in the name keeps two reflecting stages from declaring the same variable.
            s += "    vec3 rn" + Str(stage) + " = normalize(transpose(inverse(mat3(uWorldView))) * inNormal);\n";
            s += "    vec3 re" + Str(stage) + " = " +
                 (key.localViewer ? "normalize(-eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
            tc = "vec4(2.0 * dot(re" + Str(stage) + ", rn" + Str(stage) + ") * rn" + Str(stage) + " - re" + Str(stage) +
                 ", 1.0)";
            break;
        case TexCoordSource::Vertex: {
            // The remainder keeps the index inside texCoordSize and the declared inputs: set 9
            // reads set 1.
            uint32_t set = key.texCoordSet[stage] % kTexCoordSets;
            tc = PaddedTexCoord(set, key.texCoordSize[set]);
            break;
        }
        }
        // The matrix applies to generated coordinates as well as to those from the vertex.
        if (key.transformCount[stage] != 0)
            tc = "(uTexMatrix[" + Str(stage) + "] * " + tc + ")";
        s += "    vTex" + Str(stage) + " = " + tc + ";\n";
    }
}

// The order of the cases decides who computes fog. Table fog is left to the pixel program, so the
// vertex only writes a neutral 1. Pretransformed vertices have no eye position to measure from, so
// they take the factor from specular alpha, as do vertices with no fog mode set.
void AppendFog(const FixedVertexKey& key, std::string& s)
{
    std::string specularAlpha = key.hasSpecular ? "inColor1.a" : "1.0";
    if (!key.fogEnable) {
        s += "    vFog = 1.0;\n";
    } else if (key.fogTableMode != static_cast<uint8_t>(FogMode::None)) {
        s += "    vFog = 1.0;\n";
    } else if (key.fogVertexMode != static_cast<uint8_t>(FogMode::None) && !key.pretransformed) {
        std::string distance = key.rangeFog ? "length(eye.xyz)" : "abs(eye.z)";
        s += "    vFog = " + FogFactor(key.fogVertexMode, distance) + ";\n";
    } else {
        s += "    vFog = " + specularAlpha + ";\n";
    }
}

// Stage arguments as GLSL expressions over the values of the pixel program.
std::string Argument(uint8_t arg, uint32_t stage, bool alpha)
{
    std::string v;
    switch (static_cast<TextureArg>(arg & kTextureArgSourceMask)) {
    case TextureArg::Diffuse:
        v = "vColor0";
        break;
    case TextureArg::Current:
        v = "current";
        break;
    case TextureArg::Texture:
        v = "tex" + Str(stage);
        break;
    case TextureArg::Factor:
        v = "uFactor";
        break;
    case TextureArg::Specular:
        v = "vColor1";
        break;
    case TextureArg::Temp:
        v = "temp";
        break;
    default:
        v = "vec4(1.0)";
        break;
    }
    // Alpha is replicated before the complement is taken, so both together give 1 - a in every
    // channel. Alpha stages always replicate, which lets one set of operation texts serve colour
    // and alpha.
    if (arg & kTextureArgAlphaReplicate || alpha)
        v = "vec4(" + v + ".a)";
    if (arg & kTextureArgComplement)
        v = "(vec4(1.0) - " + v + ")";
    return v;
}

// One operation on vec4 arguments a0, a1, a2; the caller keeps the channels it needs.
std::string Operation(uint8_t op, uint32_t stage)
{
    switch (static_cast<TextureOp>(op)) {
    case TextureOp::SelectArg1:
        return "a1";
    case TextureOp::SelectArg2:
        return "a2";
    case TextureOp::Modulate:
        return "a1 * a2";
    case TextureOp::Modulate2x:
        return "a1 * a2 * 2.0";
    case TextureOp::Modulate4x:
        return "a1 * a2 * 4.0";
    case TextureOp::Add:
        return "a1 + a2";
    case TextureOp::AddSigned:
        return "a1 + a2 - 0.5";
    case TextureOp::AddSigned2x:
        return "(a1 + a2 - 0.5) * 2.0";
    case TextureOp::Subtract:
        return "a1 - a2";
    case TextureOp::AddSmooth:
        return "a1 + a2 - a1 * a2";
    case TextureOp::BlendDiffuseAlpha:
        return "mix(a2, a1, vColor0.a)";
    case TextureOp::BlendTextureAlpha:
        return "mix(a2, a1, tex" + Str(stage) + ".a)";
    case TextureOp::BlendFactorAlpha:
        return "mix(a2, a1, uFactor.a)";
    case TextureOp::BlendTextureAlphaPremultiplied:
        return "a1 + a2 * (1.0 - tex" + Str(stage) + ".a)";
    case TextureOp::BlendCurrentAlpha:
        return "mix(a2, a1, current.a)";
    case TextureOp::ModulateAlphaAddColor:
        return "a1 + a1.a * a2";
    case TextureOp::ModulateColorAddAlpha:
        return "a1 * a2 + a1.a";
    case TextureOp::ModulateInvAlphaAddColor:
        return "(1.0 - a1.a) * a2 + a1";
    case TextureOp::ModulateInvColorAddAlpha:
        return "(vec4(1.0) - a1) * a2 + a1.a";
    // Vectors stored as 0 to 1 are recentred around zero. The factor 4 undoes the two halvings:
    // (1, 0.5, 0.5) with itself gives 4 * 0.25 = 1.
    case TextureOp::DotProduct3:
        return "vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5))";
    case TextureOp::MultiplyAdd:
        return "a0 + a1 * a2";
    case TextureOp::Lerp:
        return "mix(a2, a1, a0)";
    // A disabled or unlisted operation hands on the running colour unchanged.
    case TextureOp::Disable:
        break;
    }
    return "current";
}

// Appends one stage: the texture sample, then a block that works out colour and alpha and stores
// both at once. The sample is declared outside the block under a numbered name, which Argument and
// Operation refer to by the same stage number.
void AppendStage(const FixedStageKey& st, uint32_t stage, std::string& s)
{
    std::string i = Str(stage);
    if (st.textureKind == 1) {
        // projectedBy is one more than the component index, so 3 divides by component 2, which is
        // z.
        s += st.projectedBy != 0 ? "    vec4 tex" + i + " = texture(s" + i + ", vTex" + i + ".xy / vTex" + i + "[" +
                                       Str(st.projectedBy - 1u) + "]);\n"
                                 : "    vec4 tex" + i + " = texture(s" + i + ", vTex" + i + ".xy);\n";
    } else if (st.textureKind == 2) {
        s += "    vec4 tex" + i + " = texture(s" + i + ", vTex" + i + ".xyz);\n";
    } else {
        // An unbound stage still needs its tex variable, since an argument may name it; it reads
        // as opaque black.
        s += "    vec4 tex" + i + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
    s += "    {\n";
    s += "        vec4 a0 = " + Argument(st.colorArg0, stage, false) + ";\n";
    s += "        vec4 a1 = " + Argument(st.colorArg1, stage, false) + ";\n";
    s += "        vec4 a2 = " + Argument(st.colorArg2, stage, false) + ";\n";
    // Colour is finished before a0 to a2 are reused for alpha. The result goes to a local, so the
    // alpha half still sees the old current and temp.
    s += "        vec3 rgb = clamp((" + Operation(st.colorOp, stage) + ").rgb, 0.0, 1.0);\n";
    s += "        a0 = " + Argument(st.alphaArg0, stage, true) + ";\n";
    s += "        a1 = " + Argument(st.alphaArg1, stage, true) + ";\n";
    s += "        a2 = " + Argument(st.alphaArg2, stage, true) + ";\n";
    // A dot product fills every channel; an alpha stage that is off passes the alpha on.
    if (st.colorOp == static_cast<uint8_t>(TextureOp::DotProduct3))
        s += "        float alpha = rgb.r;\n";
    else if (st.alphaOp == static_cast<uint8_t>(TextureOp::Disable))
        s += "        float alpha = current.a;\n";
    else
        s += "        float alpha = clamp((" + Operation(st.alphaOp, stage) + ").a, 0.0, 1.0);\n";
    s += st.resultTemp ? "        temp = vec4(rgb, alpha);\n" : "        current = vec4(rgb, alpha);\n";
    s += "    }\n";
}

// Three kinds of result: null means nothing passes, an empty string means everything does, and
// other strings are the GLSL operator. The caller must test for null before looking at the first
// character.
const char* CompareOperator(uint8_t func)
{
    switch (static_cast<Compare>(func)) {
    case Compare::Never:
        return nullptr;
    case Compare::Less:
        return "<";
    case Compare::Equal:
        return "==";
    case Compare::LessEqual:
        return "<=";
    case Compare::Greater:
        return ">";
    case Compare::NotEqual:
        return "!=";
    case Compare::GreaterEqual:
        return ">=";
    case Compare::Always:
        break;
    }
    return "";
}

}  // namespace

std::string VertexHeader()
{
    return kVertexHeader;
}

std::string PixelHeader()
{
    return kPixelHeader;
}

// The key must be complete, because the text depends on nothing else. Equal keys give equal text,
// which is what lets the device reuse a linked program.
std::string FixedVertexSource(const FixedVertexKey& key)
{
    std::string s = kVertexHeader;
    // The matrix array has a literal size, while AppendTexCoords indexes it by stage up to
    // kMaxBlendStages; the two have to agree.
    s += "uniform mat4 uWorldView;\nuniform mat4 uProj;\nuniform vec4 uScreen;\nuniform vec2 uDepth;\n";
    s += "uniform vec3 uFogParams;\nuniform mat4 uTexMatrix[4];\n";
    // The same condition guards the AppendLighting call below. If the two drift apart, the body
    // would use undeclared uniforms.
    if (key.lighting && !key.pretransformed)
        s += kLightingUniforms;
    s += "void main()\n{\n";
    if (key.pretransformed) {
        // Screen pixels, relative to the target; depth is taken as it stands, outside the viewport's range.
        s += "    float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;\n";
        // Maps pixels to -1..1 without turning y over, since rows are stored from the top. On a
        // target 640 wide from 0, x = 319.5 becomes 2 * 320 / 640 - 1 = 0.
        s += "    vec2 ndc = 2.0 * (inPosition.xy + 0.5 - uScreen.xy) / uScreen.zw - 1.0;\n";
        s += "    float span = uDepth.y - uDepth.x;\n";
        // Undoes the host's depth range in advance so that the given depth comes out unchanged.
        // For a range of 0 to 0.5, z = 0.25 becomes 0, which the host maps back to 0.25.
        s += "    float z = span != 0.0 ? 2.0 * (inPosition.z - uDepth.x) / span - 1.0 : 0.0;\n";
        s += "    gl_Position = vec4(ndc * w, z * w, w);\n";
        // Only z carries meaning here: it makes w serve as the eye depth for per-pixel fog.
        s += "    vec4 eye = vec4(0.0, 0.0, w, 1.0);\n";
    } else {
        s += "    vec4 eye = uWorldView * vec4(inPosition.xyz, 1.0);\n";
        s += "    EmitPosition(uProj * eye);\n";
    }
    s += "    vEyeDepth = abs(eye.z);\n";
    if (key.lighting && !key.pretransformed) {
        AppendLighting(key, s);
    } else {
        s += key.hasDiffuse ? "    vColor0 = inColor0;\n" : "    vColor0 = vec4(1.0);\n";
        s += key.hasSpecular ? "    vColor1 = inColor1;\n" : "    vColor1 = vec4(0.0);\n";
    }
    AppendTexCoords(key, s);
    AppendFog(key, s);
    s += "}\n";
    return s;
}

// Samplers are declared only for stages with a texture, named s plus the stage number, the name by
// which the device assigns units.
std::string FixedPixelSource(const FixedPixelKey& key)
{
    std::string s = kPixelHeader;
    s += "uniform vec4 uFactor;\nuniform vec4 uFogColor;\nuniform vec3 uFogParams;\nuniform float uAlphaRef;\n";
    for (uint32_t stage = 0; stage < kMaxBlendStages; ++stage) {
        if (key.stages[stage].textureKind == 1)
            s += "uniform sampler2D s" + Str(stage) + ";\n";
        else if (key.stages[stage].textureKind == 2)
            s += "uniform samplerCube s" + Str(stage) + ";\n";
    }
    s += "void main()\n{\n    vec4 current = vColor0;\n    vec4 temp = vec4(0.0);\n";
    for (uint32_t stage = 0; stage < kMaxBlendStages; ++stage) {
        // The first stage that is off ends the chain, even if later ones are set. If stage 0 is
        // off, the diffuse colour passes through.
        if (key.stages[stage].colorOp == static_cast<uint8_t>(TextureOp::Disable) || key.stages[stage].colorOp == 0)
            break;
        AppendStage(key.stages[stage], stage, s);
    }
    // Specular comes before fog so that highlights fade with distance too.
    if (key.specularAdd)
        s += "    current.rgb = clamp(current.rgb + vColor1.rgb, 0.0, 1.0);\n";
    if (key.fog == 1)
        s += "    current.rgb = mix(uFogColor.rgb, current.rgb, clamp(vFog, 0.0, 1.0));\n";
    else if (key.fog == 2)
        s += "    current.rgb = mix(uFogColor.rgb, current.rgb, " + FogFactor(key.fogTableMode, "vEyeDepth") + ");\n";
    if (key.alphaFunc != 0) {
        const char* op = CompareOperator(key.alphaFunc);
        // The test compares alpha as the byte it would be stored as.
        if (op == nullptr)
            s += "    discard;\n";
        else if (*op != '\0')
            s += "    if (!(floor(current.a * 255.0 + 0.5) " + std::string(op) + " uAlphaRef)) discard;\n";
    }
    // The final result is always current; a value left in temp is dropped.
    s += "    fragColor = current;\n}\n";
    return s;
}

}  // namespace platform::gfx
