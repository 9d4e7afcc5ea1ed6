/*
 * Builds and takes down the UI view's small scene, all of it recorded in one shared state. Start
 * runs Stop before anything else, so a second start replaces the first scene, and Stop tests each
 * recorded member, so it also cleans up after a start that failed half-way.
 */
#include "ui/movie/movie_objects.h"

namespace ui {
namespace {

static_assert(render::kObjUis == 40, "the UI scene's objects are of type 40");

constexpr uint32_t kListCapacity = kUiSceneObjects;
constexpr uint32_t kOneStage = 1;
constexpr uint32_t kStageZero = 0;

struct MovieObjectsState {
    render::ViewT* view = nullptr;
    render::GameObjList* list = nullptr;
    render::GameObj* object = nullptr;
    bool registered = false;
    bool callback = false;
};
MovieObjectsState m;

// The UI scene's object and its view's callback hold the places that the UI's 3D draws use; they draw nothing of
// their own.
void CreateNothing(render::GameObj*, void*) {}
void DestroyNothing(render::GameObj*) {}
int32_t StepNothing(render::GameObj*, int32_t)
{
    return 0;
}
void RenderNothing(render::ViewT*) {}

}  // namespace

void MovieObjectsStart(render::ViewT* view)
{
    MovieObjectsStop();
    if (view == nullptr)
        return;
    m.view = view;
    m.registered = render::GameObjTypeRegister(kUiSceneObjectType, sizeof(render::GameObj), kUiSceneObjects,
                                               CreateNothing, DestroyNothing) == core::ErrorCode::Ok;
    if (m.registered)
        m.list = render::GameObjListMake(kListCapacity, 0, nullptr, nullptr, kOneStage, 0, render::kNoFixedStep);
    // Also null when the registration failed, since no list is made then: one test covers both
    // failures.
    if (m.list == nullptr) {
        MovieObjectsStop();
        return;
    }
    render::ViewAttachList(view, m.list, kStageZero);
    render::GameObjListSetHandler(m.list, kUiSceneObjectType, kStageZero, StepNothing);
    m.object = render::GameObjListCreate(m.list, kUiSceneObjectType, 0, nullptr);
    m.callback = render::ViewAddRenderCallback(view, kUiSceneCallbackStage, RenderNothing, kUiSceneCallbackKey) ==
                 core::ErrorCode::Ok;
    if (m.object == nullptr || !m.callback)
        MovieObjectsStop();
}

void MovieObjectsStop()
{
    if (m.callback)
        render::ViewRemoveRenderCallback(m.view, RenderNothing);
    if (m.object != nullptr) {
        (void)render::GameObjListRemove(m.list, m.object);
        // Flushed at once, so the release does not wait until the list and the type are gone.
        render::DeferRelease(m.object);
        render::DeferredReleaseFlush();
    }
    if (m.list != nullptr) {
        // The view may have been given another list since; only this module's own is detached.
        if (m.view != nullptr && render::ViewGetList(m.view) == m.list)
            render::ViewAttachList(m.view, nullptr, kStageZero);
        render::GameObjListDestroy(m.list);
    }
    if (m.registered)
        (void)render::GameObjTypeUnregister(kUiSceneObjectType);
    // All null and false again, so a repeated stop does nothing and the accessors return null.
    m = MovieObjectsState{};
}

render::GameObjList* MovieObjectsList()
{
    return m.list;
}

render::GameObj* MovieObjectsObject()
{
    return m.object;
}

}  // namespace ui
