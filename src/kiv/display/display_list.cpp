/*
 * Keeps a sprite's children in a list ordered by rising depth and steps that list along the
 * sprite's timeline. Children join through Insert, which takes one reference for the list, and
 * leave through Remove, which gives it back; teardown empties the list at once instead. Playing on
 * by one frame applies that frame's records to the list as it stands, while a jump first works out
 * the placements in force at the target and then changes what differs. Both ways end by setting
 * the current frame and queueing its action blocks in the animation pool. Advance drives this from
 * parent to children, firing clip events on the way.
 */
#include "kiv/display/display_list.h"

#include <algorithm>
#include <map>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/listeners.h"
#include "kiv/display/clip_properties.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/display/text_field.h"
#include "kiv/movies/movie_links.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

// None means the character cannot be placed: PlaceFrom then gives up before it clears the depth,
// so whatever stands there stays.
KivValueType InstanceTypeOf(KivCharacterType kind)
{
    switch (kind) {
    case KivCharacterType::Shape:
        return KivValueType::ShapeInstance;
    case KivCharacterType::EditText:
        return KivValueType::EditTextInstance;
    case KivCharacterType::Sprite:
        return KivValueType::SpriteInstance;
    case KivCharacterType::MorphShape:
        return KivValueType::MorphShapeInstance;
    case KivCharacterType::StaticText:
        return KivValueType::StaticTextInstance;
    default:
        return KivValueType::None;
    }
}

KivSpriteData* SpriteDataOf(KivCIH* instance)
{
    // A clip that a movie was loaded into becomes a movie root, and stays a sprite on its parent's list: its
    // timeline and its children step with the parent's.
    if (!instance || (instance->getVtblIndex() != KivValueType::SpriteInstance &&
                      instance->getVtblIndex() != KivValueType::MovieRoot))
        return nullptr;
    return dynamic_cast<KivSpriteData*>(instance->KivCIHGetCharacterData());
}

/// Everything that lists an instance lets go of it.
void Unlist(KivCIH* instance)
{
    (void)KivMouseEventClips().Remove(instance);
    (void)KivKeyListeners().Remove(instance);
    (void)KivMouseListeners().Remove(instance);
    // Repeats until RemoveClipAction returns false, so a clip with several queued actions loses
    // all of them.
    if (KivAnimationPoolData* data = KivPoolData()) {
        data->ForgetClip(instance);
        while (data->GetActionPool().RemoveClipAction(instance)) {
        }
    }
}

/// The placement state of a frame: the place record in force at each depth, and the frame it came from.
struct Placement {
    // Null for a child that was on the list when a forward jump began and that no skipped record
    // has touched; such a child is left as it is.
    const KivFrameRecord* record;
    uint32_t character;
    // Compared with the child's placedFrame in Rebuild, so that the same character placed anew in
    // another frame counts as a different instance.
    int32_t frame;
};

}  // namespace

void KivPlacedData::RemoveFromParent(KivCIH& instance)
{
    // An instance without a parent, or whose parent holds no sprite data, is on no list, and
    // nothing happens.
    KivCIH* parent = instance.Parent();
    if (KivSpriteData* list = SpriteDataOf(parent))
        list->RemoveAt(*parent, instance.Depth());
}

KivSpriteData::KivSpriteData(const KivMovieImage& movie, uint32_t character) : movie_(movie), character_(character) {}

KivSpriteData::~KivSpriteData()
{
    // The list is emptied before the references are dropped, so code reached from a release finds
    // no half-released children here.
    std::vector<Child> children;
    children.swap(children_);
    for (Child& child : children)
        KivUnref(child.instance);
    if (entry_ && KivCounterDec(entry_) == 0)
        delete entry_;
}

void KivSpriteData::HoldEntry(KivMovieEntry* entry)
{
    // The new entry is counted before the old one is let go: handing in the entry already held
    // takes a count of 1 to 2 and back to 1, not to 0 and deletion.
    KivCounterInc(entry);
    if (entry_ && KivCounterDec(entry_) == 0)
        delete entry_;
    entry_ = entry;
}

KivActionProgram* KivSpriteData::Program() const
{
    return entry_ && entry_->Movie() ? entry_->Movie()->program.get() : nullptr;
}

const KivTimeline* KivSpriteData::Timeline() const
{
    // The character table can have gaps, so a number within range is tested as well. A null
    // timeline makes FrameCount 0, and with that GotoFrame and ExecuteFrame turn down every frame.
    if (character_ >= movie_.characters.size() || !movie_.characters[character_])
        return nullptr;
    return &movie_.characters[character_]->timeline;
}

int32_t KivSpriteData::FrameCount() const
{
    const KivTimeline* timeline = Timeline();
    return timeline ? static_cast<int32_t>(timeline->frames.size()) : 0;
}

int32_t KivSpriteData::FrameOfLabel(const QvStringC& label) const
{
    const KivTimeline* timeline = Timeline();
    return timeline ? timeline->FrameOfLabel(label) : -1;
}

std::vector<KivCIH*> KivSpriteData::Children() const
{
    // A snapshot: changes to the list made later do not show in it, and no references are taken
    // for the caller.
    std::vector<KivCIH*> children;
    for (const Child& child : children_)
        children.push_back(child.instance);
    return children;
}

size_t KivSpriteData::Slot(const KivCIH* child) const
{
    // An instance that is not on the list gives children_.size(), so callers compare the result
    // with the size before they index.
    return static_cast<size_t>(std::find_if(children_.begin(), children_.end(),
                                            [child](const Child& entry) { return entry.instance == child; }) -
                               children_.begin());
}

const KivImageCharacter* KivSpriteData::DefinitionOf(const KivCIH* child) const
{
    // Children without a link to a definition give null. These are the empty sprites and the text
    // fields made by PlaceTextField, since only PlaceFrom records a link.
    const size_t slot = Slot(child);
    if (slot >= children_.size() || !children_[slot].from.source)
        return nullptr;
    const KivImportLink& from = children_[slot].from;
    const auto& characters = from.source->characters;
    return from.character < characters.size() && characters[from.character] ? &*characters[from.character] : nullptr;
}

const KivMovieImage& KivSpriteData::MovieOf(const KivCIH* child) const
{
    const size_t slot = Slot(child);
    return slot < children_.size() && children_[slot].from.source ? *children_[slot].from.source : movie_;
}

uint32_t KivSpriteData::CharacterOf(const KivCIH* child) const
{
    // An instance that is not on the list gives the sprite's own character number, which cannot be
    // told from a real answer; KivPlaceCopy checks membership first for that reason.
    for (const Child& entry : children_) {
        if (entry.instance == child)
            return entry.character;
    }
    return character_;
}

int32_t KivSpriteData::ClipDepthOf(const KivCIH* child) const
{
    for (const Child& entry : children_) {
        if (entry.instance == child)
            return entry.clipDepth;
    }
    return kNoClipDepth;
}

void KivSpriteData::SetClipDepth(const KivCIH* child, int32_t clipDepth)
{
    for (Child& entry : children_) {
        if (entry.instance == child)
            entry.clipDepth = clipDepth;
    }
}

size_t KivSpriteData::Find(int32_t depth) const
{
    // Returns children_.size() for a free depth, the same convention as Slot.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].instance->Depth() == depth)
            return i;
    }
    return children_.size();
}

KivCIH* KivSpriteData::ChildAt(int32_t depth) const
{
    const size_t slot = Find(depth);
    return slot < children_.size() ? children_[slot].instance : nullptr;
}

KivCIH* KivNewSpriteInstance(const KivMovieImage& movie, uint32_t character, KivCIH* parent)
{
    return new KivCIH(KivValueType::SpriteInstance, std::make_unique<KivSpriteData>(movie, character), parent);
}

KivCIH* KivSpriteData::PlaceCharacter(KivCIH& sprite, uint32_t character, int32_t depth, const QvStringC& name,
                                      int32_t frame)
{
    // The empty sprite's number bypasses Resolve and is linked straight to this movie, which is
    // how PlaceFrom recognises it.
    const bool empty = character == kEmptySpriteCharacter;
    const KivImportLink from = empty ? KivImportLink{&movie_, character} : movie_.Resolve(character);
    return PlaceFrom(sprite, from, character, depth, name, frame);
}

KivCIH* KivSpriteData::PlaceLinked(KivCIH& sprite, KivImportLink from, int32_t depth, const QvStringC& name,
                                   int32_t frame)
{
    // The link is checked here because PlaceFrom indexes the source's character table without a
    // test of its own.
    const bool known =
        from.source && from.character < from.source->characters.size() && from.source->characters[from.character];
    return known ? PlaceFrom(sprite, from, from.character, depth, name, frame) : nullptr;
}

KivImportLink KivSpriteData::LinkOf(const KivCIH* child) const
{
    const size_t slot = Slot(child);
    return slot < children_.size() ? children_[slot].from : KivImportLink{};
}

KivCIH* KivSpriteData::PlaceFrom(KivCIH& sprite, KivImportLink from, uint32_t character, int32_t depth,
                                 const QvStringC& name, int32_t frame)
{
    // The number alone does not make an empty sprite; the link must point at this movie too, as
    // PlaceCharacter sets it up.
    const bool empty = character == kEmptySpriteCharacter && from.source == &movie_;
    if (!from.source)
        return nullptr;
    const KivMovieImage& movie = *from.source;
    const KivValueType type =
        empty ? KivValueType::SpriteInstance : InstanceTypeOf(movie.characters[from.character]->kind);
    if (type == KivValueType::None)
        return nullptr;
    // Comes after the type check, so a character that cannot be placed does not cost the depth its
    // present occupant. Insert relies on the depth being free.
    RemoveAt(sprite, depth);
    KivCIH* instance = nullptr;
    // The new sprite is given the movie that holds its definition, not the placing one, so its own
    // character numbers are looked up where they were defined.
    if (type == KivValueType::SpriteInstance)
        instance = KivNewSpriteInstance(movie, from.character, &sprite);
    else if (type == KivValueType::EditTextInstance)
        instance = new KivCIH(type, std::make_unique<KivTextFieldData>(movie.characters[from.character]->text, &movie),
                              &sprite);
    else
        instance = new KivCIH(type, std::make_unique<KivPlacedData>(), &sprite);
    if (!instance)
        return nullptr;
    KivCIH* placed = Insert(sprite, *instance, character, depth, name, frame);
    // Insert creates the entry without a link, so it is added afterwards. An empty sprite stays
    // without one, and ApplyRegisteredClass therefore passes it over.
    if (placed && !empty)
        children_[Slot(placed)].from = from;
    return placed;
}

KivCIH* KivSpriteData::PlaceTextField(KivCIH& sprite, std::unique_ptr<KivEditTextDefinition> definition, int32_t depth,
                                      const QvStringC& name)
{
    RemoveAt(sprite, depth);
    auto* instance = new KivCIH(KivValueType::EditTextInstance,
                                std::make_unique<KivTextFieldData>(std::move(definition), &movie_), &sprite);
    if (!instance)
        return nullptr;
    return Insert(sprite, *instance, kScriptTextCharacter, depth, name, static_cast<int32_t>(kCihPlacedByScript));
}

KivCIH* KivSpriteData::Insert(KivCIH& sprite, KivCIH& placed, uint32_t character, int32_t depth, const QvStringC& name,
                              int32_t frame)
{
    KivCIH* instance = &placed;
    instance->SetDepth(depth);
    // This is the list's own reference; Remove releases it.
    instance->AddRef();
    // Goes in front of the first child with a greater depth: with children at 1, 4 and 9, a new
    // one at 5 lands before 9.
    const auto at = std::find_if(children_.begin(), children_.end(),
                                 [depth](const Child& child) { return child.instance->Depth() > depth; });
    children_.insert(at, Child{instance, character, frame});
    if (name.GetLength() != 0) {
        instance->SetName(name);
        // The name becomes a member of the parent if it is unset or already refers to an instance.
        // Any other value that a script stored under it stays, and of two instances with one name
        // the later placed gets the member.
        KivValue* holder = sprite.Lookup(name);
        if (!holder || !holder->isCIH() || holder == instance)
            sprite.Set(name, instance);
    }
    if (KivTextFieldData* field = KivTextFieldOf(instance)) {
        // A bound field shows its variable, or gives the variable its initial text when the variable is unset.
        if (field->variable.GetLength() != 0)
            field->SetVariable(*instance, QvStringC(field->variable));
        field->change = kiv_change::kPlaced;
        if (KivParameters().textFieldsListenToMouse == 1)
            KivTextFieldJoinMouseLists(*instance);
    }
    return instance;
}

void KivSpriteData::Remove(KivCIH& sprite, size_t slot)
{
    // The child leaves the list first, so unload handlers that run further down already find its
    // depth free and cannot reach it through the list.
    KivCIH* instance = children_[slot].instance;
    children_.erase(children_.begin() + static_cast<ptrdiff_t>(slot));
    // Another instance may have taken over the name since, and its member must survive, so the
    // member is removed only while it still refers to this one.
    if (instance->Name().GetLength() != 0 && sprite.Lookup(instance->Name()) == instance)
        sprite.Hash().Remove(instance->Name());
    Unlist(instance);
    KivLoadManager::CancelLoadsFor(instance);
    // For a sprite this fires its unload event and removes its children in turn. The list's
    // reference is still held here, so the instance outlives its handlers.
    if (KivInstanceData* data = instance->KivCIHGetCharacterData())
        data->Unload(*instance);
    // A count above 1 means that someone besides the list holds the instance. It lives on after
    // the release, and the cleared mark tells such holders that it is off the stage;
    // RunFrameActions stops on it.
    if (instance->getRefCount() > 1)
        instance->setIsDefined(false);
    instance->Release();
}

void KivSpriteData::MoveToDepth(KivCIH& child, int32_t depth)
{
    const size_t slot = std::find_if(children_.begin(), children_.end(),
                                     [&child](const Child& entry) { return entry.instance == &child; }) -
                        children_.begin();
    if (slot >= children_.size())
        return;
    const int32_t from = child.Depth();
    if (from == depth)
        return;
    // An occupied depth is swapped, not cleared: moving a child from 3 to 7 sends the occupant of
    // 7 to 3.
    const size_t other = Find(depth);
    if (other < children_.size())
        children_[other].instance->SetDepth(from);
    child.SetDepth(depth);
    // Insert and the order of the children depend on rising depths, so the list is sorted again
    // after the change.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child& a, const Child& b) { return a.instance->Depth() < b.instance->Depth(); });
}

void KivCopyInitObject(KivCIH& clip, KivValue* init)
{
    KivNativeHash* hash = !init || init->isUndefined() ? nullptr : init->GetNativeHash();
    if (!hash)
        return;
    for (KivHashItem* item = hash->FirstEntry(); item; item = hash->NextEntry(item)) {
        const QvStringC name = QvStringC::FromBuffer(item->key);
        // Copying these would replace the clip's own prototype link with that of the init object.
        if (name.EqualNoCase("__proto__") || name.EqualNoCase("prototype"))
            continue;
        clip.Set(name, item->value);
    }
}

KivCIH* KivPlaceCopy(KivCIH& source, int32_t depth, const QvStringC& name, KivValue* init)
{
    KivCIH* parent = source.Parent();
    const KivValueType type = parent ? parent->getVtblIndex() : KivValueType::None;
    auto* list = type == KivValueType::SpriteInstance || type == KivValueType::MovieRoot
                     ? dynamic_cast<KivSpriteData*>(parent->KivCIHGetCharacterData())
                     : nullptr;
    // The source must really stand on its parent's list at its depth; a clip that was already
    // removed cannot be copied.
    if (!list || list->ChildAt(source.Depth()) != &source)
        return nullptr;
    const uint32_t character = list->CharacterOf(&source);
    const KivImportLink from = list->LinkOf(&source);
    const KivMatrix matrix = source.matrix;
    const KivColourTransform colour = source.colour;
    // A copy placed at the source's own depth replaces it, so the source's values are taken first. A copy is made
    // of the definition the source came from, which may lie in another movie.
    constexpr auto kByScript = static_cast<int32_t>(kCihPlacedByScript);
    // An empty sprite has no link and is placed by its character number instead.
    KivCIH* copy = from.source ? list->PlaceLinked(*parent, from, depth, name, kByScript)
                               : list->PlaceCharacter(*parent, character, depth, name, kByScript);
    if (!copy)
        return nullptr;
    copy->matrix = matrix;
    copy->colour = colour;
    // The init members are set before the class is applied, so its constructor already sees them,
    // along with the copied matrix and colour.
    KivCopyInitObject(*copy, init);
    list->ApplyRegisteredClass(*parent, *copy);
    if (copy->getVtblIndex() == KivValueType::SpriteInstance)
        if (KivAnimationPoolData* data = KivPoolData())
            data->AddNewClip(copy);
    return copy;
}

void KivSpriteData::RemoveAt(KivCIH& sprite, int32_t depth)
{
    const size_t slot = Find(depth);
    if (slot < children_.size())
        Remove(sprite, slot);
}

void KivSpriteData::Unload(KivCIH& sprite)
{
    // The event fires while the children are still on the list, so the handler can reach them;
    // they go afterwards, from the highest depth down.
    KivFireClipEvent(sprite, kiv_clip_event::kUnload, 0);
    while (!children_.empty())
        Remove(sprite, children_.size() - 1);
}

void KivSpriteData::ReleaseValues()
{
    std::vector<Child> children;
    children.swap(children_);
    for (Child& child : children)
        KivUnref(child.instance);
}

void KivSpriteData::MarkValues() const
{
    // A child without a name has no member in the parent that leads to it, so the list has to mark
    // its children itself.
    for (const Child& child : children_)
        KivMark(child.instance);
}

void KivSpriteData::Place(KivCIH& sprite, const KivFrameRecord& record, int32_t frame)
{
    const bool move = (record.flags & kiv_place::kMove) != 0;
    const bool hasCharacter = (record.flags & kiv_place::kHasCharacter) != 0;
    KivCIH* instance = ChildAt(record.depth);
    // A move record with an occupant at its depth changes that occupant, even if the record names
    // a character. With the depth empty, a record that names a character places it, and one that
    // does not has no effect.
    const bool placesNew = !(move && instance) && hasCharacter;
    if (placesNew)
        instance = PlaceCharacter(sprite, record.character, record.depth, record.name, frame);
    if (!instance)
        return;
    SetClipDepth(instance, record.clipDepth);
    // Once a script has taken over the placement, later move records of the timeline leave its
    // matrix and colour alone.
    if (!(move && instance->placementOverridden)) {
        if ((record.flags & kiv_place::kHasMatrix) != 0)
            instance->matrix = record.matrix;
        if ((record.flags & kiv_place::kHasColour) != 0)
            instance->colour = record.colour;
    }
    // Runs after the matrix and colour are set, so that scripts started here see the instance in
    // place. Initialize and construct actions come before the class constructor.
    if (placesNew) {
        RegisterClipActions(*instance, record);
        ApplyRegisteredClass(sprite, *instance);
    }
}

void KivSpriteData::ApplyRegisteredClass(KivCIH& sprite, KivCIH& child)
{
    KivNativeHash* classes = KivRegisteredClasses();
    const size_t slot = Slot(&child);
    if (!classes || child.getVtblIndex() != KivValueType::SpriteInstance || slot >= children_.size() ||
        !children_[slot].from.source)
        return;
    const KivImportLink from = children_[slot].from;
    KivValue* constructor = nullptr;
    // A character can be exported under several names; the first one registered with a script
    // function decides.
    for (const KivImageExport& entry : from.source->exports) {
        if (entry.character != from.character)
            continue;
        if (KivValue* registered = classes->Lookup(entry.name); registered && registered->isScriptFunction()) {
            constructor = registered;
            break;
        }
    }
    if (!constructor)
        return;
    // Held across the calls below, because a script may register another class under the name and
    // so drop the table's reference.
    KivRef(constructor);
    KivValue* prototype = constructor->GetNativeHash()->GetPrototype();
    // Linked before the constructor runs, so that the constructor can already use the methods of
    // the class.
    if (prototype)
        child.Hash().Set__Proto__(prototype);
    // The class's init-clip actions belong to the movie that holds the definition; only this movie's are reached.
    KivInstanceData* rootData = sprite.Root() ? sprite.Root()->KivCIHGetCharacterData() : nullptr;
    KivMovieEntry* entry = rootData ? rootData->MovieEntry() : nullptr;
    if (from.source == &movie_ && entry && entry->Movie())
        RunInitActions(*entry->Movie(), &sprite, static_cast<int32_t>(from.character));
    KivActionInterpreter& interpreter = KivInterpreter();
    child.SetInCtor(true);
    const int32_t token = interpreter.ProtectedEnter();
    const uint32_t base = interpreter.StackCount();
    interpreter.CallFunctionValue(&child, constructor, 0);
    // Drops the constructor's result and leaves the stack as high as it was before the call.
    interpreter.PopTo(base);
    interpreter.ProtectedExit(token);
    child.SetInCtor(false);
    KivNativeHash* inherited = prototype ? prototype->GetNativeHash() : nullptr;
    // Checked after the constructor, which may itself have added handlers; both the clip's own
    // members and those of the prototype count.
    const bool mouseEvents = child.Hash().HasEventHandler(kMouseAndKeyEventMask) != 0 ||
                             (inherited && inherited->HasEventHandler(kMouseAndKeyEventMask) != 0);
    // The constructor may have removed the clip, and a removed one must not join the list again
    // after Unlist took it off.
    if (mouseEvents && child.getIsDefined() && !KivMouseEventClips().Contains(&child))
        (void)KivMouseEventClips().Add(&child);
    KivUnref(constructor);
}

void KivSpriteData::RegisterClipActions(KivCIH& instance, const KivFrameRecord& record)
{
    auto* placed = dynamic_cast<KivPlacedData*>(instance.KivCIHGetCharacterData());
    if (!placed || (record.flags & kiv_place::kHasClipActions) == 0 || record.clipActions.empty() ||
        placed->clipActions)
        return;
    placed->clipActions = &record.clipActions;
    // Collects the events of all the record's actions in one mask.
    for (const KivClipAction& action : record.clipActions)
        placed->clipEventMask |= action.events & kClipActionEventBits;
    if (instance.getVtblIndex() != KivValueType::SpriteInstance)
        return;
    if ((placed->clipEventMask & kMouseAndKeyEventMask) != 0 && !KivMouseEventClips().Contains(&instance))
        (void)KivMouseEventClips().Add(&instance);
    // These two kinds run once, at placement. Their bits are then cleared from the mask, which
    // leaves the events that can still come.
    for (const KivClipAction& action : record.clipActions) {
        if ((action.events & (kInitializeActions | kConstructActions)) != 0)
            KivRunClipAction(instance, action);
    }
    placed->clipEventMask &= ~(kInitializeActions | kConstructActions);
}

void KivSpriteData::ExecuteFrame(KivCIH& sprite, int32_t frame)
{
    const KivTimeline* timeline = Timeline();
    if (!timeline || frame < 0 || frame >= FrameCount())
        return;
    for (const KivFrameRecord& record : timeline->frames[static_cast<size_t>(frame)]) {
        if (record.kind == KivFrameRecordKind::Place)
            Place(sprite, record, frame);
        else if (record.kind == KivFrameRecordKind::Remove)
            RemoveAt(sprite, record.depth);
        else if (record.kind == KivFrameRecordKind::InitClipActions)
            RunInitClipActions(sprite, record);
    }
    // Set after the records are applied, so scripts run by a placement still find the previous
    // frame in current_.
    current_ = frame;
    QueueFrameActions(sprite, frame);
}

void KivSpriteData::RunInitClipActions(KivCIH& sprite, const KivFrameRecord& record)
{
    // The run-once marks live in the definition of the movie the sprite belongs to.
    KivInstanceData* rootData = sprite.Root() ? sprite.Root()->KivCIHGetCharacterData() : nullptr;
    KivMovieEntry* entry = rootData ? rootData->MovieEntry() : nullptr;
    if (entry && entry->Movie())
        RunInitActions(*entry->Movie(), &sprite, static_cast<int32_t>(record.character));
}

void KivSpriteData::QueueFrameActions(KivCIH& sprite, int32_t frame)
{
    KivAnimationPoolData* data = KivPoolData();
    const KivTimeline* timeline = Timeline();
    if (!data || !timeline)
        return;
    // The blocks are queued rather than run, so the frame's display changes are complete before
    // its actions are processed.
    for (const KivFrameRecord& record : timeline->frames[static_cast<size_t>(frame)]) {
        if (record.kind == KivFrameRecordKind::Actions && record.block.program)
            data->addActionBack(record.block, &sprite, 0, KivFrameActionId(frame));
    }
}

void KivSpriteData::Rebuild(KivCIH& sprite, int32_t frame)
{
    const bool backwards = frame < current_;
    // Not tested for null: GotoFrame and Advance come here only with a target frame below
    // FrameCount, which needs a timeline.
    const KivTimeline* timeline = Timeline();
    std::map<int32_t, Placement> placements;
    // A forward jump starts from the children present now, a backward one from nothing. Children
    // above the timeline's depths belong to scripts and are left out.
    for (const Child& child : children_) {
        if (!backwards && child.instance->Depth() <= kHighestTimelineDepth)
            placements[child.instance->Depth()] = {nullptr, child.character, child.placedFrame};
    }
    // From frame 3, a jump to 7 reads frames 4 to 7, while a jump to 1 reads 0 and 1.
    for (int32_t f = backwards ? 0 : current_ + 1; f <= frame; ++f) {
        for (const KivFrameRecord& record : timeline->frames[static_cast<size_t>(f)]) {
            if (record.kind == KivFrameRecordKind::Remove) {
                placements.erase(record.depth);
            } else if (record.kind == KivFrameRecordKind::Place) {
                Placement& at = placements[record.depth];
                // A placement starts a new entry, and a later move replaces only its record. If
                // frame 2 places character 5 and frame 6 moves it, the entry holds frame 6's
                // record with character 5 and frame 2.
                const bool replaces = (record.flags & kiv_place::kHasCharacter) != 0 &&
                                      ((record.flags & kiv_place::kMove) == 0 || !at.record);
                if (replaces)
                    at = {&record, record.character, f};
                else if (at.record || at.frame >= 0)
                    at.record = &record;
            }
        }
    }
    // Instances without a placement go when going backwards; mismatching ones are replaced.
    for (size_t i = children_.size(); i-- > 0;) {
        const Child child = children_[i];
        const int32_t depth = child.instance->Depth();
        if (depth > kHighestTimelineDepth || depth < 0)
            continue;
        const auto found = placements.find(depth);
        if (found == placements.end()) {
            if (backwards)
                Remove(sprite, i);
            continue;
        }
        // A child of character 5 placed in frame 2 is kept only if the entry says 5 and 2; the
        // same character placed again in frame 6 makes a new instance.
        if (found->second.character != child.character || found->second.frame != child.placedFrame)
            Remove(sprite, i);
    }
    for (const auto& [depth, placement] : placements) {
        KivCIH* instance = ChildAt(depth);
        if (!instance && placement.record) {
            KivFrameRecord record = *placement.record;
            // The record in force may be a mere move, so it is turned into a placement of the
            // entry's character. The entry's frame is passed on as well, so that the next jump
            // recognises the instance.
            record.flags |= kiv_place::kHasCharacter;
            record.flags &= ~kiv_place::kMove;
            record.character = placement.character;
            Place(sprite, record, placement.frame);
            // A sprite that a goto brings back runs its first frame when the new clips are processed.
            KivCIH* placed = ChildAt(depth);
            if (placed && placed->getVtblIndex() == KivValueType::SpriteInstance)
                if (KivAnimationPoolData* data = KivPoolData())
                    data->AddNewClip(placed);
        } else if (instance && placement.record && !instance->placementOverridden) {
            if ((placement.record->flags & kiv_place::kHasMatrix) != 0)
                instance->matrix = placement.record->matrix;
            if ((placement.record->flags & kiv_place::kHasColour) != 0)
                instance->colour = placement.record->colour;
        }
    }
    current_ = frame;
    QueueFrameActions(sprite, frame);
}

void KivSpriteData::RunFrameActions(KivCIH& sprite, int32_t frame)
{
    const KivTimeline* timeline = Timeline();
    if (!timeline || frame < 0 || frame >= FrameCount())
        return;
    // Copied out before the first block runs, since a script may replace the sprite's data and
    // with it this timeline.
    std::vector<KivActionBlock> blocks;
    for (const KivFrameRecord& record : timeline->frames[static_cast<size_t>(frame)]) {
        if (record.kind == KivFrameRecordKind::Actions && record.block.program)
            blocks.push_back(record.block);
    }
    // A block may remove the sprite or load a movie into it; the rest then no longer belong to it.
    KivRef(&sprite);
    for (const KivActionBlock& block : blocks) {
        // The reference keeps the sprite but not this data object, so after a block has run the
        // loop compares the address and uses no members.
        if (!sprite.getIsDefined() || sprite.KivCIHGetCharacterData() != this)
            break;
        KivInterpreter().Run(block, &sprite, kOpenRun, block.program);
    }
    KivUnref(&sprite);
}

void KivSpriteData::GotoFrame(KivCIH& sprite, int32_t frame, bool play)
{
    // Applied before the frame is checked, so a goto to the current frame or to one out of range
    // still starts or stops the clip.
    playing_ = play;
    if (frame < 0 || frame >= FrameCount() || frame == current_)
        return;
    // From frame 4, going to 5 applies that one frame; going to 6 or back to 3 needs a rebuild.
    if (frame == current_ + 1)
        ExecuteFrame(sprite, frame);
    else
        Rebuild(sprite, frame);
}

void KivSpriteData::Advance(KivCIH& sprite)
{
    if (playing_) {
        const int32_t count = FrameCount();
        // With 10 frames, frame 9 is followed by a rebuild at 0. A clip of one frame stays where
        // it is, so its actions are not queued again at each step.
        const int32_t next = current_ + 1;
        if (next < count)
            ExecuteFrame(sprite, next);
        else if (count > 1)
            Rebuild(sprite, 0);
        else if (count == 0)
            current_ = 0;  // a clip made empty by a script shows its one frame, which holds nothing
    }
    // A clip's first advance is its load, not a frame entered; a movie's root enters its first frame as well.
    if (!justLoaded_ || sprite.getVtblIndex() == KivValueType::MovieRoot)
        KivFireClipEvent(sprite, kiv_clip_event::kEnterFrame, 0);
    if (justLoaded_) {
        // Cleared before the handler runs, so an advance reached from it does not fire the load
        // event twice.
        justLoaded_ = false;
        KivFireClipEvent(sprite, kiv_clip_event::kLoad, 0);
    }
    // The list is taken after this sprite's own step, so children placed by the new frame advance
    // at once; those that a sibling adds during the loop wait for the next step.
    for (KivCIH* child : Children()) {
        if (KivSpriteData* data = SpriteDataOf(child)) {
            // A child's handlers may remove it, and the reference keeps it alive until its advance
            // has returned.
            KivRef(child);
            data->Advance(*child);
            KivUnref(child);
        }
    }
}

}  // namespace kiv
