/*
 * Creates the window and the OpenGL 3.3 core context through SDL, and carries out the device's
 * calls for state, resources, targets and presenting. Open fills in the adapter's facts and makes
 * the shared host objects, then CreateBackBuffer and ResetStates give the first usable state, and
 * Reset repeats those last two with new parameters. Shader, stream, index and target setters hold
 * counted references, and Clear attaches the current targets through BindTargets. Pictures are
 * kept with their top row first, so Present turns them over when it copies to the window. Present,
 * ReadTarget and StretchRect take a colour buffer through ResolvedColour, which also changes the
 * framebuffer bindings and so has to run before they bind their own.
 */
#include "platform/graphics/gl_device.h"
#include "platform/graphics/shader_interface.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

// Core OpenGL has no query for the size of video memory, so Open reports this fixed figure: 262144
// KB, which is 256 MB.
constexpr uint32_t kArbitraryVideoMemoryKb = 256 * 1024;
// One past units 0 to kMaxSamplers - 1, so that binding a texture for an upload leaves the
// bindings on those units alone.
constexpr uint32_t kUploadUnit = kMaxSamplers;
// In the form epoxy_gl_version gives, ten times the major version plus the minor: 33 is 3.3.
constexpr uint32_t kLowestVersion = 33;

// Turns a state into its index in renderStates_.
uint32_t Rs(RenderState state)
{
    return static_cast<uint32_t>(state);
}

// Lists the modes of the first display. If the desktop query fails, desktop keeps what the caller
// passed in, and a width of 0 there also rules out the fallback below.
void CollectModes(std::vector<DisplayMode>& modes, DisplayMode& desktop)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        desktop = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                   static_cast<uint32_t>(mode.refresh_rate), Format::X8R8G8B8};
    // SDL gives a negative count on failure; the loop then does not run and the list stays empty
    // for the fallback.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        // A virtual display may list a mode of no size.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            continue;
        // Only two formats are reported: a 15 or 16 bit mode becomes R5G6B5, and a 24 or 32 bit
        // mode becomes X8R8G8B8.
        Format format = SDL_BITSPERPIXEL(mode.format) <= 16 ? Format::R5G6B5 : Format::X8R8G8B8;
        modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                         static_cast<uint32_t>(mode.refresh_rate), format});
    }
    // A display with no list of its own (a virtual one) offers its desktop mode in both depths.
    if (modes.empty() && desktop.width != 0) {
        modes.push_back(desktop);
        modes.push_back({desktop.width, desktop.height, desktop.refreshRate, Format::R5G6B5});
    }
    OfferCommonSizes(modes, desktop);
}

// A stable identifier of the host's graphics, from the names it gives, for the settings that follow an adapter.
std::array<uint8_t, 16> IdentifierOf(const std::string& text)
{
    std::array<uint8_t, 16> id{};
    // Two 64-bit sums run over the same text, one for each half of the identifier. They differ in
    // their starting value and in the 1 added at each step, so the halves do not simply repeat
    // each other.
    uint64_t a = 0xCBF29CE484222325ull;
    uint64_t b = 0x84222325CBF29CE4ull;
    // The bytes are taken as unsigned: a signed char of 0x80 or more would be sign-extended and
    // flip all the upper bits of the sum.
    for (unsigned char c : text) {
        a = (a ^ c) * 0x100000001B3ull;
        b = (b ^ c) * 0x100000001B3ull + 1;
    }
    std::memcpy(id.data(), &a, sizeof a);
    std::memcpy(id.data() + sizeof a, &b, sizeof b);
    return id;
}

}  // namespace

// Asks the host once for each name and remembers the answer. A name the program does not use gives
// -1, which is remembered too, and the glUniform calls ignore that location.
int32_t GlProgram::Location(const std::string& name)
{
    auto found = locations.find(name);
    if (found != locations.end())
        return found->second;
    int32_t location = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, location);
    return location;
}

// Returns null with error filled in when Open fails. The half-opened device is then destroyed
// here, so its destructor has to cope with a window or context that was never made.
std::unique_ptr<Device> CreateOpenGlDevice(const WindowDesc& window, const PresentParams& params, std::string& error)
{
    auto device = std::make_unique<OpenGlDevice>();
    if (!device->Open(window, params, error))
        return nullptr;
    return device;
}

OpenGlDevice::~OpenGlDevice()
{
    if (context_ != nullptr) {
        // The deletions below act on the current context, so this one must be current before
        // anything is released.
        SDL_GL_MakeCurrent(window_, context_);
        // The device's own references to what is bound go first, so that nothing is kept alive by them.
        ResetStates();
        for (auto& [key, program] : programs_)
            glDeleteProgram(program.id);
        // Has to come before the context goes, since the render buffers belong to it.
        DestroyBackBuffer();
        glDeleteFramebuffers(1, &drawFbo_);
        glDeleteFramebuffers(1, &readFbo_);
        glDeleteFramebuffers(1, &resolveFbo_);
        // Stays 0 if no multisampled picture was ever resolved, and the host ignores a deletion of
        // name 0.
        glDeleteRenderbuffers(1, &resolveBuffer_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &streamVbo_);
        glDeleteBuffers(1, &streamIbo_);
        glDeleteSamplers(static_cast<int32_t>(samplers_.size()), samplers_.data());
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    // Balances the SDL_InitSubSystem in Open. When Open fails before it has a window, it has
    // either started nothing or already shut the video system down itself, so a second quit here
    // would be one too many.
    if (window_ != nullptr || context_ != nullptr)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns false with error set on failure. Whatever was made after the window stays in the
// members, for the destructor to release.
bool OpenGlDevice::Open(const WindowDesc& window, const PresentParams& params, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("the video system could not start: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    uint32_t flags = SDL_WINDOW_OPENGL | (window.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (!params.windowed)
        flags |= SDL_WINDOW_FULLSCREEN;
    window_ =
        SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight), flags);
    if (window_ == nullptr) {
        error = std::string("no window could be made: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // The version can be asked for only with a current context, which a successful
    // SDL_GL_CreateContext provides; the null test comes first for that reason.
    if (context_ == nullptr || epoxy_gl_version() < static_cast<int>(kLowestVersion)) {
        // For a host version of 31 the message ends in "3.1": 31 / 10 is 3 and 31 % 10 is 1.
        error = context_ == nullptr
                    ? std::string("OpenGL 3.3 is not available: ") + SDL_GetError()
                    : "OpenGL 3.3 is not available: the host offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                          std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    SDL_GL_SetSwapInterval(static_cast<int>(params.presentInterval));

    adapter_.driver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    adapter_.description = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    // Built from vendor and renderer but not from the version string, so a driver update that
    // changes just the version keeps the same identifier.
    adapter_.identifier = IdentifierOf(vendor + "/" + adapter_.description);
    CollectModes(modes_, desktop_);

    int32_t maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    caps_.maxTextureWidth = static_cast<uint32_t>(maxSize);
    caps_.maxTextureHeight = static_cast<uint32_t>(maxSize);
    caps_.vertexShaderVersion = 0x300;
    caps_.pixelShaderVersion = 0x300;
    caps_.vertexShaderConstants = kVertexConstantRegisters;
    videoMemoryKb_ = kArbitraryVideoMemoryKb;
    int32_t maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = static_cast<uint32_t>(std::max(maxSamples, 0));
    // Must follow the GL_MAX_SAMPLES query, because the check compares against maxSamples_.
    if (!CheckMultisampleType(params.backBufferFormat, params.windowed, params.multisampleType)) {
        error = "the graphics cannot take " + std::to_string(params.multisampleType) + " samples per pixel";
        return false;
    }

    glGenFramebuffers(1, &drawFbo_);
    glGenFramebuffers(1, &readFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    // A core profile context cannot draw without a vertex array object, so one is made for the
    // device and kept bound; MakeCurrent binds it again.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glGenSamplers(static_cast<int32_t>(samplers_.size()), samplers_.data());
    // Four floats to a register: register 5 occupies floats 20 to 23.
    vertexConstants_.assign(kVertexConstantRegisters * 4, 0.0f);
    pixelConstants_.assign(kPixelConstantRegisters * 4, 0.0f);
    // CreateBackBuffer and ResetStates both read params_, so it is stored before they run.
    params_ = params;
    CreateBackBuffer();
    ResetStates();
    return true;
}

// A format is usable for textures exactly when GlTextureFormat has an entry for it.
bool OpenGlDevice::CheckTextureFormat(Format format) const
{
    return GlTextureFormat(format).has_value();
}

// The format and the window mode play no part in the answer. With a limit of 4, the values 0, 2, 3
// and 4 pass, while 1 and 5 do not.
bool OpenGlDevice::CheckMultisampleType(Format, bool, uint32_t samples) const
{
    // One sample is no multisampling at all, and the device's own numbering has no such type.
    return samples == 0 || (samples >= 2 && samples <= std::min(maxSamples_, kMostSamples));
}

// Gives the name of a single-sampled render buffer holding the buffer's colours: its own, or the
// shared resolve buffer after a copy. The shared one is overwritten by the next resolve, so use
// the result before calling again. A resolve leaves drawFbo_ bound for reading and drawing, so
// callers bind their own framebuffers afterwards.
uint32_t OpenGlDevice::ResolvedColour(const GlBufferSurface& buffer)
{
    if (!buffer.Multisampled())
        return buffer.Id();
    const SurfaceDesc desc = buffer.Desc();
    // The storage is kept between calls and made anew only when the size differs, so presenting at
    // a steady size allocates nothing.
    if (resolveBuffer_ == 0 || resolveWidth_ != desc.width || resolveHeight_ != desc.height) {
        if (resolveBuffer_ == 0)
            glGenRenderbuffers(1, &resolveBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<int32_t>(desc.width),
                              static_cast<int32_t>(desc.height));
        resolveWidth_ = desc.width;
        resolveHeight_ = desc.height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer_);
    // A blit is clipped by the scissor, and a rectangle left over from a draw or a clear would cut
    // the picture.
    glDisable(GL_SCISSOR_TEST);
    const auto width = static_cast<int32_t>(desc.width);
    const auto height = static_cast<int32_t>(desc.height);
    // The host averages the samples during this copy, which it allows only between rectangles of
    // the same size.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return resolveBuffer_;
}

// Makes the buffers from params_. The colour format is A8R8G8B8 whatever backBufferFormat asks
// for, and the depth buffer, if wanted, is D24S8.
void OpenGlDevice::CreateBackBuffer()
{
    const uint32_t samples = params_.multisampleType;
    backBuffer_ =
        new GlBufferSurface(*this, params_.backBufferWidth, params_.backBufferHeight, Format::A8R8G8B8, false, samples);
    // Takes the same sample count as the colour buffer, since a framebuffer with differing counts
    // is incomplete and cannot be drawn to.
    autoDepth_ = params_.autoDepthStencil ? new GlBufferSurface(*this, params_.backBufferWidth,
                                                                params_.backBufferHeight, Format::D24S8, false, samples)
                                          : nullptr;
    // The buffer now has two references from the device, one as its own and one as the bound
    // target. They are dropped separately, so binding another target does not destroy the back
    // buffer.
    colourTarget_ = backBuffer_;
    colourTarget_->AddRef();
    depthTarget_ = autoDepth_;
    if (depthTarget_ != nullptr)
        depthTarget_->AddRef();
}

// Lets go of the bound targets and then of the device's own buffers. The bound target may be a
// surface of the game, which loses just this one reference. Each pointer is cleared, so a second
// call does nothing.
void OpenGlDevice::DestroyBackBuffer()
{
    for (Surface** held : {&colourTarget_, &depthTarget_}) {
        if (*held != nullptr)
            (*held)->Release();
        *held = nullptr;
    }
    for (GlBufferSurface** own : {&backBuffer_, &autoDepth_}) {
        if (*own != nullptr)
            (*own)->Release();
        *own = nullptr;
    }
}

// Puts the states back to their start and drops the bound declaration, shaders, stream and indices
// with their references. It works from params_, so in Reset the first call uses the old size and
// the second the new one.
void OpenGlDevice::ResetStates()
{
    RestartStates(params_.autoDepthStencil, params_.backBufferWidth, params_.backBufferHeight);
    fvf_ = 0;
    SetVertexDeclaration(nullptr);
    SetVertexShader(nullptr);
    SetPixelShader(nullptr);
    SetStreamSource(nullptr, 0);
    SetIndices(nullptr);
}

Result OpenGlDevice::TestCooperativeLevel()
{
    return lost_ ? Result::DeviceNotReset : Result::Ok;
}

// Both checks come before anything is released, so a refused size or sample count leaves the
// device as it was.
Result OpenGlDevice::Reset(const PresentParams& params)
{
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) {
        lastError_ = "a back buffer of no size";
        return Result::InvalidCall;
    }
    if (!CheckMultisampleType(params.backBufferFormat, params.windowed, params.multisampleType)) {
        lastError_ = "the graphics cannot take " + std::to_string(params.multisampleType) + " samples per pixel";
        return Result::NotAvailable;
    }
    // The device's own bindings do not keep objects alive across a reset: only the game's references count.
    ResetStates();
    DestroyBackBuffer();
    // params_ still holds the old values here, so the back buffer returns in its former size. The
    // states and bindings are not brought back: they stay at their start values after this
    // failure.
    if (defaultPool.live != 0) {
        CreateBackBuffer();
        lastError_ = "objects of the default pool are still held: " + std::to_string(defaultPool.live);
        return Result::InvalidCall;
    }
    params_ = params;
    // The old size is read before the window is resized, because the test below compares it with
    // the new one.
    int oldWidth = 0;
    int oldHeight = 0;
    SDL_GetWindowSize(window_, &oldWidth, &oldHeight);
    SDL_SetWindowSize(window_, static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight));
    // A window that grows where it stands would reach past the screen: a new size is centred again.
    if (params.windowed && (oldWidth != static_cast<int>(params.backBufferWidth) ||
                            oldHeight != static_cast<int>(params.backBufferHeight)))
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_SetWindowFullscreen(window_, params.windowed ? 0 : SDL_WINDOW_FULLSCREEN);
    SDL_GL_SetSwapInterval(static_cast<int>(params.presentInterval));
    CreateBackBuffer();
    // Run again because the buffer size and the depth setting in params_ may have changed since
    // the first call.
    ResetStates();
    lost_ = false;
    return Result::Ok;
}

// With release set, the context is detached from the calling thread, so that another thread can
// take it. The vertex array is bound only in the other case, since that call needs a current
// context.
void OpenGlDevice::MakeCurrent(bool release)
{
    SDL_GL_MakeCurrent(window_, release ? nullptr : context_);
    if (!release)
        glBindVertexArray(vao_);
}

// Dropping the declaration leaves the vertex layout to fvf_. The reverse does not hold: setting a
// declaration later leaves fvf_ unchanged.
void OpenGlDevice::SetFvf(uint32_t fvf)
{
    fvf_ = fvf;
    SetVertexDeclaration(nullptr);
}

// The new object is counted before the old one is released. If the same object is set again and
// the device holds its last reference, the count goes 1, 2, 1; the other order would reach 0 and
// destroy it. The setters for shaders, stream and indices rely on the same order.
void OpenGlDevice::SetVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration != nullptr)
        declaration->AddRef();
    if (declaration_ != nullptr)
        declaration_->Release();
    declaration_ = declaration;
}

void OpenGlDevice::SetVertexShader(Shader* shader)
{
    if (shader != nullptr)
        shader->AddRef();
    if (vertexShader_ != nullptr)
        vertexShader_->Release();
    // The cast is unchecked, so the shader must be one that this device's own create methods gave
    // out.
    vertexShader_ = static_cast<GlShader*>(shader);
}

void OpenGlDevice::SetPixelShader(Shader* shader)
{
    if (shader != nullptr)
        shader->AddRef();
    if (pixelShader_ != nullptr)
        pixelShader_->Release();
    pixelShader_ = static_cast<GlShader*>(shader);
}

// Takes a register number but any count of floats. A start of 10 with 8 floats fills floats 40 to
// 47, which are registers 10 and 11.
Result OpenGlDevice::SetVertexShaderConstants(uint32_t first, std::span<const float> values)
{
    // A range that runs past the end is refused whole, with nothing written.
    if (first * 4 + values.size() > vertexConstants_.size())
        return Result::InvalidCall;
    std::copy(values.begin(), values.end(), vertexConstants_.begin() + first * 4);
    return Result::Ok;
}

// Works as for the vertex constants, on a separate bank with its own size. Floats beyond those
// given keep their earlier values, even within a register.
Result OpenGlDevice::SetPixelShaderConstants(uint32_t first, std::span<const float> values)
{
    if (first * 4 + values.size() > pixelConstants_.size())
        return Result::InvalidCall;
    std::copy(values.begin(), values.end(), pixelConstants_.begin() + first * 4);
    return Result::Ok;
}

// A null buffer unbinds the stream; the stride is stored in either case.
void OpenGlDevice::SetStreamSource(VertexBuffer* buffer, uint32_t stride)
{
    if (buffer != nullptr)
        buffer->AddRef();
    if (stream_ != nullptr)
        stream_->Release();
    stream_ = static_cast<GlVertexBuffer*>(buffer);
    streamStride_ = stride;
}

void OpenGlDevice::SetIndices(IndexBuffer* buffer)
{
    if (buffer != nullptr)
        buffer->AddRef();
    if (indices_ != nullptr)
        indices_->Release();
    indices_ = static_cast<GlIndexBuffer*>(buffer);
}

// Scenes do not nest: a second begin without an end is refused, as is an end without a begin. The
// pair keeps a flag and makes no host call.
Result OpenGlDevice::BeginScene()
{
    if (inScene_)
        return Result::InvalidCall;
    inScene_ = true;
    return Result::Ok;
}

Result OpenGlDevice::EndScene()
{
    if (!inScene_)
        return Result::InvalidCall;
    inScene_ = false;
    return Result::Ok;
}

Result OpenGlDevice::Clear(uint32_t targets, uint32_t argb, float depth, uint32_t stencil)
{
    if (lost_)
        return Result::DeviceLost;
    if (!BindTargets())
        return Result::InvalidCall;
    // A clear fills the viewport, limited by the scissor when that test is on.
    glEnable(GL_SCISSOR_TEST);
    // The viewport is turned into edges so that it can be intersected with the scissor. Its top is
    // used unflipped, because the targets hold their top row first.
    Rect area{static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
              static_cast<int32_t>(viewport_.x + viewport_.width),
              static_cast<int32_t>(viewport_.y + viewport_.height)};
    if (renderStates_[Rs(RenderState::ScissorTestEnable)] != 0)
        area = {std::max(area.left, scissor_.left), std::max(area.top, scissor_.top),
                std::min(area.right, scissor_.right), std::min(area.bottom, scissor_.bottom)};
    // A viewport of 0 to 800 and a scissor of 700 to 900 leave 700 to 800, a width of 100. Where
    // the two do not meet, the difference is negative and becomes 0, since the host rejects a
    // negative size; the clear then touches nothing.
    glScissor(area.left, area.top, std::max(area.right - area.left, 0), std::max(area.bottom - area.top, 0));
    uint32_t mask = 0;
    if (targets & kClearTarget) {
        // The host applies the colour, depth and stencil write masks to clears as well, so each is
        // opened before its part is cleared. They stay open afterwards.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is packed with alpha in the top byte: 0x80FF0000 gives red 1.0, green and
        // blue 0, and alpha 128 / 255, about 0.5.
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     (argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Without a depth target the request is passed over silently, and the call still succeeds.
    if ((targets & kClearDepth) && depthTarget_ != nullptr) {
        glDepthMask(GL_TRUE);
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((targets & kClearStencil) && depthTarget_ != nullptr) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<int32_t>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return Result::Ok;
}

Result OpenGlDevice::Present()
{
    if (lost_)
        return Result::DeviceLost;
    int width = 0;
    int height = 0;
    // The size in pixels, which on a high-density display can be larger than the window size SDL
    // reports.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Comes before the bindings below, because a resolve changes both framebuffer bindings.
    const uint32_t picture = ResolvedColour(*backBuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Rows are held from the top, the window's from the bottom.
    glBlitFramebuffer(0, 0, static_cast<int32_t>(params_.backBufferWidth),
                      static_cast<int32_t>(params_.backBufferHeight), 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return Result::Ok;
}

// Leaves kUploadUnit as the active unit, so the texture calls that follow act on this texture.
void OpenGlDevice::BindForUpload(uint32_t target, uint32_t id)
{
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(target, id);
}

// Sets out to null first, so the caller never sees a stale pointer after a failure. An unknown
// format gives NotAvailable, while a bad size gives InvalidCall.
Result OpenGlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                   Pool pool, Texture*& out)
{
    out = nullptr;
    std::optional<GlFormat> gl = GlTextureFormat(format);
    if (!gl)
        return Result::NotAvailable;
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight)
        return Result::InvalidCall;
    // The outer object owns the inner GlTexture and deletes it in its destructor; the caller gets
    // the outer one.
    out = new GlPlainTexture(new GlTexture(*this, TextureKind::Plain, width, height, levels, usage, format, pool, *gl));
    return Result::Ok;
}

Result OpenGlDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                       CubeTexture*& out)
{
    out = nullptr;
    std::optional<GlFormat> gl = GlTextureFormat(format);
    if (!gl)
        return Result::NotAvailable;
    // Faces are square, so one edge is tested and then passed as both width and height.
    if (edge == 0 || edge > caps_.maxTextureWidth)
        return Result::InvalidCall;
    out = new GlCubeTexture(new GlTexture(*this, TextureKind::Cube, edge, edge, levels, usage, format, pool, *gl));
    return Result::Ok;
}

// The two unnamed arguments have no effect. A size of 0 gives a null buffer and InvalidCall.
Result OpenGlDevice::CreateVertexBuffer(uint32_t size, uint32_t, uint32_t, Pool pool, VertexBuffer*& out)
{
    out = size == 0 ? nullptr : new GlVertexBuffer(*this, size, pool);
    return out == nullptr ? Result::InvalidCall : Result::Ok;
}

Result OpenGlDevice::CreateIndexBuffer(uint32_t size, uint32_t, Format format, Pool pool, IndexBuffer*& out)
{
    // Indices come in these two formats; any other is refused just like a size of 0.
    bool known = format == Format::Index16 || format == Format::Index32;
    out = size == 0 || !known ? nullptr : new GlIndexBuffer(*this, size, format, pool);
    return out == nullptr ? Result::InvalidCall : Result::Ok;
}

Result OpenGlDevice::CreateVertexDeclaration(std::span<const VertexElement> elements, VertexDeclaration*& out)
{
    // Counts the elements before the end marker, which is not stored: two elements and a marker
    // give 2. A list without a marker is taken to its full length. GlDeclaration copies the
    // elements, so the caller's array need not outlive the call.
    size_t count = 0;
    while (count < elements.size() && elements[count].stream != kDeclEndStream)
        ++count;
    out = new GlDeclaration(elements.first(count));
    return Result::Ok;
}

// Returns the shader's name, or 0 on failure, a value the host does not use for a real shader. The
// log is written only on failure, so lastError_ keeps its earlier text when compiling succeeds.
uint32_t OpenGlDevice::Compile(uint32_t kind, const std::string& source, std::string& log)
{
    uint32_t shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int32_t ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        // The host cuts a longer log to fit and ends it with a zero, so at most 2047 characters
        // are kept.
        std::array<char, 2048> buffer{};
        glGetShaderInfoLog(shader, static_cast<int32_t>(buffer.size()), nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Result OpenGlDevice::CreateVertexShader(std::string_view source, Shader*& out)
{
    out = nullptr;
    uint32_t id = Compile(GL_VERTEX_SHADER, VertexHeader() + std::string(source), lastError_);
    if (id == 0)
        return Result::Failed;
    // The serial rises with each shader made and is separate from the host's name, which can be
    // given out again once a shader is deleted.
    out = new GlShader(*this, id, nextShaderSerial_++);
    return Result::Ok;
}

Result OpenGlDevice::CreatePixelShader(std::string_view source, Shader*& out)
{
    out = nullptr;
    // Declares s0, s1 and so on up to kProgramSamplers - 1 ahead of the source, each as a
    // two-dimensional sampler.
    std::string samplers;
    for (uint32_t i = 0; i < kProgramSamplers; ++i)
        samplers += "uniform sampler2D s" + std::to_string(i) + ";\n";
    uint32_t id = Compile(GL_FRAGMENT_SHADER, PixelHeader() + samplers + std::string(source), lastError_);
    if (id == 0)
        return Result::Failed;
    out = new GlShader(*this, id, nextShaderSerial_++);
    return Result::Ok;
}

// Deletes the linked programs whose key mentions this shader.
void OpenGlDevice::ForgetShader(uint32_t serial)
{
    // The marks on both sides keep one serial from matching inside another: "#1#" is not found in
    // "#12#", where a bare "1" would be.
    std::string tag = "#" + std::to_string(serial) + "#";
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->first.find(tag) != std::string::npos) {
            glDeleteProgram(it->second.id);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

Result OpenGlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface*& out)
{
    out = nullptr;
    if (!IsDepthStencil(format) || width == 0 || height == 0)
        return Result::NotAvailable;
    // The sample count is left at its default of 0, so such a surface is single-sampled.
    out = new GlBufferSurface(*this, width, height, format, true);
    return Result::Ok;
}

// The caller receives a reference of its own and has to release it, as with the two getters below.
Result OpenGlDevice::GetRenderTarget(Surface*& out)
{
    out = colourTarget_;
    if (out != nullptr)
        out->AddRef();
    return out != nullptr ? Result::Ok : Result::NotAvailable;
}

Result OpenGlDevice::GetDepthStencilSurface(Surface*& out)
{
    out = depthTarget_;
    if (out != nullptr)
        out->AddRef();
    return out != nullptr ? Result::Ok : Result::NotAvailable;
}

Result OpenGlDevice::GetBackBuffer(uint32_t index, Surface*& out)
{
    // There is one back buffer, so any index but 0 is refused.
    out = index == 0 ? backBuffer_ : nullptr;
    if (out != nullptr)
        out->AddRef();
    return out != nullptr ? Result::Ok : Result::InvalidCall;
}

Result OpenGlDevice::SetRenderTarget(Surface* surface)
{
    // A colour target has to be bound at all times, which is why the old one is released below
    // without a null test.
    if (surface == nullptr)
        return Result::InvalidCall;
    surface->AddRef();
    colourTarget_->Release();
    colourTarget_ = surface;
    SurfaceDesc desc = surface->Desc();
    // A new target brings a viewport that covers it, as the scissor does.
    viewport_ = {0, 0, desc.width, desc.height, 0.0f, 1.0f};
    scissor_ = {0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
    return Result::Ok;
}

// Unlike the colour target, this may be null, which means drawing without depth and stencil.
Result OpenGlDevice::SetDepthStencilSurface(Surface* surface)
{
    if (surface != nullptr)
        surface->AddRef();
    if (depthTarget_ != nullptr)
        depthTarget_->Release();
    depthTarget_ = surface;
    return Result::Ok;
}

// Attaches the current targets to drawFbo_, leaves it bound, and tells whether the host can draw
// to the combination.
bool OpenGlDevice::BindTargets()
{
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (auto* buffer = dynamic_cast<GlBufferSurface*>(colourTarget_)) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer->Id());
    } else if (auto* level = dynamic_cast<GlTextureSurface*>(colourTarget_)) {
        GlTexture* texture = level->Owner();
        // The host numbers the six cube faces in a row from positive X, so face 3 is negative Y.
        uint32_t target =
            texture->Kind() == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + level->Face() : GL_TEXTURE_2D;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture->Id(),
                               static_cast<int32_t>(level->Level()));
    }
    // A cast of a null target gives null, so the name becomes 0. Attaching 0 removes the depth
    // buffer that an earlier call may have left on drawFbo_.
    auto* depth = dynamic_cast<GlBufferSurface*>(depthTarget_);
    uint32_t depthId = depth != nullptr ? depth->Id() : 0;
    // The two 16-bit formats hold no stencil, and attaching one as stencil would make the
    // framebuffer incomplete.
    bool stencil =
        depth != nullptr && depth->Desc().format != Format::D16 && depth->Desc().format != Format::D16Lockable;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthId);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? depthId : 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Copies pixels from the top left corner into out as four bytes each, the top row first. The pitch
// is in bytes.
void OpenGlDevice::ReadTarget(Surface* target, uint32_t width, uint32_t height, uint8_t* out, int32_t pitch)
{
    auto* buffer = dynamic_cast<GlBufferSurface*>(target);
    const uint32_t picture = buffer != nullptr ? ResolvedColour(*buffer) : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    if (buffer != nullptr)
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The host counts a row in pixels: a pitch of 4096 bytes is 1024 pixels. This lets rows be
    // longer than the width that is read.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    glReadPixels(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 out);
    // Put back to 0, which means tightly packed rows, so that later reads through the host do not
    // inherit this pitch.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

Result OpenGlDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                                 Filter filter)
{
    if (source == nullptr || dest == nullptr)
        return Result::InvalidCall;
    SurfaceDesc from = source->Desc();
    SurfaceDesc to = dest->Desc();
    // A null rectangle stands for the whole surface: one of 256 by 128 gives 0, 0, 256, 128.
    Rect s = sourceRect ? *sourceRect : Rect{0, 0, static_cast<int32_t>(from.width), static_cast<int32_t>(from.height)};
    Rect d = destRect ? *destRect : Rect{0, 0, static_cast<int32_t>(to.width), static_cast<int32_t>(to.height)};
    if (auto* buffer = dynamic_cast<GlBufferSurface*>(dest); buffer != nullptr && buffer->Multisampled()) {
        lastError_ = "a copy cannot be written into a multisampled buffer";
        return Result::NotAvailable;
    }
    // A multisampled source is resolved first: only a single-sampled picture can be scaled.
    auto* sourceBuffer = dynamic_cast<GlBufferSurface*>(source);
    // Done before any binding below, because a resolve binds framebuffers itself.
    const uint32_t sourcePicture = sourceBuffer != nullptr ? ResolvedColour(*sourceBuffer) : 0;
    auto attach = [&](uint32_t framebuffer, Surface* surface) {
        if (auto* buffer = dynamic_cast<GlBufferSurface*>(surface)) {
            // The source is attached through its resolved picture, the destination through its own
            // buffer.
            const uint32_t id = surface == source ? sourcePicture : buffer->Id();
            glFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, id);
        } else if (auto* level = dynamic_cast<GlTextureSurface*>(surface)) {
            GlTexture* texture = level->Owner();
            uint32_t target =
                texture->Kind() == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + level->Face() : GL_TEXTURE_2D;
            glFramebufferTexture2D(framebuffer, GL_COLOR_ATTACHMENT0, target, texture->Id(),
                                   static_cast<int32_t>(level->Level()));
        }
    };
    // The destination gets a framebuffer of its own for this copy, so the attachments of drawFbo_
    // are not disturbed.
    uint32_t copyFbo = 0;
    glGenFramebuffers(1, &copyFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    attach(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo);
    attach(GL_DRAW_FRAMEBUFFER, dest);
    // The scissor would clip the copy to whatever rectangle was last set.
    glDisable(GL_SCISSOR_TEST);
    // Differing rectangle sizes scale the picture. Point and None take the nearest pixel; any
    // other filter is treated as linear.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                      filter == Filter::Point || filter == Filter::None ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glDeleteFramebuffers(1, &copyFbo);
    // The memory copy of a texture level follows what was drawn into it.
    if (auto* level = dynamic_cast<GlTextureSurface*>(dest))
        level->Owner()->ReadBack(level->Face(), level->Level());
    return Result::Ok;
}

void OpenGlDevice::ShowCursor(bool show)
{
    cursorShown_ = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// The position is relative to the window, as SDL last saw it while handling events.
std::pair<int32_t, int32_t> OpenGlDevice::MousePosition() const
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {x, y};
}

}  // namespace platform::gfx
