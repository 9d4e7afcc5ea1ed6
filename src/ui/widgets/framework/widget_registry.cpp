/*
 * Keeps one descriptor and one instance map for each widget class in a table shared by the whole
 * process, and hands both to the screen factory. The map's spawn creates a controller and its kill
 * destroys it, while the descriptor counts uses and keeps the class's script object registered as
 * long as the count is above zero. The script object installs its natives from the class table and
 * holds an instance list separate from the map's. Teardown has to end controllers through the maps
 * before the maps are deleted, because deleting a map frees only its nodes.
 */
#include "ui/widgets/framework/widget_registry.h"

#include <array>
#include <memory>

#include "ui/script/mode_objects.h"
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/framework/widget_natives.h"

namespace ui {

namespace {

// Both arrays are indexed by WidgetIndex. A null slot means that nobody has asked for that
// singleton yet, or that it has been destroyed.
struct RegistryState {
    std::array<WidgetClassDescriptor*, kWidgetScriptClasses> descriptors{};
    std::array<WidgetInstanceMap*, kWidgetScriptClasses> maps{};
};
RegistryState registry;

WidgetClass ClassAt(size_t index)
{
    return static_cast<WidgetClass>(index);
}

}  // namespace

// A capacity of 0 in the class table means that the number of natives is used instead. The base is
// built before class_ is set, so its argument must come from the parameter.
WidgetScriptObject::WidgetScriptObject(WidgetClass widgetClass)
    : GameScriptObject(WidgetClassOf(widgetClass).capacity ? WidgetClassOf(widgetClass).capacity
                                                           : WidgetNativeCount(widgetClass)),
      class_(widgetClass)
{
    WidgetObjectSetUp(widgetClass);
}

// Frees the list's nodes only; the controllers they point to belong to the instance map.
WidgetScriptObject::~WidgetScriptObject()
{
    WidgetObjectTearDown(class_);
    InstanceListFree(instances);
}

std::string_view WidgetScriptObject::GetClassName() const
{
    return WidgetClassOf(class_).scriptName;
}

void WidgetScriptObject::InstallNatives()
{
    // The names are parted by single blanks: "A B" yields "A", then "B", whose search finds no
    // blank and so ends the loop. A doubled blank would yield an empty name.
    std::string_view names = WidgetClassOf(class_).natives;
    while (!names.empty()) {
        const size_t blank = names.find(' ');
        const std::string_view name = names.substr(0, blank);
        Set(kiv::QvStringC(name), kiv::KivExtObject::CreateNewKivFunction(WidgetNativeHandler(class_, name)));
        names = blank == std::string_view::npos ? std::string_view{} : names.substr(blank + 1);
    }
}

WidgetClassDescriptor::~WidgetClassDescriptor()
{
    if (object_) {
        kiv::KivExtObjectUnregister(object_);
        object_ = nullptr;
    }
}

void WidgetClassDescriptor::Spawn()
{
    // Tested before the use is counted, so only the step from 0 to 1 builds an object.
    if (UseCount() == 0 && !object_) {
        object_ = new WidgetScriptObject(class_);
        kiv::KivExtObjectRegister(object_);
    }
    AddUse();
}

void WidgetClassDescriptor::Kill()
{
    DropUse();
    if (UseCount() == 0 && object_) {
        WidgetScriptObject* object = object_;
        // Cleared first, so that a lookup made while the object is being unregistered finds null.
        object_ = nullptr;
        kiv::KivExtObjectUnregister(object);
    }
}

WidgetInstanceMap::~WidgetInstanceMap()
{
    InstanceListFree(instances_);
}

// Spawning a key that already has a controller returns that controller and ignores the new
// argument.
WidgetController* WidgetInstanceMap::Spawn(std::string_view instancePath, InstanceKey key, kiv::KivValue* argument)
{
    if (WidgetController* present = InstanceListLookup(key, instances_))
        return present;
    WidgetController* controller = CreateController(class_, instancePath, key, argument);
    WidgetInstanceNode* node = InstanceListInsert(key, instances_, controller);
    // A key whose earlier create gave nothing is recorded with null; a controller made later takes its place, so
    // that it is neither lost nor left undeleted.
    if (node && !node->controller)
        node->controller = controller;
    return controller;
}

// A key recorded with a null controller returns early and keeps its node, which KillAll removes
// later.
void WidgetInstanceMap::Kill(InstanceKey key)
{
    WidgetController* controller = InstanceListLookup(key, instances_);
    if (!controller)
        return;
    DestroyController(class_, key, controller);
    InstanceListRemove(key, instances_);
}

void WidgetInstanceMap::KillAll()
{
    // The head is read anew each round, since removal takes the node out of the list.
    while (instances_) {
        WidgetInstanceNode* node = instances_;
        if (node->controller)
            DestroyController(class_, node->key, node->controller);
        InstanceListRemove(node->key, instances_);
    }
}

WidgetClassDescriptor* GetWidgetClassDescriptor(WidgetClass widgetClass)
{
    WidgetClassDescriptor*& descriptor = registry.descriptors[WidgetIndex(widgetClass)];
    if (!descriptor)
        descriptor = new WidgetClassDescriptor(widgetClass);
    return descriptor;
}

WidgetInstanceMap* GetWidgetInstanceMap(WidgetClass widgetClass)
{
    WidgetInstanceMap*& map = registry.maps[WidgetIndex(widgetClass)];
    if (!map)
        map = new WidgetInstanceMap(widgetClass);
    return map;
}

bool WidgetSingletonsExist(WidgetClass widgetClass)
{
    return registry.descriptors[WidgetIndex(widgetClass)] && registry.maps[WidgetIndex(widgetClass)];
}

WidgetScriptObject* WidgetScriptObjectOf(WidgetClass widgetClass)
{
    const WidgetClassDescriptor* descriptor = registry.descriptors[WidgetIndex(widgetClass)];
    return descriptor ? descriptor->ScriptObject() : nullptr;
}

// Searches the script object's list, not the map's, so a controller found in the map can still
// give null here. The key is the hash of the path.
WidgetController* WidgetInstanceController(WidgetClass widgetClass, std::string_view path)
{
    const WidgetScriptObject* object = WidgetScriptObjectOf(widgetClass);
    return object ? InstanceListLookup(ScreenFactory::HashName(path), object->instances) : nullptr;
}

// Nodes with a null controller are skipped: three nodes, one of them null, count as 2.
int32_t LiveWidgetInstanceCount()
{
    int32_t count = 0;
    for (const WidgetInstanceMap* map : registry.maps)
        for (const WidgetInstanceNode* node = map ? map->Instances() : nullptr; node; node = node->next)
            count += node->controller ? 1 : 0;
    return count;
}

uint32_t WidgetPackageKey()
{
    return ScreenFactory::HashName(kWidgetPackage);
}

uint32_t WidgetClassKey(WidgetClass widgetClass)
{
    return ScreenFactory::HashName(WidgetClassOf(widgetClass).className);
}

// The factory receives the same pointers that the table keeps, so it must not use them after
// DestroyWidgetClasses.
void RegisterWidgetClasses(ScreenFactory& factory)
{
    for (size_t i = 0; i < kRegisteredWidgetClasses; ++i) {
        WidgetInstanceMap* map = GetWidgetInstanceMap(ClassAt(i));
        WidgetClassDescriptor* descriptor = GetWidgetClassDescriptor(ClassAt(i));
        factory.RegisterComponent(WidgetPackageKey(), WidgetClassKey(ClassAt(i)), descriptor, map);
    }
    CreateGameModeObject();
}

void EndLiveWidgetInstances()
{
    for (WidgetInstanceMap* map : registry.maps)
        if (map)
            map->KillAll();
}

void DestroyWidgetClasses()
{
    // Runs over the whole table, not just the registered classes, as the getters can fill any
    // slot. Cleared slots let a later request build new singletons.
    for (size_t i = 0; i < kWidgetScriptClasses; ++i) {
        if (registry.maps[i])
            registry.maps[i]->KillAll();
        delete registry.descriptors[i];
        registry.descriptors[i] = nullptr;
        delete registry.maps[i];
        registry.maps[i] = nullptr;
    }
    ForgetGameModeObject();
}

}  // namespace ui
