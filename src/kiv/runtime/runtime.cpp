/*
 * One state object holds the runtime's parameters, hooks, leftover time and permanent script
 * objects. Start-up builds the process-wide tables and then the world; a reset tears down and
 * rebuilds only the world, and shutdown removes both. An update turns elapsed milliseconds into
 * whole frames, each a fixed series of steps, then releases dead objects and serves any collection
 * request. Host input is only queued on arrival and waits for a frame. Entry points that need a
 * running runtime do nothing before start-up.
 */
#include "kiv/runtime/runtime.h"

#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/builtins/members.h"
#include "kiv/display/cih.h"
#include "kiv/display/frame_step.h"
#include "kiv/display/transform.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/random.h"
#include "kiv/runtime/recording.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

constexpr uint32_t kTransformStackEntries = 128;
constexpr uint32_t kSnapshotEntries = 96;

/// The built-in constructors stored in `_global`, by name-table code.
constexpr std::array kConstructorNames{StringCode::Array, StringCode::Sound,      StringCode::Color,
                                       StringCode::Date,  StringCode::TextFormat, StringCode::MovieClip,
                                       StringCode::Xml,   StringCode::Error,      StringCode::String};

struct RuntimeState {
    bool initialized = false;
    bool shuttingDown = false;
    bool collectionRequested = false;
    KivRuntimeParameters parameters;
    // Milliseconds left over from earlier updates that did not fill a whole frame.
    uint32_t carried = 0;
    KivFrameStepHooks hooks;
    KivGlobal* global = nullptr;
    KivBuiltinObject* math = nullptr;
    KivBuiltinObject* key = nullptr;
    KivBuiltinObject* mouse = nullptr;
    KivString* stringReceiver = nullptr;
    KivPrototype* objectPrototype = nullptr;
    KivPrototype* movieClipPrototype = nullptr;
    KivNativeFunction* registerClass = nullptr;
    // Null until a script first registers a class.
    KivNativeHash* registeredClasses = nullptr;
    // Every object passed through Permanent, in order of creation; tear-down gives back each one's
    // root and reference from this list.
    std::vector<KivValue*> permanents;
};
RuntimeState state;

KivValue* Constructor(KivValue*, int32_t)
{
    return KivUndefinedValue();
}

KivValue* RegisterClass(KivValue*, int32_t count)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    // Exactly two arguments are needed, a string and a constructor; anything else answers false
    // and changes nothing.
    KivValue* symbol = count == 2 ? interpreter.stackAt(0) : nullptr;
    if (!symbol || !symbol->isString())
        return KivBoolean::Create(false);
    if (!state.registeredClasses) {
        state.registeredClasses = new KivNativeHash();
        state.registeredClasses->Init(8);
    }
    KivValue* constructor = interpreter.stackAt(1);
    // An undefined-type constructor withdraws the registration instead of storing one.
    if (constructor->getVtblIndex() == KivValueType::None)
        state.registeredClasses->Remove(c_string(symbol)->GetString());
    else
        state.registeredClasses->Set(c_string(symbol)->GetString(), constructor);
    return KivBoolean::Create(true);
}

/// Makes a value permanent: one reference held by the runtime, one collector root.
template <class T>
T* Permanent(T* value)
{
    if (value) {
        value->AddRef();
        value->setGCRoot(1);
        state.permanents.push_back(value);
    }
    return value;
}

void BuildPermanentObjects()
{
    KivCreateSharedValues();
    state.math = Permanent(new KivBuiltinObject(KivValueType::Math));
    state.key = Permanent(new KivBuiltinObject(KivValueType::Key));
    state.mouse = Permanent(new KivBuiltinObject(KivValueType::Mouse));
    state.global = Permanent(new KivGlobal());
    KivSetGlobalExtensions(Permanent(new KivGlobalExtensionObject()));
    state.stringReceiver = Permanent(KivString::Create(QvStringC()));
    state.objectPrototype = Permanent(new KivPrototype());
    KivNativeFunction* object = Permanent(new KivNativeFunction(Constructor));
    // The Object prototype has to exist before the loop below, where each constructor takes it as
    // its `__proto__`.
    object->Hash().SetPrototype(state.objectPrototype);
    state.global->Set(StringPool::GetString(StringCode::Object), object);
    for (StringCode name : kConstructorNames) {
        KivNativeFunction* constructor = Permanent(new KivNativeFunction(Constructor));
        KivPrototype* prototype = Permanent(new KivPrototype());
        constructor->Hash().SetPrototype(prototype);
        constructor->Hash().Set__Proto__(state.objectPrototype);
        state.global->Set(StringPool::GetString(name), constructor);
        if (name == StringCode::MovieClip)
            state.movieClipPrototype = prototype;
    }
    state.registerClass = Permanent(new KivNativeFunction(RegisterClass));
    constexpr std::array<std::pair<std::string_view, KivHostFunction>, 6> kGlobalNatives{{
        {"setInterval", KivNativeSetInterval},
        {"clearInterval", KivNativeClearInterval},
        {"isNaN", KivNativeIsNaN},
        {"unescape", KivNativeUnescape},
        {"escape", KivNativeEscape},
        {"Boolean", KivNativeBoolean},
    }};
    for (const auto& [name, function] : kGlobalNatives)
        state.global->Set(QvStringC(name), Permanent(new KivNativeFunction(function)));
    KivReleasePass();
}

void ReleasePermanentObjects()
{
    if (state.registeredClasses) {
        state.registeredClasses->ClearAndFree();
        delete state.registeredClasses;
        state.registeredClasses = nullptr;
    }
    KivSetGlobalExtensions(nullptr);
    std::vector<KivValue*> permanents;
    // Swapping empties the state's list, so a rebuild after a reset starts from nothing.
    permanents.swap(state.permanents);
    // Two passes are needed because these objects refer to each other: the global object holds the
    // constructors, and they hold their prototypes. All of them drop what they hold while every
    // one is still alive, and only then does each lose its root and the runtime's reference.
    for (KivValue* value : permanents)
        value->ReleaseReferences();
    for (KivValue* value : permanents) {
        value->setGCRoot(0);
        value->Release();
    }
    // The accessors hand out these pointers, so they must not keep pointing at released objects.
    state.global = nullptr;
    state.math = nullptr;
    state.key = nullptr;
    state.mouse = nullptr;
    state.stringReceiver = nullptr;
    state.objectPrototype = nullptr;
    state.movieClipPrototype = nullptr;
    state.registerClass = nullptr;
    state.collectionRequested = false;
    state.carried = 0;
}

// Runs at start-up and again on each reset. Interned names, the release list, the value stack and
// the transform stack are made outside it and survive a reset.
void BuildWorld()
{
    (void)KivRegisterFileCreate(state.parameters.registerCount);  // cannot fail: the file is a vector of the heap
    BuildPermanentObjects();
    KivLevelListEnable(true);
    KivMovieRegistry::Create();
    KivLoadManager::Create();
    KivRecordedMovies::Clear();
    KivCreatePoolData(state.parameters);
}

/// The tear-down with no roots left: every object still in the object pool is part of a cycle or was leaked by a
/// holder, so all of them first drop what they hold (breaking the cycles) and are then deleted.
void DestroyEveryObject()
{
    VARNA_PoolManager* pool = KivAllocator::Tracked();
    if (!pool)
        return;
    KivSetSweepPhase(true);
    std::vector<KivValue*> objects;
    // The blocks are listed before any is touched, since releasing objects during the walk could
    // change the pool under it. The cast relies on each block of this pool starting with a
    // KivValue.
    for (void* block = pool->FirstLiveBlock(); block; block = pool->NextLiveBlock(block))
        objects.push_back(static_cast<KivValue*>(block));
    for (KivValue* object : objects) {
        object->Unlink();
        object->ReleaseReferences();
    }
    KivReleasePass();
    objects.clear();
    // The release pass may have deleted objects from the first list, so the survivors are gathered
    // afresh rather than reusing old pointers.
    for (void* block = pool->FirstLiveBlock(); block; block = pool->NextLiveBlock(block))
        objects.push_back(static_cast<KivValue*>(block));
    for (KivValue* object : objects)
        object->Delete();
    KivSetSweepPhase(false);
    KivReleasePass();
}

void TearDownWorld()
{
    // Queued actions, intervals and input state go first, while the clips and functions they refer
    // to still exist. Movies and levels follow, and the permanent objects come after them, so that
    // the last step finds no roots of the runtime's own left.
    if (KivAnimationPoolData* data = KivPoolData())
        data->Reset();
    KivUnloadPending(true);
    KivLoadManager::Destroy();
    KivMovieRegistry::Destroy();
    KivRecordedMovies::Clear();
    KivLevelListClear();
    KivLevelListEnable(false);
    KivDestroyPoolData();
    KivSetCurrentLocalScope(nullptr);
    KivBuiltinsStop();
    ReleasePermanentObjects();
    KivRegisterFileDestroy();
    if (state.hooks.collect)
        state.hooks.collect(true);
    else
        DestroyEveryObject();
    KivReleasePass();
}

}  // namespace

bool KivLevelZeroHasMovie()
{
    if (state.hooks.levelZeroHasMovie)
        return state.hooks.levelZeroHasMovie();
    KivCIH* root = KivFindLevelRoot(0);
    // A level whose movie has not arrived has a root of another type, so finding a root is not
    // enough.
    return root && root->getVtblIndex() == KivValueType::MovieRoot;
}

namespace {

void FrameStep(uint32_t duration)
{
    // The order within a frame matters: intervals, display, queued actions, input, then loading.
    // An interval that falls due is therefore handled before the display advances in the same
    // frame.
    if (KivAnimationPoolData* data = KivPoolData())
        data->TickIntervals(static_cast<float>(duration));
    if (state.hooks.advanceDisplay)
        state.hooks.advanceDisplay();
    if (state.hooks.runActionQueue)
        state.hooks.runActionQueue();
    if (state.hooks.processInput)
        state.hooks.processInput();
    else if (KivAnimationPoolData* data = KivPoolData())
        data->ClearInputEvents();
    KivLoadManager::Process();
    // The clock moves last, so anything recorded during the step carries the time the frame began.
    // With 40 ms frames, input in the first frame is stamped 0 and the frame marker written
    // afterwards 40.
    KivAddClock(duration);
}

}  // namespace

void KivInitialize(const KivRuntimeParameters* parameters)
{
    // A second call is ignored, and the memory pools must have been set up beforehand.
    if (state.initialized || !KivHasPools())
        return;
    state.parameters = parameters ? *parameters : KivRuntimeParameters{};
    QvStringC::MemInitialize(&KivHost());
    InitInternedNames(state.parameters.constantStringBuckets);
    KivCreateReleaseList(state.parameters.releaseListCapacity);
    KivPendingUnloadCreate(state.parameters.pendingUnloadCapacity);
    KivCreateSharedValues();
    if (!KivInterpreter().InitInterpreter(state.parameters.valueStackCapacity, state.parameters.contextStackDepth))
        return;
    KivTransformStackCreate(kTransformStackEntries);
    BuildWorld();
    // This replaces the whole set, so hooks given to KivSetFrameStepHooks before start-up are
    // lost; set them afterwards. A reset leaves them in place.
    state.hooks = KivDisplayFrameStepHooks();
    KivLoadManager::SetAttachHook(KivAttachLoadedMovie);
    state.initialized = true;
}

bool KivIsInitialized()
{
    return state.initialized;
}

namespace {

const KivMovieDefinition* LevelMovie(int32_t level)
{
    KivCIH* root = KivFindLevelRoot(level);
    // Null comes back for a missing or still waiting root and for one without a loaded movie,
    // which the three queries below turn into -1, 0 and -1.
    KivInstanceData* data =
        root && root->getVtblIndex() != KivValueType::WaitingRoot ? root->KivCIHGetCharacterData() : nullptr;
    KivMovieEntry* entry = data ? data->MovieEntry() : nullptr;
    return entry ? entry->Movie() : nullptr;
}

}  // namespace

int32_t KivGetLevelInfoWord(int32_t level)
{
    const KivMovieDefinition* movie = LevelMovie(level);
    return movie ? static_cast<int32_t>(movie->frameCount) : -1;
}

uint32_t KivGetLevelHeaderWord(int32_t level)
{
    const KivMovieDefinition* movie = LevelMovie(level);
    return movie ? movie->frameDuration : 0;
}

int32_t KivGetLevelFlag(int32_t level)
{
    constexpr int32_t kVersionWithNewRules = 7;
    const KivMovieDefinition* movie = LevelMovie(level);
    if (!movie)
        return -1;
    // Version 7 and above answers 1, version 6 and below 0.
    return ReadMovieVersion(movie->versionMarker.View()) >= kVersionWithNewRules ? 1 : 0;
}

uint32_t KivFrameDuration()
{
    if (state.hooks.levelZeroFrameDuration)
        return state.hooks.levelZeroFrameDuration();
    KivCIH* root = KivFindLevelRoot(0);
    KivInstanceData* data = root ? root->KivCIHGetCharacterData() : nullptr;
    KivMovieEntry* entry = data ? data->MovieEntry() : nullptr;
    return entry && entry->Movie() ? entry->Movie()->frameDuration : 0;
}

bool KivAdvanceTime(uint32_t elapsed)
{
    // Without a movie on level zero no frame runs: loading continues, input is discarded, and the
    // elapsed time is not added to the carried time.
    if (!KivLevelZeroHasMovie()) {
        KivLoadManager::Process();
        if (KivAnimationPoolData* data = KivPoolData())
            data->ClearInputEvents();
        return false;
    }
    const uint32_t duration = KivFrameDuration();
    bool ran = false;
    if (duration == 0) {
        // A movie that states no frame duration would loop for ever; it runs one frame per update instead.
        FrameStep(0);
        state.carried = 0;
        return true;
    }
    // With 10 ms carried, 75 elapsed and 40 ms frames, the total of 85 runs two frames and carries
    // 5.
    uint32_t total = state.carried + elapsed;
    // The movie is checked again before each frame because a frame may unload level zero.
    while (total >= duration && KivLevelZeroHasMovie()) {
        FrameStep(duration);
        total -= duration;
        ran = true;
        // Recording runs one frame per call so that each gets its own marker. In the example
        // above, 45 ms would be carried and the second frame would run in the next update.
        if (KivIsRecording())
            break;
    }
    state.carried = KivLevelZeroHasMovie() ? total : 0;
    return ran;
}

void KivUpdate(uint32_t elapsed)
{
    if (!state.initialized)
        return;
    // The snapshot taken here is handed back at the end of the function, so a return added in
    // between must release it too.
    std::vector<KivMovieEntry*> snapshot = KivMovieRegistry::Snapshot(kSnapshotEntries);
    if (KivIsPlayingBack()) {
        // Playback ignores the elapsed time and advances by the movie's own frame duration.
        KivPlaybackStep();
    } else if (KivAdvanceTime(elapsed) && KivIsRecording()) {
        KivRecordFrame();
    }
    KivReleasePass();
    // The request stays pending while there is no collect hook. Collecting here, between frames,
    // keeps it out of running scripts.
    if (state.collectionRequested && state.hooks.collect) {
        state.hooks.collect(false);
        state.collectionRequested = false;
    }
    KivMovieRegistry::ReleaseSnapshot(snapshot);
}

uint32_t KivCarriedTime()
{
    return state.carried;
}

void KivRender()
{
    if (!state.initialized || !KivPoolData())
        return;
    // When the push fails nothing was added, so returning skips the pop that balances it.
    if (!KivTransformStackPushIdentity())
        return;
    if (state.hooks.render)
        state.hooks.render();
    (void)KivMath::ClipStackPop();
}

void KivPointerEvent(int32_t x, int32_t y)
{
    // Live input is refused during playback so that it cannot mix with the events posted from the
    // stream; the two functions below do the same.
    if (state.initialized && !KivIsPlayingBack() && KivPoolData())
        KivPoolData()->PostPointerEvent(x, y);
}

void KivButtonEvent(int32_t code, int32_t buttonState, int32_t device)
{
    if (state.initialized && !KivIsPlayingBack() && KivPoolData())
        KivPoolData()->PostButtonEvent(code, buttonState, device);
}

void KivStickEvent(int32_t x, int32_t y, int32_t device, int32_t stickCode)
{
    if (state.initialized && !KivIsPlayingBack() && KivPoolData())
        KivPoolData()->PostStickEvent(x, y, device, stickCode);
}

void KivRequestCollection()
{
    // Only sets a flag, which KivUpdate acts on after its frames.
    state.collectionRequested = true;
}

bool KivCollectionRequested()
{
    return state.collectionRequested;
}

void KivLoadMovie(const char* fileName, const char* targetPath)
{
    if (state.initialized)
        KivLoadManager::LoadMovie(fileName, targetPath);
}

bool KivSetInputScope(const char* targetPath)
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data)
        return false;
    if (!targetPath) {
        data->SetInputScope(nullptr);
        return true;
    }
    // The path is resolved from level zero. If it leads to nothing, or to something other than a
    // clip, the scope already set stays as it was.
    KivValue* level0 = KivGetLevelRoot(0);
    KivValue* target = level0 ? KivInterpreter().GetVariable(level0, nullptr, QvStringC(targetPath)) : nullptr;
    if (!target || !target->isCIH())
        return false;
    data->SetInputScope(static_cast<KivCIH*>(target));
    return true;
}

void KivGetFocusPath(std::span<char> buffer)
{
    if (buffer.empty())
        return;
    QvStringC path;
    if (KivAnimationPoolData* data = KivPoolData(); data && data->Focus())
        KivGetTargetPath(data->Focus(), path, true);
    // One byte is kept for the terminator: a 12-character path in an 8-byte buffer gives 7
    // characters and a null. Without a focused clip the result is an empty string.
    const size_t n = std::min<size_t>(path.GetLength(), buffer.size() - 1);
    std::copy_n(path.c_str(), n, buffer.data());
    buffer[n] = '\0';
}

void KivReset()
{
    if (!state.initialized)
        return;
    TearDownWorld();
    BuildWorld();
}

void KivShutdown()
{
    if (!state.initialized)
        return;
    state.shuttingDown = true;
    KivTransformStackFree();
    // The interned names, interpreter and release list must outlast this, as the tear-down still
    // releases objects. The pending-unload list is also used in it and can go only afterwards.
    TearDownWorld();
    KivPendingUnloadDestroy();
    FreeInternedNames();
    KivReleasePass();
    KivInterpreter().FreeInterpreter();
    KivReleasePass();
    KivDestroyReleaseList();
    KivDestroySharedValues();
    KivPurgeSmallValueFreeLists();
    PurgeStringFreeList();
    // The recording state holds movie names as strings, so it is emptied before the string memory
    // is shut down below.
    KivResetRecording();
    KivRandomReset();
    QvStringC::MemUninitialize();
    state.initialized = false;
    state.shuttingDown = false;
}

KivGlobal* KivGlobalObject()
{
    // This and the accessors below lend their objects without adding a reference. A reset replaces
    // the objects, so callers should ask again rather than keep a pointer.
    return state.global;
}
KivValue* KivMathObject()
{
    return state.math;
}
KivValue* KivKeyObject()
{
    return state.key;
}
KivValue* KivMouseObject()
{
    return state.mouse;
}
KivValue* KivStringReceiver()
{
    return state.stringReceiver;
}
KivPrototype* KivObjectPrototype()
{
    return state.objectPrototype;
}
KivPrototype* KivMovieClipPrototype()
{
    return state.movieClipPrototype;
}
KivNativeFunction* KivRegisterClassNative()
{
    return state.registerClass;
}
KivNativeHash* KivRegisteredClasses()
{
    return state.registeredClasses;
}
const KivRuntimeParameters& KivParameters()
{
    return state.parameters;
}
void KivSetFrameStepHooks(const KivFrameStepHooks& hooks)
{
    // A member left null selects the built-in behaviour or skips that step.
    state.hooks = hooks;
}

}  // namespace kiv
