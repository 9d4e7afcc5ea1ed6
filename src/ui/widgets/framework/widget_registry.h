// The widget classes as the screen factory sees them. Each registered class has one descriptor, which builds and
// registers the class's script object for its first live instance and unregisters it after the last, and one
// instance map, which owns the controllers of the class's live instances. Both are made on first request and live
// until the widget classes are destroyed with their factory. A script object carries the class's natives and a
// second list of the instances, for its natives to find their controller by the key of their first argument.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/instance_list.h"
#include "ui/widgets/framework/screen_factory.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

class WidgetScriptObject final : public GameScriptObject {
public:
    /// Also runs the class's own set-up, for the classes that keep state of their own.
    explicit WidgetScriptObject(WidgetClass widgetClass);
    ~WidgetScriptObject() override;

    std::string_view GetClassName() const override;
    void InstallNatives() override;

    [[nodiscard]] WidgetClass Class() const { return class_; }
    /// The pairs of the class's live instances; the controllers belong to the class's instance map.
    InstanceList instances = nullptr;

private:
    WidgetClass class_;
};

class WidgetClassDescriptor final : public Spawnable {
public:
    explicit WidgetClassDescriptor(WidgetClass widgetClass) : class_(widgetClass) {}
    /// Unregisters the script object when one exists, whatever the use count.
    ~WidgetClassDescriptor() override;
    /// Builds and registers the script object for the first use; counts the use.
    void Spawn() override;
    /// Drops a use; the last one unregisters the script object.
    void Kill() override;
    [[nodiscard]] WidgetScriptObject* ScriptObject() const { return object_; }

private:
    WidgetClass class_;
    WidgetScriptObject* object_ = nullptr;
};

class WidgetInstanceMap final : public ComponentFactory {
public:
    explicit WidgetInstanceMap(WidgetClass widgetClass) : class_(widgetClass) {}
    /// Frees the nodes; the controllers are ended before, by `EndLiveWidgetInstances`.
    ~WidgetInstanceMap() override;
    WidgetController* Spawn(std::string_view instancePath, InstanceKey key, kiv::KivValue* argument) override;
    void Kill(InstanceKey key) override;
    /// Ends every live instance through the class's destroy function.
    void KillAll();
    [[nodiscard]] const InstanceList& Instances() const { return instances_; }

private:
    WidgetClass class_;
    InstanceList instances_ = nullptr;
};

/// The class's singletons, made on first request.
[[nodiscard]] WidgetClassDescriptor* GetWidgetClassDescriptor(WidgetClass widgetClass);
[[nodiscard]] WidgetInstanceMap* GetWidgetInstanceMap(WidgetClass widgetClass);
/// Whether the singletons exist, without making them.
[[nodiscard]] bool WidgetSingletonsExist(WidgetClass widgetClass);
/// The class's live script object, null while the class has no instance.
[[nodiscard]] WidgetScriptObject* WidgetScriptObjectOf(WidgetClass widgetClass);
/// The controller that the instance of that path has in the class's script object; null when none lives.
[[nodiscard]] WidgetController* WidgetInstanceController(WidgetClass widgetClass, std::string_view path);

/// The instances of every class whose controllers live now.
[[nodiscard]] int32_t LiveWidgetInstanceCount();

/// Registers the 70 classes with the factory and builds the running game mode's script object.
void RegisterWidgetClasses(ScreenFactory& factory);
/// Deletes every descriptor and instance map and forgets the game mode's script object.
void DestroyWidgetClasses();
/// Ends the controllers of every class's live instances, before the factory goes.
void EndLiveWidgetInstances();

/// The keys under which the classes are registered.
[[nodiscard]] uint32_t WidgetPackageKey();
[[nodiscard]] uint32_t WidgetClassKey(WidgetClass widgetClass);

}  // namespace ui
