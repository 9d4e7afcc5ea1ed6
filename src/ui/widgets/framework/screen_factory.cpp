/*
 * Serves six script natives that start and end screens, components and parts, which are looked up
 * in lists nested by hashed name. A call passes through Serve, which reads three names, hashes
 * them and hands the keys to the factory held in factoryState; the factory finds the registered
 * object and calls its Spawn or Kill. Component and part calls go to an instance factory, screen
 * calls to the screen object itself. CreateScreenFactory has to run first, since without a factory
 * the natives do nothing. The maps own their nodes but not the registered objects.
 */
#include "ui/widgets/framework/screen_factory.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811c9dc5u;
constexpr uint32_t kFnvPrime = 0x01000193u;
/// The natives' texts fit buffers of 256 bytes; a longer text is refused rather than cut, so that two long paths
/// that begin alike never share a key.
constexpr size_t kNameBuffer = 256;

struct FactoryState {
    ScreenFactory* factory = nullptr;
};
// The natives are plain functions that receive no factory, so Serve finds it here. It is null
// until CreateScreenFactory has constructed the factory, and again once DestroyScreenFactory has
// cleared it.
FactoryState factoryState;

FactoryNode* FindNode(FactoryNode* head, uint32_t key)
{
    for (FactoryNode* node = head; node; node = node->next)
        if (node->key == key)
            return node;
    return nullptr;
}

/// The node of the key, appended with the value when absent; null when no node could be made.
FactoryNode* FindOrAppend(FactoryNode*& head, uint32_t key, void* value)
{
    if (FactoryNode* present = FindNode(head, key))
        return present;
    auto* node = new (std::nothrow) FactoryNode{nullptr, value, key};
    if (!node)
        return nullptr;
    // Walks the links instead of the nodes, so an empty list and a filled one end alike: `link` is
    // the address of the null pointer to overwrite.
    FactoryNode** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = node;
    return node;
}

// Treats a node's value as the head of the list below it, by reference, so that FindOrAppend can
// store a first node there. Use it only above the last level, where the value is a list and not a
// registered object.
FactoryNode*& LevelHead(FactoryNode* node)
{
    return reinterpret_cast<FactoryNode*&>(node->value);
}

void RegisterTwoLevels(FactoryNode*& map, uint32_t package, uint32_t klass, void* value)
{
    // The package node starts with a null value, which reads as an empty class list. If the class
    // node can't be made afterwards, the package stays without classes and lookups under it give
    // null.
    FactoryNode* packageNode = FindOrAppend(map, package, nullptr);
    if (packageNode)
        (void)FindOrAppend(LevelHead(packageNode), klass, value);
}

void* FindTwoLevels(FactoryNode* map, uint32_t package, uint32_t klass)
{
    FactoryNode* packageNode = FindNode(map, package);
    FactoryNode* classNode = packageNode ? FindNode(static_cast<FactoryNode*>(packageNode->value), klass) : nullptr;
    return classNode ? classNode->value : nullptr;
}

/// Frees one list from its tail to its head.
void FreeList(FactoryNode*& head)
{
    std::vector<FactoryNode*> nodes;
    for (FactoryNode* node = head; node; node = node->next)
        nodes.push_back(node);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        delete *it;
    head = nullptr;
}

/// Frees every list below the first level, deepest first, then the first level.
void FreeMap(FactoryNode*& map, int32_t levels)
{
    // `levels` counts the list levels from this one down. For 3, each first-level node has a
    // 2-level map freed below it, and each node of that has a single list freed. At 1 the loop is
    // skipped, because the values are then registered objects, which must be neither walked nor
    // deleted.
    for (FactoryNode* node = map; node && levels > 1; node = node->next) {
        FreeMap(LevelHead(node), levels - 1);
    }
    FreeList(map);
}

int32_t CountList(const FactoryNode* head)
{
    int32_t count = 0;
    for (; head; head = head->next)
        ++count;
    return count;
}

/// Argument `index` as a name of at most 255 characters; nothing when it is missing or longer.
std::optional<std::string> NameParam(int32_t index)
{
    const kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    if (!value)
        return std::nullopt;
    std::array<char, kNameBuffer + 1> text{};
    const size_t length = value->ToCString(text);
    if (length >= kNameBuffer)
        return std::nullopt;
    return std::string(text.data(), length);
}

struct ThreeNames {
    std::string first;
    std::string second;
    std::string third;
};

// All or nothing: one missing or overlong name voids the whole set, so Serve never acts on only
// some of the keys.
std::optional<ThreeNames> ThreeNameParams()
{
    std::optional<std::string> first = NameParam(0);
    std::optional<std::string> second = NameParam(1);
    std::optional<std::string> third = NameParam(2);
    if (!first || !second || !third)
        return std::nullopt;
    return ThreeNames{std::move(*first), std::move(*second), std::move(*third)};
}

enum class Road : uint8_t { Screen, Component, Part };
enum class Step : uint8_t { Spawn, Kill };

/// Every native of the factory: read three names (and for a spawn the argument), key them, act; always true.
kiv::KivValue* Serve(Road road, Step step)
{
    ScreenFactory* factory = factoryState.factory;
    const std::optional<ThreeNames> names = ThreeNameParams();
    if (!factory || !names)
        return kiv::KivNewBoolean(true);
    // For a screen these are its three registry keys. For a component or part the first name is
    // the instance path, whose hash serves as the instance key, and the other two are package and
    // class.
    const uint32_t first = ScreenFactory::HashName(names->first);
    const uint32_t second = ScreenFactory::HashName(names->second);
    const uint32_t third = ScreenFactory::HashName(names->third);
    kiv::KivValue* argument = kiv::KivExtObject::GetParam(3);
    switch (road) {
    case Road::Screen:
        step == Step::Spawn ? factory->SpawnScreen(first, second, third) : factory->KillScreen(first, second, third);
        break;
    case Road::Component:
        // The path is passed on as a view of a local string that ends with this call, so a factory
        // that needs it for longer must copy it.
        if (step == Step::Spawn)
            factory->SpawnComponent(names->first, first, second, third, argument);
        else
            factory->KillComponent(first, second, third);
        break;
    case Road::Part:
        if (step == Step::Spawn)
            factory->SpawnPart(names->first, first, second, third, argument);
        else
            factory->KillPart(first, second, third);
        break;
    }
    // The answer is true even when nothing is registered under the keys, so a movie can't learn
    // from it whether the call took effect.
    return kiv::KivNewBoolean(true);
}

// One entry longer than kNativeCount, for the null pair that closes the table; a further native
// needs a higher kNativeCount, or the initializer has too many entries to compile. The lambdas
// ignore their parameters because Serve reads the arguments through GetParam.
constexpr std::array<NativeEntry, ScreenFactory::kNativeCount + 1> kFactoryNatives{{
    {"Spawn", [](kiv::KivValue*, int32_t) { return Serve(Road::Screen, Step::Spawn); }},
    {"Kill", [](kiv::KivValue*, int32_t) { return Serve(Road::Screen, Step::Kill); }},
    {"SpawnComponent", [](kiv::KivValue*, int32_t) { return Serve(Road::Component, Step::Spawn); }},
    {"KillComponent", [](kiv::KivValue*, int32_t) { return Serve(Road::Component, Step::Kill); }},
    {"SpawnPart", [](kiv::KivValue*, int32_t) { return Serve(Road::Part, Step::Spawn); }},
    {"KillPart", [](kiv::KivValue*, int32_t) { return Serve(Road::Part, Step::Kill); }},
    {nullptr, nullptr},
}};

}  // namespace

ScreenFactory::ScreenFactory() : GameScriptObject(kNativeCount)
{
    // Passes itself because CreateScreenFactory stores the pointer only after this constructor
    // returns; GetScreenFactory still gives null while the classes register.
    RegisterWidgetClasses(*this);
}

ScreenFactory::~ScreenFactory()
{
    FreeMap(screens_, 3);
    FreeMap(componentClasses_, 2);
    FreeMap(componentFactories_, 2);
    FreeMap(partClasses_, 2);
    FreeMap(partFactories_, 2);
    DestroyWidgetClasses();
}

uint32_t ScreenFactory::HashName(std::string_view text)
{
    if (text.empty())
        return 0;
    uint32_t hash = kFnvOffsetBasis;
    for (char c : text) {
        // For "a", 0x811c9dc5 times the prime, kept to 32 bits, is 0x050c5d1f, and exclusive-or
        // with 0x61 gives 0x050c5d7e. Swapping the two steps would be FNV-1a and give different
        // keys.
        hash *= kFnvPrime;
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // would flip the upper 24 bits too.
        hash ^= static_cast<uint8_t>(c);
    }
    return hash;
}

void ScreenFactory::InstallNatives()
{
    RegisterNatives(kFactoryNatives);
}

void ScreenFactory::RegisterComponent(uint32_t package, uint32_t klass, Spawnable* descriptor,
                                      ComponentFactory* factory)
{
    RegisterTwoLevels(componentClasses_, package, klass, descriptor);
    // Without a factory no node is made in componentFactories_, so the class can be found as a
    // descriptor while SpawnComponent does nothing for it.
    if (factory)
        RegisterTwoLevels(componentFactories_, package, klass, factory);
}

void ScreenFactory::RegisterPart(uint32_t package, uint32_t klass, Spawnable* descriptor, ComponentFactory* factory)
{
    RegisterTwoLevels(partClasses_, package, klass, descriptor);
    if (factory)
        RegisterTwoLevels(partFactories_, package, klass, factory);
}

void ScreenFactory::RegisterScreen(uint32_t key1, uint32_t key2, uint32_t key3, Spawnable* screen)
{
    FactoryNode* first = FindOrAppend(screens_, key1, nullptr);
    FactoryNode* second = first ? FindOrAppend(LevelHead(first), key2, nullptr) : nullptr;
    if (second)
        (void)FindOrAppend(LevelHead(second), key3, screen);
}

Spawnable* ScreenFactory::FindComponentClass(uint32_t package, uint32_t klass) const
{
    return static_cast<Spawnable*>(FindTwoLevels(componentClasses_, package, klass));
}

ComponentFactory* ScreenFactory::FindComponentFactory(uint32_t package, uint32_t klass) const
{
    return static_cast<ComponentFactory*>(FindTwoLevels(componentFactories_, package, klass));
}

Spawnable* ScreenFactory::FindPartClass(uint32_t package, uint32_t klass) const
{
    return static_cast<Spawnable*>(FindTwoLevels(partClasses_, package, klass));
}

ComponentFactory* ScreenFactory::FindPartFactory(uint32_t package, uint32_t klass) const
{
    return static_cast<ComponentFactory*>(FindTwoLevels(partFactories_, package, klass));
}

Spawnable* ScreenFactory::FindScreen(uint32_t key1, uint32_t key2, uint32_t key3) const
{
    FactoryNode* first = FindNode(screens_, key1);
    FactoryNode* second = first ? FindNode(static_cast<FactoryNode*>(first->value), key2) : nullptr;
    FactoryNode* third = second ? FindNode(static_cast<FactoryNode*>(second->value), key3) : nullptr;
    return third ? static_cast<Spawnable*>(third->value) : nullptr;
}

// Acts on the class's descriptor, whereas SpawnComponent asks the class's factory for one
// instance. Serve reaches only the latter.
void ScreenFactory::SpawnComponentClass(uint32_t package, uint32_t klass)
{
    if (Spawnable* descriptor = FindComponentClass(package, klass))
        descriptor->Spawn();
}

void ScreenFactory::KillComponentClass(uint32_t package, uint32_t klass)
{
    if (Spawnable* descriptor = FindComponentClass(package, klass))
        descriptor->Kill();
}

void ScreenFactory::SpawnPartClass(uint32_t package, uint32_t klass)
{
    if (Spawnable* descriptor = FindPartClass(package, klass))
        descriptor->Spawn();
}

void ScreenFactory::KillPartClass(uint32_t package, uint32_t klass)
{
    if (Spawnable* descriptor = FindPartClass(package, klass))
        descriptor->Kill();
}

void ScreenFactory::SpawnScreen(uint32_t key1, uint32_t key2, uint32_t key3)
{
    if (Spawnable* screen = FindScreen(key1, key2, key3))
        screen->Spawn();
}

void ScreenFactory::KillScreen(uint32_t key1, uint32_t key2, uint32_t key3)
{
    if (Spawnable* screen = FindScreen(key1, key2, key3))
        screen->Kill();
}

void ScreenFactory::SpawnComponent(std::string_view path, InstanceKey key, uint32_t package, uint32_t klass,
                                   kiv::KivValue* argument)
{
    if (ComponentFactory* factory = FindComponentFactory(package, klass))
        (void)factory->Spawn(path, key, argument);
}

void ScreenFactory::KillComponent(InstanceKey key, uint32_t package, uint32_t klass)
{
    if (ComponentFactory* factory = FindComponentFactory(package, klass))
        factory->Kill(key);
}

void ScreenFactory::SpawnPart(std::string_view path, InstanceKey key, uint32_t package, uint32_t klass,
                              kiv::KivValue* argument)
{
    if (ComponentFactory* factory = FindPartFactory(package, klass))
        (void)factory->Spawn(path, key, argument);
}

void ScreenFactory::KillPart(InstanceKey key, uint32_t package, uint32_t klass)
{
    if (ComponentFactory* factory = FindPartFactory(package, klass))
        factory->Kill(key);
}

int32_t ScreenFactory::ComponentPackageCount() const
{
    return CountList(componentClasses_);
}

int32_t ScreenFactory::ComponentClassCount(uint32_t package) const
{
    const FactoryNode* node = FindNode(componentClasses_, package);
    return node ? CountList(static_cast<const FactoryNode*>(node->value)) : 0;
}

int32_t ScreenFactory::ComponentFactoryClassCount(uint32_t package) const
{
    const FactoryNode* node = FindNode(componentFactories_, package);
    return node ? CountList(static_cast<const FactoryNode*>(node->value)) : 0;
}

// The component maps are not looked at, so true does not mean that the whole registry is empty.
bool ScreenFactory::PartAndScreenMapsEmpty() const
{
    return !screens_ && !partClasses_ && !partFactories_;
}

size_t ScreenFactory::ComponentClassKeys(uint32_t package, std::span<uint32_t> out) const
{
    const FactoryNode* node = FindNode(componentClasses_, package);
    size_t count = 0;
    // With five classes and room for three, the first three keys are written and 3 is returned. A
    // full `out` may therefore mean that keys were left over; ComponentClassCount gives the size
    // needed.
    for (const FactoryNode* klass = node ? static_cast<const FactoryNode*>(node->value) : nullptr;
         klass && count < out.size(); klass = klass->next)
        out[count++] = klass->key;
    return count;
}

void CreateScreenFactory()
{
    if (factoryState.factory)
        return;
    factoryState.factory = new ScreenFactory();
    kiv::KivExtObjectRegister(factoryState.factory);
}

ScreenFactory* GetScreenFactory()
{
    return factoryState.factory;
}

void DestroyScreenFactory()
{
    ScreenFactory* factory = factoryState.factory;
    if (!factory)
        return;
    // Controllers that the movies never killed would otherwise outlive the UI, still reachable through the
    // class lists; they end here while the registry can still count their uses down.
    EndLiveWidgetInstances();
    // Cleared before unregistering, so a native or a GetScreenFactory call made from here on finds
    // no factory. The local copy still names the object to unregister.
    factoryState.factory = nullptr;
    kiv::KivExtObjectUnregister(factory);
}

}  // namespace ui
