/*
 * Puts two objects into a render list whose draw handlers run the current room's opaque and
 * see-through passes, each with an optional hook on the side facing the other pass. Creation makes
 * both or neither, and the stored list pointer marks them as up until release clears it. The hooks
 * are kept apart from that, so they may be set at any time and outlast a release.
 */
#include "office/rooms/draw_layers.h"

#include "office/rooms/environment.h"

namespace office {
namespace {

struct Layer {
    uint32_t type = 0;
    uint16_t priority = 0;
    render::GameObjHandler draw = nullptr;
    render::GameObj* object = nullptr;
};

int32_t DrawOpaque(render::GameObj*, int32_t);
int32_t DrawSeeThrough(render::GameObj*, int32_t);

struct LayersState {
    render::GameObjList* list = nullptr;
    Layer layers[2] = {{kOfficeLayerOpaque, kOfficeLayerOpaquePriority, DrawOpaque},
                       {kOfficeLayerSeeThrough, kOfficeLayerSeeThroughPriority, DrawSeeThrough}};
    OfficeLayerHooks hooks;
};
LayersState ls;

int32_t DrawOpaque(render::GameObj*, int32_t)
{
    (void)OfficeDrawPass1(0, 0);
    if (ls.hooks.afterOpaque != nullptr)
        ls.hooks.afterOpaque();
    return 1;
}

int32_t DrawSeeThrough(render::GameObj*, int32_t)
{
    if (ls.hooks.beforeSeeThrough != nullptr)
        ls.hooks.beforeSeeThrough();
    return OfficeDrawPass3(0, 0);
}

void Unmake(render::GameObjList* list, Layer& layer)
{
    // A null object marks a layer that is not made, so this can be run over both layers whichever
    // of them stands.
    if (layer.object == nullptr)
        return;
    render::GameObjListRemoveDestroy(list, layer.object);
    render::GameObjListSetHandler(list, layer.type, kOfficeLayerStage, nullptr);
    (void)render::GameObjTypeUnregister(layer.type);
    layer.object = nullptr;
}

bool Make(render::GameObjList* list, Layer& layer)
{
    if (render::GameObjTypeRegister(layer.type, sizeof(render::GameObj), 1, nullptr, nullptr) != core::ErrorCode::Ok)
        return false;
    render::GameObjListSetHandler(list, layer.type, kOfficeLayerStage, layer.draw);
    render::GameObj* object = render::GameObjListCreate(list, layer.type, 0, nullptr);
    // A full list hands the object back held by nobody, and a priority that finds no slot leaves it out too.
    const bool placed = object != nullptr && object->listCount > 0 &&
                        render::GameObjListSetPriority(list, object, layer.priority) == core::ErrorCode::Ok;
    if (!placed) {
        if (object != nullptr) {
            // Only an object that a list still holds is removed first; with a count of 0 it goes
            // straight to destruction.
            if (object->listCount > 0)
                (void)render::GameObjListRemove(list, object);
            render::GameObjDestroy(object);
        }
        render::GameObjListSetHandler(list, layer.type, kOfficeLayerStage, nullptr);
        (void)render::GameObjTypeUnregister(layer.type);
        return false;
    }
    layer.object = object;
    return true;
}

}  // namespace

void OfficeSetLayerHooks(const OfficeLayerHooks& hooks)
{
    ls.hooks = hooks;
}

bool OfficeLayersCreate(render::GameObjList* list)
{
    // While the layers are up the argument is not looked at, so passing another list does not move
    // them.
    if (ls.list != nullptr)
        return true;
    if (list == nullptr || !render::GameObjIsInit())
        return false;
    for (Layer& layer : ls.layers) {
        if (!Make(list, layer)) {
            // If the second layer fails, this takes down the first; the failed one has already
            // undone its own steps.
            for (Layer& made : ls.layers)
                Unmake(list, made);
            return false;
        }
    }
    // Set only once both layers stand, so a failed attempt can be repeated.
    ls.list = list;
    return true;
}

void OfficeLayersRelease()
{
    if (ls.list == nullptr)
        return;
    for (Layer& layer : ls.layers)
        Unmake(ls.list, layer);
    ls.list = nullptr;
}

bool OfficeLayersUp()
{
    return ls.list != nullptr;
}

}  // namespace office
