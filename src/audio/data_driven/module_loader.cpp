/*
 * Turns a binary "SPRG" image into a module of small event-driven programs and runs them. Decoding
 * checks offsets, counts, binding kinds and word indexes before anything is bound, so the later
 * callbacks index without checks of their own. Loading registers the module's banks, resolves its
 * names and hangs a creation hook on each program's class; each object created then gets an
 * instance with its own words, which listeners, watchers and message handlers fill. The periodic
 * runner executes the instances, and an instance whose object finishes is marked ended and swept
 * once no pass is running. The state in P() is shared by all of this, and loading, unloading and
 * stopping change it between SndLock and SndUnlock.
 */
#include "audio/banks.h"
#include "audio/data_driven/program_model.h"
#include "audio/library.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace program {
namespace {

/// How many arguments an operation takes: a fixed part, then whole groups, within a total range.
struct Arity {
    uint8_t minimum;
    uint8_t maximum;
    uint8_t fixed;
    // Size of the repeated group after the fixed part; 0 means there is none, and the count must
    // then equal `fixed`.
    uint8_t group;
};

// Indexed by the operation's number, so the order of the entries is part of the image format. For
// example, {1, 25, 1, 3} accepts 1, 4, 7 and so on up to 25 arguments, and {5, 25, 3, 2} accepts
// 5, 7, 9 up to 25, but not 3, although the fixed part alone would allow it.
constexpr std::array<Arity, kSndProgramOpCount> kArity{{
    {1, 1, 1, 0}, {1, 1, 1, 0},  {1, 1, 1, 0}, {1, 1, 1, 0},  {1, 1, 1, 0},  {1, 25, 1, 3}, {4, 4, 4, 0},  {3, 3, 3, 0},
    {3, 3, 3, 0}, {2, 16, 0, 2}, {6, 6, 6, 0}, {4, 4, 4, 0},  {1, 16, 0, 1}, {1, 16, 0, 1}, {5, 25, 3, 2}, {3, 3, 3, 0},
    {5, 5, 5, 0}, {3, 3, 3, 0},  {4, 4, 4, 0}, {1, 16, 0, 1}, {1, 16, 0, 1}, {2, 16, 1, 1}, {1, 16, 0, 1}, {2, 2, 2, 0},
    {2, 2, 2, 0}, {2, 2, 2, 0},  {2, 2, 2, 0}, {8, 8, 8, 0},  {4, 4, 4, 0},  {3, 3, 3, 0},  {2, 16, 1, 1}, {3, 3, 3, 0},
    {3, 3, 3, 0}, {2, 2, 2, 0},  {2, 2, 2, 0}, {3, 3, 3, 0},  {2, 2, 2, 0},  {1, 1, 1, 0},  {2, 23, 2, 3}, {5, 5, 5, 0},
}};

constexpr uint32_t kVariableInputSize = 4;
constexpr uint32_t kMessageInputSize = 8;
// Bytes before an instruction's arguments. Each argument adds two, so an instruction with four
// arguments takes 6 + 8 = 14 bytes.
constexpr uint32_t kInstructionHeader = 6;

/// Bounded little-endian reads of the image: a read past the end marks the reader failed and answers 0.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> image) : image_(image) {}
    uint8_t U8(uint64_t at) { return Fits(at, 1) ? image_[at] : 0; }
    uint16_t U16(uint64_t at) { return Fits(at, 2) ? static_cast<uint16_t>(image_[at] | image_[at + 1] << 8) : 0; }
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    uint32_t U32(uint64_t at)
    {
        if (!Fits(at, 4))
            return 0;
        return static_cast<uint32_t>(image_[at]) | static_cast<uint32_t>(image_[at + 1]) << 8 |
               static_cast<uint32_t>(image_[at + 2]) << 16 | static_cast<uint32_t>(image_[at + 3]) << 24;
    }
    // The failure is sticky: after one range is refused, each later check is refused too and the
    // numeric reads answer 0. A caller can therefore read several fields and test Failed() once,
    // as DecodeProgram does. The sum is made in 64 bits, so a 32-bit offset of 0xFFFFFFFF plus 2
    // does not wrap round to 1.
    bool Fits(uint64_t at, uint64_t size)
    {
        if (at + size > image_.size())
            failed_ = true;
        return !failed_;
    }
    // The terminating zero must lie inside the image, and the search stops at the image's end. An
    // empty name is accepted; an offset equal to the image's size is not.
    bool Name(uint32_t at, std::string& name)
    {
        if (at >= image_.size())
            return failed_ = true, false;
        const auto* start = reinterpret_cast<const char*>(image_.data() + at);
        const void* end = std::memchr(start, 0, image_.size() - at);
        if (end == nullptr)
            return failed_ = true, false;
        name.assign(start, static_cast<const char*>(end));
        return true;
    }
    [[nodiscard]] bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }
    [[nodiscard]] std::span<const uint8_t> Image() const { return image_; }

private:
    std::span<const uint8_t> image_;
    bool failed_ = false;
};

// `op` must already be known to be below kSndProgramOpCount, because it indexes the table
// directly.
bool ArityHolds(SndProgramOp op, size_t count)
{
    const Arity& a = kArity[static_cast<size_t>(op)];
    if (count < a.minimum || count > a.maximum)
        return false;
    return a.group == 0 ? count == a.fixed : count >= a.fixed && (count - a.fixed) % a.group == 0;
}

// Decodes the instructions from `size` bytes at `offset`. `words` is the program's word count, and
// each result and argument index must be below it, so that an accepted instruction names only
// words its instances have. An empty code range is accepted and gives a program without
// instructions.
bool DecodeCode(Reader& r, uint32_t offset, uint32_t size, uint16_t words, std::vector<Instruction>& code)
{
    if (!r.Fits(offset, size))
        return false;
    uint64_t at = offset;
    const uint64_t end = uint64_t{offset} + size;
    while (at < end) {
        if (at + kInstructionHeader > end)
            return false;
        Instruction instruction;
        const uint8_t op = r.U8(at);
        const uint8_t count = r.U8(at + 1);
        instruction.skip = r.U8(at + 2);
        instruction.result = r.U16(at + 4);
        // The operation number is tested first; the table lookup in ArityHolds depends on that
        // order.
        if (op >= kSndProgramOpCount || !ArityHolds(static_cast<SndProgramOp>(op), count))
            return false;
        instruction.op = static_cast<SndProgramOp>(op);
        at += kInstructionHeader;
        // The arguments must end within the code range, not merely within the image, or an
        // instruction could take in bytes that belong to another table.
        if (at + 2u * count > end || instruction.result >= words)
            return false;
        for (uint8_t i = 0; i < count; ++i) {
            const uint16_t word = r.U16(at + 2u * i);
            if (word >= words)
                return false;
            instruction.arguments.push_back(word);
        }
        at += 2u * count;
        code.push_back(std::move(instruction));
    }
    // Skips can be checked only now that the number of instructions is known. A skip may not
    // exceed the number of instructions after its own: of five, the one at index 3 may skip 1 at
    // most and the last one 0.
    for (size_t i = 0; i < code.size(); ++i)
        if (code[i].skip > code.size() - 1 - i)
            return false;
    return !r.Failed();
}

// Covers both range and kind, so a true answer also permits indexing `bindings` with the same
// number.
bool BindingIs(const Module& module, uint16_t binding, ShrKind kind)
{
    return binding < module.bindings.size() && module.bindings[binding].kind == kind;
}

// Indexes without a check: call it only after BindingIs has accepted the binding, as the
// conditions below do through their order.
int PayloadWords(const Module& module, uint16_t binding)
{
    return SndKnownPayloadWords(module.bindings[binding].name);
}

// Reads the variable and message inputs of the program record at `at`. The bindings must have been
// decoded before, since each input is checked against its binding's kind.
bool DecodeInputs(Reader& r, Module& module, Program& program, uint16_t words, uint64_t at)
{
    const uint16_t variableCount = r.U16(at + 20);
    const uint16_t messageCount = r.U16(at + 22);
    const uint32_t variables = r.U32(at + 24);
    const uint32_t messages = r.U32(at + 28);
    if (!r.Fits(variables, uint64_t{variableCount} * kVariableInputSize) ||
        !r.Fits(messages, uint64_t{messageCount} * kMessageInputSize))
        return false;
    for (uint16_t i = 0; i < variableCount; ++i) {
        const VariableInput input{r.U16(variables + i * kVariableInputSize),
                                  r.U16(variables + i * kVariableInputSize + 2)};
        if (!BindingIs(module, input.binding, ShrKind::Variable) || input.word >= words)
            return false;
        program.variables.push_back(input);
    }
    for (uint16_t i = 0; i < messageCount; ++i) {
        const uint64_t m = messages + uint64_t{i} * kMessageInputSize;
        const MessageInput input{r.U16(m), r.U16(m + 2), r.U16(m + 4), r.U16(m + 6)};
        // The callbacks receive a bare pointer without a length, so the number of words to copy is
        // limited here by the payload size known for the message's name. The destination is
        // limited too: with 20 words in the program, a first word of 10 allows at most 10 copied
        // words.
        if (!BindingIs(module, input.binding, ShrKind::Message) || input.flagWord >= words ||
            input.words > PayloadWords(module, input.binding) || input.firstWord + input.words > words)
            return false;
        program.messages.push_back(input);
    }
    return true;
}

// Fills `program` from its fixed-size record at `at`; the start values, inputs and code lie
// elsewhere in the image and are reached through offsets in that record.
bool DecodeProgram(Reader& r, Module& module, uint64_t at, Program& program)
{
    program.classBinding = r.U16(at);
    program.maximum = r.U16(at + 2);
    const uint16_t words = r.U16(at + 4);
    program.flags = r.U16(at + 6);
    const uint32_t templateAt = r.U32(at + 8);
    program.updateFirst = r.U16(at + 32);
    program.updateWords = r.U16(at + 34);
    program.heldObjects = r.U16(at + 36);
    // A program needs at least one word. The update range is held both to the payload size known
    // for the class's name and to the program's own words, because OnUpdate copies it without
    // further checks.
    if (r.Failed() || words == 0 || words > kSndMaxProgramWords ||
        !BindingIs(module, program.classBinding, ShrKind::Class) || program.heldObjects > kSndMaxHeldObjects ||
        program.updateWords > PayloadWords(module, program.classBinding) ||
        program.updateFirst + program.updateWords > words || !r.Fits(templateAt, uint64_t{words} * 4))
        return false;
    // The template holds one start value per word, and CreateInstance copies it into each new
    // instance.
    for (uint16_t i = 0; i < words; ++i)
        program.templateWords.push_back(static_cast<int32_t>(r.U32(templateAt + 4u * i)));
    return DecodeInputs(r, module, program, words, at) &&
           DecodeCode(r, r.U32(at + 12), r.U32(at + 16), words, program.code);
}

bool DecodeBindings(Reader& r, Module& module)
{
    const uint32_t table = r.U32(8);
    const uint32_t count = r.U32(12);
    // The count is limited before the resize below, so a damaged header cannot ask for a huge
    // allocation.
    if (count > kSndMaxBindings || !r.Fits(table, uint64_t{count} * kSndModuleBindingSize))
        return false;
    module.bindings.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = table + uint64_t{i} * kSndModuleBindingSize;
        Binding& binding = module.bindings[i];
        const uint8_t kind = r.U8(at);
        if (kind > static_cast<uint8_t>(ShrKind::Message) || !r.Name(r.U32(at + 8), binding.name))
            return false;
        binding.kind = static_cast<ShrKind>(kind);
        binding.query.blockId = r.U16(at + 2);
        binding.query.nameId = r.U16(at + 4);
    }
    return true;
}

// Copies each bank into the module. A registered bank must outlive its registration, and the copy
// lets the caller's image go after loading.
bool DecodeBanks(Reader& r, Module& module)
{
    for (size_t b = 0; b < module.banks.size(); ++b) {
        // Offset and size come in pairs of 8 bytes: bank 0 is described at 16 and 20, bank 1 at 24
        // and 28. A size of 0 means the bank is absent, and its offset is then not looked at.
        const uint32_t offset = r.U32(16 + 8 * b);
        const uint32_t size = r.U32(20 + 8 * b);
        if (size == 0)
            continue;
        if (!r.Fits(offset, size))
            return false;
        const std::span<const uint8_t> bank = r.Image().subspan(offset, size);
        if (SndValidateBank(bank) != kSndOk)
            return false;
        module.banks[b].assign(bank.begin(), bank.end());
    }
    return true;
}

}  // namespace

// Builds everything in a local module and moves it over at the end, so `module` is untouched when
// the image is refused. Bindings come first because the programs are checked against them.
bool DecodeModule(std::span<const uint8_t> image, Module& module)
{
    Reader r(image);
    // The size test must come first, as the comparison reads the first four bytes directly and not
    // through the reader.
    if (image.size() < kSndModuleHeaderSize || std::memcmp(image.data(), "SPRG", 4) != 0 ||
        r.U16(4) != kSndModuleVersion)
        return false;
    const uint16_t programs = r.U16(6);
    const uint32_t table = r.U32(32);
    if (programs > kSndMaxPrograms || !r.Fits(table, uint64_t{programs} * kSndModuleProgramSize))
        return false;
    Module decoded;
    if (!DecodeBindings(r, decoded) || !DecodeBanks(r, decoded))
        return false;
    for (uint16_t p = 0; p < programs; ++p) {
        auto program = std::make_unique<Program>();
        if (!DecodeProgram(r, decoded, table + uint64_t{p} * kSndModuleProgramSize, *program))
            return false;
        decoded.programs.push_back(std::move(program));
    }
    module.bindings = std::move(decoded.bindings);
    module.programs = std::move(decoded.programs);
    module.banks = std::move(decoded.banks);
    // A short name lives inside its string, so the queries point at the names only once they are in place.
    for (Binding& binding : module.bindings)
        binding.query.name = binding.name.c_str();
    // The programs keep the address of `module`, so it must not be moved or copied after this;
    // loading holds it behind a unique_ptr for that reason.
    for (std::unique_ptr<Program>& program : module.programs)
        program->module = &module;
    return true;
}

}  // namespace program

namespace {

using namespace program;

struct ProgramsState {
    // Newest first. The modules are held by pointer because programs, hooks and listener nodes
    // keep addresses inside them while this vector grows and shrinks.
    std::vector<std::unique_ptr<Module>> modules;
    int32_t nextId = 0;
    SndPeriodicNode runner;
    bool runnerAdded = false;
    // True while a pass executes instances; ended ones are then only marked, not destroyed.
    bool running = false;
    // Calls to SndRunPrograms that arrived during the current pass.
    int repeats = 0;
    SndModuleNameResolver resolver = nullptr;
};

ProgramsState& P()
{
    static ProgramsState state;
    return state;
}

// Takes the instance's nodes off every list they were put on, then releases what it holds. It must
// run before the instance is freed and while its module's bindings still exist, since the handles
// are read from there. Node i of the watchers and handlers belongs to input i of the program, an
// order BindInstance keeps even for refused inputs.
void DestroyInstanceNow(Instance& instance)
{
    if (instance.object != nullptr) {
        ShrObject* object = instance.object;
        // The listeners hold references of their own; the first removal cannot free the object under the second.
        // Taking a listener off only unlinks it and drops its reference, which cannot fail.
        if (instance.program->flags & kUpdateListener)
            (void)ShrRemoveUpdateListener(object, instance.update.node);  // only unlinks: cannot fail
        if (instance.program->flags & kFinishListener)
            (void)ShrRemoveFinishListener(object, instance.finish.node);  // only unlinks: cannot fail
    }
    Module& module = *instance.program->module;
    // An input is refused only when its block is gone or was never registered; then no list holds its node.
    for (size_t i = 0; i < instance.watchers.size(); ++i)
        (void)ShrUnwatchVariable(module.bindings[instance.program->variables[i].binding].handle,
                                 instance.watchers[i]->node);  // only unlinks: cannot fail
    for (size_t i = 0; i < instance.handlers.size(); ++i)
        (void)ShrRemoveMessageHandler(module.bindings[instance.program->messages[i].binding].handle,
                                      instance.handlers[i]->node);  // only unlinks: cannot fail
    ReleaseInstanceResources(instance);
}

// Erasing moves the later instances down by one, so the index advances only when nothing was
// erased; otherwise the second of two neighbouring ended instances would be missed.
void Sweep(Program& program)
{
    std::vector<std::unique_ptr<Instance>>& instances = program.instances;
    for (size_t i = 0; i < instances.size();) {
        if (instances[i]->ended) {
            DestroyInstanceNow(*instances[i]);
            instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// During a pass the instance may be the very one executing, and erasing it would shift the list
// under the loop, so SndRunPrograms sweeps after the pass. Outside a pass it is destroyed here,
// and the reference is dead on return.
void EndInstance(Instance& instance)
{
    instance.ended = true;
    if (!P().running)
        Sweep(*instance.program);
}

void OnFinish(ShrObject*, void* user)
{
    // Outside a pass this frees the node itself along with its instance, so nothing may use `user`
    // afterwards.
    EndInstance(*static_cast<InstanceNode*>(user)->instance);
}

void OnVariable(const int32_t* value, void* user)
{
    auto* node = static_cast<InstanceNode*>(user);
    node->instance->words[node->instance->program->variables[node->input].word] = *value;
}

// A null payload leaves the words as they were. The range needs no check here because decoding has
// already held it to the program's words.
void CopyPayload(const void* payload, Instance& instance, uint16_t first, uint16_t words)
{
    if (payload == nullptr)
        return;
    const auto* given = static_cast<const int32_t*>(payload);
    for (uint16_t i = 0; i < words; ++i)
        instance.words[first + size_t{i}] = given[i];
}

void OnUpdate(const void* payload, void* user)
{
    Instance& instance = *static_cast<InstanceNode*>(user)->instance;
    CopyPayload(payload, instance, instance.program->updateFirst, instance.program->updateWords);
}

void OnMessage(const void* payload, void* user)
{
    auto* node = static_cast<InstanceNode*>(user);
    const MessageInput& input = node->instance->program->messages[node->input];
    CopyPayload(payload, *node->instance, input.firstWord, input.words);
    // Set after the copy and also for a message without a payload. Two messages arriving before
    // the next pass leave the flag at 1 and the words of the later one.
    node->instance->words[input.flagWord] = 1;
}

// Links the instance to its object and inputs. The instance must already be in its final place,
// since the nodes keep its address.
void BindInstance(Instance& instance)
{
    Program& program = *instance.program;
    Module& module = *program.module;
    if (program.flags & kFinishListener) {
        instance.finish.node.onFinish = OnFinish;
        // Links the node and takes a reference: it cannot fail.
        (void)ShrAddFinishListener(instance.object, instance.finish.node);
    }
    for (uint16_t i = 0; i < program.variables.size(); ++i) {
        auto node = std::make_unique<InstanceNode>();
        node->instance = &instance;
        node->input = i;
        node->node.onChange = OnVariable;
        node->node.user = node.get();
        // A variable that no registered block declares is refused; the input then keeps its start value, as it
        // would under a block that never sets it, and the program runs on. The node is kept so that inputs stay
        // in their order.
        (void)ShrWatchVariable(module.bindings[program.variables[i].binding].handle, node->node);
        instance.watchers.push_back(std::move(node));
    }
    if (program.flags & kUpdateListener) {
        instance.update.node.onPayload = OnUpdate;
        // Links the node and takes a reference: it cannot fail.
        (void)ShrAddUpdateListener(instance.object, instance.update.node);
    }
    for (uint16_t i = 0; i < program.messages.size(); ++i) {
        auto node = std::make_unique<InstanceNode>();
        node->instance = &instance;
        node->input = i;
        node->node.onPayload = OnMessage;
        node->node.user = node.get();
        // As for the variables: a message no registered block declares never arrives, and its flag stays clear.
        (void)ShrAddMessageHandler(module.bindings[program.messages[i].binding].handle, node->node);
        instance.handlers.push_back(std::move(node));
    }
}

void CreateInstance(ShrObject* object, const void*, void* user)
{
    Program& program = *static_cast<Program*>(user);
    // A program at its maximum ignores further objects. Ended instances still waiting for the
    // sweep count as well, and a maximum of 0 creates none.
    if (program.instances.size() >= program.maximum)
        return;
    auto instance = std::make_unique<Instance>();
    instance->program = &program;
    instance->object = object;
    instance->words = program.templateWords;
    instance->finish.instance = instance.get();
    instance->finish.node.user = &instance->finish;
    instance->update.instance = instance.get();
    instance->update.node.user = &instance->update;
    Instance& created = *instance;
    // The instance joins the list before it is bound, so a callback that ends it finds it there to
    // sweep.
    program.instances.push_back(std::move(instance));
    BindInstance(created);
}

void RunnerCallback(SndPeriodicNode&)
{
    SndRunPrograms();
}

// The hook goes first so that no new instance can appear, then the instances, and the banks last,
// once no instance is left to use them.
void UnbindModule(Module& module)
{
    for (std::unique_ptr<Program>& program : module.programs) {
        // Refused only when the class's block is gone, and its hook list with it.
        (void)ShrRemoveClassHook(module.bindings[program->classBinding].handle, program->hook);
        for (std::unique_ptr<Instance>& instance : program->instances)
            DestroyInstanceNow(*instance);
        program->instances.clear();
    }
    for (int slot : module.bankSlots)
        if (slot >= 0)
            (void)SndUnregisterBank(slot);  // this module registered it, so it is not refused
}

void RemoveRunnerWhenIdle()
{
    ProgramsState& p = P();
    if (p.modules.empty() && p.runnerAdded) {
        SndRemovePeriodic(p.runner);
        p.runnerAdded = false;
    }
}

// All or nothing: when one bank is refused, those registered before it are taken out again and the
// slots return to -1. Absent banks keep a slot of -1, which is how the undo loop and UnbindModule
// know to pass over them.
int RegisterBanks(Module& module)
{
    for (size_t b = 0; b < module.banks.size(); ++b) {
        if (module.banks[b].empty())
            continue;
        if (const int result = SndRegisterBank(module.bankSlots[b], module.banks[b]); result != kSndOk) {
            for (size_t undo = 0; undo < b; ++undo)
                if (module.bankSlots[undo] >= 0)
                    (void)SndUnregisterBank(module.bankSlots[undo]);  // registered just above, so not refused
            module.bankSlots = {-1, -1};
            return result;
        }
    }
    return kSndOk;
}

void BindModule(Module& module)
{
    // A name that no registered block declares leaves its handle unresolved; every use of it is then refused and
    // changes nothing (see BindInstance), so a module runs beside blocks that lack some of its names.
    for (Binding& binding : module.bindings) {
        switch (binding.kind) {
        case ShrKind::Variable:
            (void)ShrFindVariable(binding.handle, binding.query);  // an unknown name keeps its start value
            break;
        case ShrKind::Class:
            (void)ShrFindClass(binding.handle, binding.query);  // an unknown name keeps its start value
            break;
        case ShrKind::Message:
            (void)ShrFindMessage(binding.handle, binding.query);  // an unknown name keeps its start value
            break;
        }
    }
    for (std::unique_ptr<Program>& program : module.programs) {
        program->hook.onCreate = CreateInstance;
        program->hook.user = program.get();
        // A class that no registered block declares makes no objects, so its program has nothing to run for.
        (void)ShrAddClassHook(module.bindings[program->classBinding].handle, program->hook);
    }
}

Module* FindModule(int id)
{
    for (std::unique_ptr<Module>& module : P().modules)
        if (module->id == id)
            return module.get();
    return nullptr;
}

}  // namespace

namespace program {

SndModuleNameResolver NameResolver()
{
    return P().resolver;
}

}  // namespace program

// Gives the number of 32-bit words that may be read from a payload. Decoding uses it for messages
// as well as classes, so "Reaction_Event" may fill up to 14 words and "Pause_Event" one; a name
// not listed gets the general limit.
int SndKnownPayloadWords(std::string_view className)
{
    struct Known {
        std::string_view name;
        int words;
    };
    // The event objects' payloads: an intensity; the reaction's fourteen clamped words; one unused word.
    static constexpr Known kKnown[] = {
        {"CrowdAmbient_Event", 1}, {"Reaction_Event", 14}, {"Pause_Event", 1}, {"Whistle_Event", 1}};
    for (const Known& known : kKnown)
        if (known.name == className)
            return known.words;
    return kSndMaxPayloadWords;
}

void SndSetModuleNameResolver(SndModuleNameResolver resolver)
{
    P().resolver = resolver;
}

// Performs the same decoding as a load, then drops the result; nothing is registered or bound.
int SndValidateModule(std::span<const uint8_t> image)
{
    Module module;
    return DecodeModule(image, module) ? kSndOk : kSndDamagedData;
}

// Returns the new module's id, or an error code. Decoding needs no shared state and is done before
// the lock is taken; the returns inside the locked part must unlock by hand.
int SndLoadModule(std::span<const uint8_t> image, const char* name, uint32_t word, SndModuleMemory memory)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    auto module = std::make_unique<Module>();
    if (!DecodeModule(image, *module))
        return kSndDamagedData;
    ProgramsState& p = P();
    SndLock();
    // Banks come before binding, so a refused bank leaves no hook or listener behind that would
    // point into the discarded module.
    if (const int banks = RegisterBanks(*module); banks != kSndOk) {
        SndUnlock();
        return banks;
    }
    // Ids start at 1 and go back to 1 after 0x7FFFFFFF, so they stay positive.
    p.nextId = p.nextId >= 0x7FFFFFFF ? 1 : p.nextId + 1;
    module->id = p.nextId;
    module->name = name != nullptr ? name : "";
    module->word = word;
    SndHooks().unloadPrograms = SndUnloadAllModules;
    SndHooks().stopPrograms = SndStopAllPrograms;
    BindModule(*module);
    const int id = module->id;
    p.modules.insert(p.modules.begin(), std::move(module));
    if (!p.runnerAdded) {
        p.runner.callback = RunnerCallback;
        SndAddPeriodic(p.runner);
        p.runnerAdded = true;
    }
    SndUnlock();
    // Called after the lock is released, and only for a load that succeeded.
    if (memory != nullptr)
        memory(0, word);
    return id;
}

int SndUnloadModule(int id)
{
    ProgramsState& p = P();
    SndLock();
    auto found = std::ranges::find_if(p.modules, [&](const std::unique_ptr<Module>& m) { return m->id == id; });
    if (found == p.modules.end()) {
        SndUnlock();
        return kSndBadHandle;
    }
    // Unbinding must precede the erase: the hooks and nodes on outside lists point into the memory
    // the erase frees.
    UnbindModule(**found);
    p.modules.erase(found);
    RemoveRunnerWhenIdle();
    SndUnlock();
    return kSndOk;
}

void SndUnloadAllModules()
{
    ProgramsState& p = P();
    SndLock();
    for (std::unique_ptr<Module>& module : p.modules)
        UnbindModule(*module);
    p.modules.clear();
    RemoveRunnerWhenIdle();
    SndUnlock();
}

// Releases what the instances hold but leaves them bound and listed, so they execute again in the
// next pass. ReleaseInstanceResources is called once more when such an instance is destroyed, and
// must therefore bear repetition.
void SndStopAllPrograms()
{
    SndLock();
    for (std::unique_ptr<Module>& module : P().modules)
        for (std::unique_ptr<Program>& program : module->programs)
            for (std::unique_ptr<Instance>& instance : program->instances)
                ReleaseInstanceResources(*instance);
    SndUnlock();
}

// A call made from within a pass does not nest; it is counted and answered by another pass. The
// count is cleared at the start of each pass, so three such calls lead to one further pass, not
// three.
void SndRunPrograms()
{
    ProgramsState& p = P();
    if (p.running) {
        ++p.repeats;
        return;
    }
    do {
        p.repeats = 0;
        p.running = true;
        for (std::unique_ptr<Module>& module : p.modules)
            for (std::unique_ptr<Program>& program : module->programs)
                for (size_t i = 0; i < program->instances.size(); ++i)
                    if (!program->instances[i]->ended)
                        RunInstance(*program->instances[i]);
        // Cleared before the sweep, the only point in a pass where ended instances are freed.
        p.running = false;
        for (std::unique_ptr<Module>& module : p.modules)
            for (std::unique_ptr<Program>& program : module->programs)
                Sweep(*program);
    } while (p.repeats > 0);
}

int SndProgramInstances(int moduleId, int program)
{
    Module* module = FindModule(moduleId);
    if (module == nullptr || program < 0 || program >= static_cast<int>(module->programs.size()))
        return kSndBadHandle;
    return static_cast<int>(module->programs[static_cast<size_t>(program)]->instances.size());
}

// Reads from the program's oldest remaining instance. An unknown module, program or word and a
// program without instances all answer 0, which looks the same as a stored 0; SndProgramInstances
// tells whether an instance exists.
int32_t SndProgramWord(int moduleId, int program, int word)
{
    Module* module = FindModule(moduleId);
    if (module == nullptr || program < 0 || program >= static_cast<int>(module->programs.size()))
        return 0;
    const Program& p = *module->programs[static_cast<size_t>(program)];
    if (p.instances.empty() || word < 0 || word >= static_cast<int>(p.instances.front()->words.size()))
        return 0;
    return p.instances.front()->words[static_cast<size_t>(word)];
}

}  // namespace audio
