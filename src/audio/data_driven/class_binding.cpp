#include "audio/data_driven/stream_pool.h"

#include <memory>
#include <new>
#include <vector>

namespace audio {
namespace {

/// One bound class: its handles and the creation hook hung on it.
struct BoundClass {
    ShrHandle objectClass;
    ShrHandle updateMessage;
    ShrHandle finishMessage;
    ShrListener hook;
};

/// What a bound class adds to each new object: the listeners that forward its updates and its end.
struct Forwarder {
    BoundClass* bound = nullptr;
    ShrListener update;
    ShrListener finish;
};

struct BindingState {
    std::vector<std::unique_ptr<BoundClass>> classes;
};

BindingState& B()
{
    static BindingState state;
    return state;
}

void ForwardUpdate(const void* payload, void* user)
{
    auto* forwarder = static_cast<Forwarder*>(user);
    // Only a message that no handler listens to, or no block declares, is refused: then nobody is there to tell.
    (void)ShrCallMessage(forwarder->bound->updateMessage, payload);
}

void ForwardFinish(ShrObject* object, void* user)
{
    auto* forwarder = static_cast<Forwarder*>(user);
    // As for the update: a refusal means nobody listens.
    (void)ShrCallMessage(forwarder->bound->finishMessage, object);
    // The finish walk reads the next node first, so the forwarder may take its nodes off and go. Taking a listener
    // off an object only unlinks it and drops its reference, which cannot fail.
    (void)ShrRemoveUpdateListener(object, forwarder->update);
    (void)ShrRemoveFinishListener(object, forwarder->finish);  // only unlinks: cannot fail
    forwarder->~Forwarder();
    ShrMemFree(forwarder);
}

void OnCreate(ShrObject* object, const void*, void* user)
{
    void* memory = ShrMemAlloc(sizeof(Forwarder));
    if (memory == nullptr)
        return;
    auto* forwarder = new (memory) Forwarder{};
    forwarder->bound = static_cast<BoundClass*>(user);
    forwarder->update.onPayload = ForwardUpdate;
    forwarder->update.user = forwarder;
    forwarder->finish.onFinish = ForwardFinish;
    forwarder->finish.user = forwarder;
    // Adding a listener to an object links it and takes a reference, which cannot fail.
    (void)ShrAddUpdateListener(object, forwarder->update);
    (void)ShrAddFinishListener(object, forwarder->finish);  // only links: cannot fail
}

}  // namespace

int SndBindRegistryClasses(std::span<const SndRegistryClassBinding> classes)
{
    int hooked = 0;
    for (const SndRegistryClassBinding& binding : classes) {
        auto bound = std::make_unique<BoundClass>();
        if (ShrFindClass(bound->objectClass, binding.objectClass) != kShrOk)
            continue;
        // A message that no block declares leaves its handle unresolved, and forwarding to it does nothing: the
        // forwarders above then have nobody to tell.
        (void)ShrFindMessage(bound->updateMessage, binding.updateMessage);
        (void)ShrFindMessage(bound->finishMessage, binding.finishMessage);  // an unknown name keeps its start value
        bound->hook.onCreate = OnCreate;
        bound->hook.user = bound.get();
        if (ShrAddClassHook(bound->objectClass, bound->hook) != kShrOk)
            continue;
        B().classes.push_back(std::move(bound));
        ++hooked;
    }
    return hooked;
}

void SndUnbindRegistryClasses()
{
    // A hook is refused only when its class's block is gone, and its hook list went with it: nothing is left linked.
    for (std::unique_ptr<BoundClass>& bound : B().classes)
        (void)ShrRemoveClassHook(bound->objectClass, bound->hook);  // only unlinks: cannot fail
    B().classes.clear();
}

}  // namespace audio
