// The screen factory: the script object "ScreenFactory" through which movies bring widget controllers to life and
// end them, and the registry behind it. The registry reduces every name to a 32-bit key and keeps, per (package,
// class), the class's descriptor (which keeps the class's script object registered while instances live) and its
// instance factory. It owns only its nodes, never the registered objects. There is one factory per life of the UI.
#pragma once

#include <cstdint>
#include <string_view>

#include "kiv/values/value.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/instance_list.h"

namespace ui {

/// Something the registry can start and end: a class descriptor, a screen.
class Spawnable {
public:
    virtual ~Spawnable() = default;
    virtual void Spawn() = 0;
    virtual void Kill() = 0;
    void AddUse() { ++uses_; }
    /// Never below 0.
    void DropUse()
    {
        if (uses_ > 0)
            --uses_;
    }
    [[nodiscard]] int32_t UseCount() const { return uses_; }

private:
    int32_t uses_ = 0;
};

/// Makes and ends the controllers of one widget class's instances.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    /// The controller of the key, made when there is none; the argument is the spawn's kind value or null.
    virtual WidgetController* Spawn(std::string_view instancePath, InstanceKey key, kiv::KivValue* argument) = 0;
    virtual void Kill(InstanceKey key) = 0;
};

/// One entry of a registry list; a level's value is the next level's head or, at the last level, the object.
struct FactoryNode {
    FactoryNode* next = nullptr;
    void* value = nullptr;
    uint32_t key = 0;
};

class ScreenFactory final : public GameScriptObject {
public:
    static constexpr uint32_t kNativeCount = 6;
    /// Also registers the widget classes and the running game mode's script object.
    ScreenFactory();
    ~ScreenFactory() override;

    /// 32-bit FNV-1 over the bytes (multiply, then exclusive-or), case kept; the empty text gives 0.
    [[nodiscard]] static uint32_t HashName(std::string_view text);

    std::string_view GetClassName() const override { return "ScreenFactory"; }
    void InstallNatives() override;

    /// An existing (package, class) keeps what it has.
    void RegisterComponent(uint32_t package, uint32_t klass, Spawnable* descriptor, ComponentFactory* factory);
    void RegisterPart(uint32_t package, uint32_t klass, Spawnable* descriptor, ComponentFactory* factory);
    void RegisterScreen(uint32_t key1, uint32_t key2, uint32_t key3, Spawnable* screen);

    [[nodiscard]] Spawnable* FindComponentClass(uint32_t package, uint32_t klass) const;
    [[nodiscard]] ComponentFactory* FindComponentFactory(uint32_t package, uint32_t klass) const;
    [[nodiscard]] Spawnable* FindPartClass(uint32_t package, uint32_t klass) const;
    [[nodiscard]] ComponentFactory* FindPartFactory(uint32_t package, uint32_t klass) const;
    [[nodiscard]] Spawnable* FindScreen(uint32_t key1, uint32_t key2, uint32_t key3) const;

    /// Each does nothing when nothing is registered under the keys.
    void SpawnComponentClass(uint32_t package, uint32_t klass);
    void KillComponentClass(uint32_t package, uint32_t klass);
    void SpawnPartClass(uint32_t package, uint32_t klass);
    void KillPartClass(uint32_t package, uint32_t klass);
    void SpawnScreen(uint32_t key1, uint32_t key2, uint32_t key3);
    void KillScreen(uint32_t key1, uint32_t key2, uint32_t key3);
    void SpawnComponent(std::string_view path, InstanceKey key, uint32_t package, uint32_t klass,
                        kiv::KivValue* argument);
    void KillComponent(InstanceKey key, uint32_t package, uint32_t klass);
    void SpawnPart(std::string_view path, InstanceKey key, uint32_t package, uint32_t klass, kiv::KivValue* argument);
    void KillPart(InstanceKey key, uint32_t package, uint32_t klass);

    /// The nodes of a level, for inspection: the number of first-level nodes of a map, and of nodes below one.
    [[nodiscard]] int32_t ComponentPackageCount() const;
    [[nodiscard]] int32_t ComponentClassCount(uint32_t package) const;
    [[nodiscard]] int32_t ComponentFactoryClassCount(uint32_t package) const;
    [[nodiscard]] bool PartAndScreenMapsEmpty() const;
    /// The class keys below a package, in list order; ends at `out`'s size.
    size_t ComponentClassKeys(uint32_t package, std::span<uint32_t> out) const;

private:
    FactoryNode* screens_ = nullptr;
    FactoryNode* componentClasses_ = nullptr;
    FactoryNode* componentFactories_ = nullptr;
    FactoryNode* partClasses_ = nullptr;
    FactoryNode* partFactories_ = nullptr;
};

/// Builds and registers the one factory; nothing when it exists.
void CreateScreenFactory();
[[nodiscard]] ScreenFactory* GetScreenFactory();
/// Ends every live widget instance, then unregisters the factory and forgets it; nothing when there is none.
void DestroyScreenFactory();

}  // namespace ui
