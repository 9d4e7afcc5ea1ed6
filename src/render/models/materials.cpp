/*
 * Hands out counted material records and gives each a slot array sized for its pass kind. One
 * process-wide state holds the record pool, the slot classes, the dynamic-texture names and the
 * material being edited. The MaterialSet functions take no material: MaterialEdit or
 * MaterialListEdit picks the target first, and without one they change nothing. The list functions
 * build on this, so loading a model's list creates, edits and fills one material after another.
 * The record pool must be set up before materials are created, and a record goes back to it, with
 * its slots, at the last reference.
 */
#include "render/models/materials.h"

#include "render/textures/name_table.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace render {

namespace {

/// One size class: arrays of `slots` slots carved from one block, handed out from a free list.
struct SlotClass {
    // Owns the slots that the free pointers and the materials' arrays point into, so it must not
    // be resized or replaced while a material holds an array from it.
    std::vector<MaterialSlot> block;
    std::vector<MaterialSlot*> free;
};

/// The directory's name of the set that a model's materials look their textures up in.

struct MaterialState {
    // Sized once by MaterialPoolInit; lists and the free stack keep raw pointers into it, so it
    // must not grow while materials are live.
    std::vector<Material> pool;
    std::vector<Material*> free;
    // Indexed by slot count, so an array's origin is also its class index. Index 0 stays unused,
    // since a material with no slots holds no array.
    std::array<SlotClass, kMaxMaterialSlots + 1> classes;
    uint32_t live = 0;
    // Heap arrays held at the moment: ResizeSlots counts up and GiveSlots counts down.
    uint32_t heapArrays = 0;
    Material* edited = nullptr;
    const std::vector<std::string>* dynamicNames = nullptr;
};

MaterialState& State()
{
    static MaterialState state;
    return state;
}

PassObject* DefaultPass()
{
    return PassFind(nullptr);
}

// Returns the array to where slotOrigin says it came from, then leaves the material without slots.
// With kNoSlotArray nothing is returned, so calling it twice in a row does no harm.
void GiveSlots(Material& material)
{
    MaterialState& s = State();
    if (material.slotOrigin == kSlotsFromHeap) {
        delete[] material.slots;
        --s.heapArrays;
    } else if (material.slotOrigin >= 0) {
        s.classes[static_cast<size_t>(material.slotOrigin)].free.push_back(material.slots);
    }
    material.slots = nullptr;
    material.slotCount = 0;
    material.slotOrigin = kNoSlotArray;
}

/// Slots for a pass kind of `needed` slots, the first ones carried over; false when the kind needs more slots than
/// any material may have (the material is then left as it was).
bool ResizeSlots(Material& material, uint32_t needed)
{
    if (needed > kMaxMaterialSlots)
        return false;
    MaterialState& s = State();
    MaterialSlot* slots = nullptr;
    int8_t origin = kNoSlotArray;
    uint32_t count = 0;
    // Tries the exact class first, then larger ones. With needed 3 and free records only in class
    // 4, n = 3 is skipped and n = 4 is taken, so the material ends up with 4 slots and origin 4.
    // The slot count can therefore be larger than the pass kind asks for.
    for (uint32_t n = std::max(needed, 1u); needed > 0 && n <= kMaxMaterialSlots && slots == nullptr; ++n) {
        if (s.classes[n].free.empty())
            continue;
        slots = s.classes[n].free.back();
        s.classes[n].free.pop_back();
        origin = static_cast<int8_t>(n);
        count = n;
    }
    if (needed > 0 && slots == nullptr) {
        slots = new MaterialSlot[needed];
        origin = kSlotsFromHeap;
        count = needed;
        ++s.heapArrays;
    }
    // A recycled class array still holds the slots of its last owner, so it is cleared before the
    // old slots are copied in; slots beyond the old count stay at their defaults.
    std::fill(slots, slots + count, MaterialSlot{});
    std::copy_n(material.slots, std::min(count, material.slotCount), slots);
    // The old array goes back only after its contents are copied. Pointers to the material's
    // earlier slots are stale from here on, even when the slot count has not changed.
    GiveSlots(material);
    material.slots = slots;
    material.slotCount = count;
    material.slotOrigin = origin;
    return true;
}

/// The slot a parameter names in the edited material, or nothing.
MaterialSlot* SlotNamed(NameRef parameter)
{
    Material* m = State().edited;
    if (m == nullptr || m->pass == nullptr)
        return nullptr;
    // An index needs no pass definition, unlike a name. The cast turns a negative index into a
    // huge one, which the bound check rejects.
    if (parameter.IsIndex())
        return static_cast<uint32_t>(parameter.index) < m->slotCount ? &m->slots[parameter.index] : nullptr;
    if (parameter.text == nullptr || m->pass->definition == nullptr)
        return nullptr;
    const PassParameter* p = PassFindParameter(*m->pass->definition, parameter.text, PassParameterKind::Texture);
    // The slot is checked against the array as well, because the definition's slot number alone
    // does not prove that the material has that slot.
    return p != nullptr && p->slot < m->slotCount ? &m->slots[p->slot] : nullptr;
}

// Unlike SlotNamed, this works on a material without a pass, as it looks at the slot count alone.
MaterialSlot* SlotAt(uint32_t slot)
{
    Material* m = State().edited;
    return m != nullptr && slot < m->slotCount ? &m->slots[slot] : nullptr;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int32_t DynamicIndex(std::string_view name)
{
    const std::vector<std::string>* names = State().dynamicNames;
    if (names == nullptr)
        return -1;
    // Runs from the end, so of equal names the highest position wins: in {"a", "b", "A"} the name
    // "a" gives 2.
    for (size_t i = names->size(); i-- > 0;)
        if (EqualNoCase((*names)[i], name))
            return static_cast<int32_t>(i);
    return -1;
}

std::string_view NameOf(const Material* material)
{
    return material != nullptr && material->source != nullptr ? std::string_view(material->source->name)
                                                              : std::string_view();
}

void Hold(MaterialList& list, size_t index, Material* material)
{
    // The new reference is taken before the old one is released. If both are the same material
    // with a count of 1, the other order would reset it and return it to the pool first. The null
    // check matters too, since MaterialCreate makes a new material when given null.
    Material* held = material != nullptr ? MaterialCreate(material) : nullptr;
    MaterialRelease(list.materials[index]);
    list.materials[index] = held;
}

bool DrawsTheSame(const Material& a, const Material& b)
{
    if (a.source != b.source || a.pass != b.pass || a.values[0] != b.values[0])
        return false;
    // Compares just the slots that the pass kind uses. Two materials may have arrays of different
    // sizes for the same pass, depending on which class had a free record, and the surplus slots
    // must not make them differ.
    const uint32_t slots = a.pass != nullptr ? std::min({a.pass->textureSlots, a.slotCount, b.slotCount}) : 0;
    return std::equal(a.slots, a.slots + slots, b.slots, [](const MaterialSlot& x, const MaterialSlot& y) {
        return x.texture == y.texture && x.clut == y.clut && x.dynamicTexture == y.dynamicTexture &&
               x.constants == y.constants;
    });
}

}  // namespace

// --- pools ---

void MaterialPoolInit(uint32_t records)
{
    MaterialState& s = State();
    s.pool.assign(records, Material{});
    s.free.clear();
    // Pushed in reverse, so the first material created is the first record of the pool. Records
    // handed out before this call are no longer valid.
    for (auto it = s.pool.rbegin(); it != s.pool.rend(); ++it)
        s.free.push_back(&*it);
    s.live = 0;
    s.edited = nullptr;
}

void MaterialPoolFree()
{
    MaterialState& s = State();
    // Only heap arrays need deleting one by one. Arrays from a size class belong to that class's
    // block, which MaterialSlotClassesFree drops.
    for (Material& material : s.pool)
        if (material.inUse && material.slotOrigin == kSlotsFromHeap)
            GiveSlots(material);
    s.pool = {};
    s.free.clear();
    s.live = 0;
    s.edited = nullptr;
}

// Replaces the class's block, so no material may still hold an array from it. Counts outside 1 to
// kMaxMaterialSlots are ignored.
void MaterialSlotClassInit(uint32_t slots, uint32_t records)
{
    if (slots == 0 || slots > kMaxMaterialSlots)
        return;
    SlotClass& c = State().classes[slots];
    c.block.assign(size_t{slots} * records, MaterialSlot{});
    c.free.clear();
    // Array r starts at slot r * slots. With 4 slots and 3 records the starts 8, 4 and 0 are
    // pushed, and the array at 0 is handed out first.
    for (size_t r = records; r-- > 0;)
        c.free.push_back(&c.block[r * slots]);
}

// Materials that hold class arrays must be released before this, because their slots vanish with
// the blocks.
void MaterialSlotClassesFree()
{
    for (SlotClass& c : State().classes)
        c = SlotClass{};
}

uint32_t MaterialsLive()
{
    return State().live;
}

uint32_t MaterialSlotArraysFromHeap()
{
    return State().heapArrays;
}

// --- materials ---

Material* MaterialCreate(Material* existing)
{
    // A null argument asks for a new record, which starts with 0 references and gets its first one
    // below. Callers that merely want to share must therefore rule out null themselves.
    if (existing == nullptr) {
        MaterialState& s = State();
        if (s.free.empty())
            return nullptr;
        existing = s.free.back();
        s.free.pop_back();
        *existing = Material{};
        existing->inUse = true;
        ++s.live;
        MaterialReset(*existing);
    }
    ++existing->references;
    return existing;
}

void MaterialRelease(Material* material)
{
    // A record that is already back in the pool is left alone, so it does not enter the free list
    // twice.
    if (material == nullptr || !material->inUse)
        return;
    if (--material->references > 0)
        return;
    MaterialState& s = State();
    // Stops the setters from writing into a record that is about to be free.
    if (s.edited == material)
        s.edited = nullptr;
    // The reset must come before GiveSlots, because it gives the material slots for the default
    // pass. The other way round the free record would keep an array, and the next MaterialCreate
    // would overwrite the pointer to it.
    MaterialReset(*material);
    GiveSlots(*material);
    material->inUse = false;
    s.free.push_back(material);
    --s.live;
}

void MaterialReset(Material& material)
{
    material.source = nullptr;
    material.values = {};
    PassObject* pass = DefaultPass();
    material.pass = pass;
    (void)ResizeSlots(material, pass != nullptr ? pass->textureSlots : 0);
    // ResizeSlots carries the old slots over, so they are cleared here.
    std::fill(material.slots, material.slots + material.slotCount, MaterialSlot{});
}

void MaterialCopy(Material& destination, const Material& source)
{
    if (&destination == &source)
        return;
    // The destination's own array is returned first, since the assignment below overwrites its
    // pointer and origin.
    GiveSlots(destination);
    const bool inUse = destination.inUse;
    destination = source;
    destination.inUse = inUse;
    // After the assignment these fields describe the source's array. Without clearing them,
    // ResizeSlots would hand that array back to the pool while the source still uses it.
    destination.slots = nullptr;
    destination.slotCount = 0;
    destination.slotOrigin = kNoSlotArray;
    (void)ResizeSlots(destination, source.pass != nullptr ? source.pass->textureSlots : 0);
    std::copy_n(source.slots, std::min(source.slotCount, destination.slotCount), destination.slots);
}

void MaterialEdit(Material* material)
{
    State().edited = material;
}

Material* MaterialEdited()
{
    return State().edited;
}

void MaterialSetPass(PassObject* pass)
{
    Material* m = State().edited;
    if (m == nullptr || pass == nullptr)
        return;
    // The pass changes only once the slots fit it. A pass kind that needs more than
    // kMaxMaterialSlots leaves both the pass and the slots as they were.
    if (ResizeSlots(*m, pass->textureSlots))
        m->pass = pass;
}

void MaterialSetPassByName(const char* path)
{
    if (path != nullptr)
        MaterialSetPass(PassFind(path));
}

void MaterialSetTexture(NameRef parameter, TextureRecord* texture)
{
    if (MaterialSlot* slot = SlotNamed(parameter))
        slot->texture = texture;
}

void MaterialSetTextureIndex(uint32_t slot, TextureRecord* texture)
{
    MaterialSetTexture(NameRef::Index(static_cast<int32_t>(slot)), texture);
}

void MaterialSetClut(NameRef parameter, ClutRecord* clut)
{
    if (MaterialSlot* slot = SlotNamed(parameter))
        slot->clut = clut;
}

void MaterialSetTextureAndClut(NameRef parameter, TextureRecord* texture, ClutRecord* clut)
{
    if (MaterialSlot* slot = SlotNamed(parameter)) {
        slot->texture = texture;
        slot->clut = clut;
    }
}

void MaterialSetTextureFromModel(NameRef parameter, const Model* model, const char* texture, const char* palette,
                                 int32_t n)
{
    if (texture == nullptr)
        return;
    // Both lookups are stored together, so this replaces the slot's palette even when just a
    // texture name is given. A null texture name changes neither.
    MaterialSetTextureAndClut(parameter, ModelFindTexture(model, texture),
                              ModelFindClut(model, palette != nullptr ? palette : texture, n));
}

void MaterialSetClutFromModel(NameRef parameter, const Model* model, const char* name, int32_t n)
{
    if (name == nullptr)
        return;
    MaterialSetClut(parameter, ModelFindClut(model, name, n));
}

void MaterialSetSlot(uint32_t slot, TextureRecord* texture, ClutRecord* clut)
{
    if (MaterialSlot* s = SlotAt(slot)) {
        s->texture = texture;
        s->clut = clut;
    }
}

void MaterialSetSlotTexture(uint32_t slot, TextureRecord* texture)
{
    if (MaterialSlot* s = SlotAt(slot))
        s->texture = texture;
}

void MaterialSetSlotClut(uint32_t slot, ClutRecord* clut)
{
    if (MaterialSlot* s = SlotAt(slot))
        s->clut = clut;
}

void MaterialSetValue(const char* parameter, uint32_t word)
{
    Material* m = State().edited;
    if (m == nullptr || parameter == nullptr || m->pass == nullptr || m->pass->definition == nullptr)
        return;
    const PassParameter* p = PassFindParameter(*m->pass->definition, parameter, PassParameterKind::Any);
    if (p != nullptr && p->valueIndex < m->values.size())
        m->values[p->valueIndex] = word;
}

void MaterialSetValue4(const char* parameter, const std::array<uint32_t, 4>& words)
{
    Material* m = State().edited;
    if (m == nullptr || parameter == nullptr || m->pass == nullptr || m->pass->definition == nullptr)
        return;
    const PassParameter* p = PassFindParameter(*m->pass->definition, parameter, PassParameterKind::Any);
    if (p == nullptr)
        return;
    // Words that would run past the four values are dropped: with a value index of 2, words 0 and
    // 1 go to values 2 and 3, and the other two are ignored.
    for (size_t i = 0; i < words.size() && p->valueIndex + i < m->values.size(); ++i)
        m->values[p->valueIndex + i] = words[i];
}

void MaterialFillFromDef(const MaterialEntry& entry)
{
    Material* m = State().edited;
    if (m == nullptr)
        return;
    // The pass comes first because it decides how many slots there are to fill.
    MaterialSetPassByName(entry.pass.c_str());
    const size_t names = std::min<size_t>({entry.textures.size(), m->slotCount, kMaterialTextureNames});
    for (size_t i = 0; i < names; ++i) {
        const char* name = entry.textures[i].c_str();
        // A null model means a lookup by path through the directory, so the model's set must be
        // entered there before this runs.
        m->slots[i].texture = ModelFindTexture(nullptr, name);
        m->slots[i].clut = ModelFindClut(nullptr, name, 0);
        // Resolved against the names set at this moment, so SetDynamicTextureNames has to come
        // first; a name that is not among them gives -1.
        m->slots[i].dynamicTexture = DynamicIndex(entry.textures[i]);
    }
    // Kept as a pointer, not a copy: the material table must outlive the material, as name
    // searches and DrawsTheSame read this field.
    m->source = &entry;
}

void SetDynamicTextureNames(const std::vector<std::string>* names)
{
    // The vector stays the caller's and must live as long as it is set. Indices already stored in
    // slots do not follow a change of names.
    State().dynamicNames = names;
}

const std::vector<std::string>* DynamicTextureNames()
{
    return State().dynamicNames;
}

// --- lists ---

void MaterialListInit(MaterialList& list, size_t count)
{
    // Overwrites the entries without releasing them, so a list that holds materials must go
    // through MaterialListFree first.
    list.materials.assign(count, nullptr);
}

bool MaterialListFromImage(const ModelImage& image, Model& set, MaterialList& list)
{
    MaterialListFree(list);
    if (!image.materials)
        return true;
    // Entered before the build, which finds the textures through the directory. On failure the
    // list stays empty.
    if (!ModelDirectoryAdd(kModelSetName, &set))
        return false;
    MaterialListInitFromMatl(list, &*image.materials);
    MaterialListBuild(list, *image.materials);
    return true;
}

void MaterialListInitFromMatl(MaterialList& list, const MaterialTable* table)
{
    MaterialListInit(list, table != nullptr ? table->size() : 0);
}

void MaterialListBuild(MaterialList& list, const MaterialTable& table)
{
    const size_t count = std::min(list.materials.size(), table.size());
    for (size_t i = 0; i < count; ++i) {
        // When the pool is used up the entry stays null and is skipped, while the rest of the
        // table is still tried.
        if (MaterialListEdit(list, i) != nullptr)
            MaterialFillFromDef(table[i]);
    }
    // Ends the editing, so that a later setter does not change the last material of the list.
    MaterialEdit(nullptr);
}

void MaterialListFree(MaterialList& list)
{
    for (Material*& material : list.materials) {
        MaterialRelease(material);
        material = nullptr;
    }
    list.materials.clear();
}

Material* MaterialListAt(const MaterialList& list, size_t index)
{
    return index < list.materials.size() ? list.materials[index] : nullptr;
}

Material* MaterialListEdit(MaterialList& list, size_t index)
{
    if (index >= list.materials.size()) {
        // Clears the edited material too, so that setters called after a failed edit do not hit
        // the one edited before.
        MaterialEdit(nullptr);
        return nullptr;
    }
    if (list.materials[index] == nullptr)
        list.materials[index] = MaterialCreate(nullptr);
    // Edits the record itself, so every list that shares it sees the change; MaterialListClone
    // first gives the entry one of its own.
    MaterialEdit(list.materials[index]);
    return list.materials[index];
}

Material* MaterialListEditByName(MaterialList& list, std::string_view name)
{
    const int32_t index = MaterialListFind(list, name);
    if (index < 0) {
        MaterialEdit(nullptr);
        return nullptr;
    }
    return MaterialListEdit(list, static_cast<size_t>(index));
}

int32_t MaterialListFindWith(const MaterialList& list, std::string_view name, MaterialNameCompare compare)
{
    // The first match wins. Materials without a source are passed over, as NameOf would give them
    // an empty name that a comparison could accept.
    for (size_t i = 0; i < list.materials.size(); ++i)
        if (list.materials[i] != nullptr && list.materials[i]->source != nullptr &&
            compare(name, NameOf(list.materials[i])))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t MaterialListFind(const MaterialList& list, std::string_view name)
{
    return MaterialListFindWith(list, name, [](std::string_view a, std::string_view b) { return a == b; });
}

int32_t MaterialListFindWild(const MaterialList& list, const char* pattern)
{
    if (pattern == nullptr)
        return -1;
    for (size_t i = 0; i < list.materials.size(); ++i) {
        const Material* m = list.materials[i];
        if (m != nullptr && m->source != nullptr && NameWildcardEqual(pattern, m->source->name.c_str()))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Leaves the edited material as it is, so it can be called in the middle of an edit.
void MaterialListSetSlotIndex(MaterialList& list, std::string_view name, uint32_t slot, int32_t value)
{
    const int32_t index = MaterialListFind(list, name);
    Material* m = index >= 0 ? MaterialListAt(list, static_cast<size_t>(index)) : nullptr;
    if (m != nullptr && slot < m->slotCount)
        m->slots[slot].dynamicTexture = value;
}

void MaterialListShare(MaterialList& destination, size_t destinationIndex, const MaterialList& source,
                       size_t sourceIndex)
{
    if (destinationIndex >= destination.materials.size())
        return;
    // A source index past the end gives null, which empties the destination entry and releases
    // what it held.
    Hold(destination, destinationIndex, MaterialListAt(source, sourceIndex));
}

void MaterialListClone(MaterialList& list, size_t index)
{
    if (index >= list.materials.size())
        return;
    Material* shared = list.materials[index];
    Material* copy = MaterialCreate(nullptr);
    if (copy == nullptr)
        return;  // the pool is used up: the entry keeps the shared material
    if (shared != nullptr) {
        MaterialCopy(*copy, *shared);
        // MaterialCopy also copies the reference count. If three entries shared the material, the
        // copy would start at 3 and never return to the pool.
        copy->references = 1;
    }
    // Released after the copy, since this may be the last reference and would reset the material
    // being copied. An empty entry simply gets a fresh material.
    MaterialRelease(shared);
    list.materials[index] = copy;
}

void MaterialListCloneMany(MaterialList& list, std::span<const int32_t> indices)
{
    // {2, 5, -1, 7} clones entries 2 and 5 and stops; 7 is not reached.
    for (int32_t index : indices) {
        if (index < 0)
            return;
        MaterialListClone(list, static_cast<size_t>(index));
    }
}

void MaterialListShareEqual(MaterialList& list, const MaterialList& other)
{
    for (size_t i = 0; i < list.materials.size(); ++i)
        for (Material* candidate : other.materials) {
            // Read again for each candidate, because Hold may have replaced the entry and released
            // the former material. The search goes on after a match, which is why the last equal
            // candidate stays.
            Material* own = list.materials[i];
            if (own != nullptr && candidate != nullptr && own != candidate && DrawsTheSame(*own, *candidate))
                Hold(list, i, candidate);
        }
}

}  // namespace render
