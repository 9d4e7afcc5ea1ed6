/*
 * Takes a movie from a file name to the clip that shows it, through the states Requested, Loading,
 * DataArrived, Ready and Attached. KivLoadManager::LoadMovie records which target waits for which
 * entry, the registry's Process fetches data through the host and links imports, and the load
 * manager's Process attaches ready entries to their waiting targets. Both managers work on one
 * shared state object. Entries are counted by hand: the entry list, a pending record, the ready
 * list, a running host load and a plain root hold a reference each, and the code that brings the
 * count to zero deletes the entry.
 */
#include "kiv/movies/movie_registry.h"

#include <algorithm>

#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/movies/movie_links.h"
#include "kiv/runtime/recording.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

// Bounds the recursion of UnloadDepth when movies import from each other.
constexpr uint32_t kMaxImportDepth = 64;

// Ties an entry to the clip it is to fill and holds a reference on both. The record stays in the
// list after attaching, with attached set, until its target is loaded again, cancelled or the
// manager is destroyed.
struct PendingLoad {
    KivMovieEntry* entry;
    KivCIH* target;
    bool attached;
};

/// The instance data of a loaded movie's root when no display code has built a richer one.
class KivMovieRootData final : public KivInstanceData {
public:
    // The reference keeps the entry, and with it the program that Program() hands out, alive for
    // as long as the root has this data, even after the registry has dropped the entry.
    explicit KivMovieRootData(KivMovieEntry* entry) : entry_(entry) { KivCounterInc(entry_); }
    ~KivMovieRootData() override
    {
        if (KivCounterDec(entry_) == 0)
            delete entry_;
    }
    [[nodiscard]] KivActionProgram* Program() const override
    {
        return entry_->Movie() ? entry_->Movie()->program.get() : nullptr;
    }
    [[nodiscard]] KivMovieEntry* MovieEntry() const override { return entry_; }

private:
    KivMovieEntry* entry_;
};

struct RegistryState {
    bool alive = false;
    /// Newest first; each entry here holds the registry's reference.
    std::vector<KivMovieEntry*> entries;
    // Attached records remain here too, which IsImportedByPending relies on.
    std::vector<PendingLoad> pending;
    std::vector<KivMovieEntry*> ready;
    // Set by AddReady and watched by KivLoadManager::Process, which starts its round again when an
    // entry was added during an attach.
    bool readyChanged = false;
    std::function<void(KivCIH&, KivMovieEntry&)> attach;
};
RegistryState state;

void Release(KivMovieEntry* entry)
{
    if (entry && KivCounterDec(entry) == 0)
        delete entry;
}

// Only removes the pointer; the registry's reference is left for the caller to drop. Calling it
// for an entry that is not listed changes nothing.
void UnlinkEntry(KivMovieEntry* entry)
{
    std::erase(state.entries, entry);
}

void DropPendingFor(KivCIH* target)
{
    // Walking backwards keeps the indices still to be visited valid after an erase. The record is
    // copied and taken out of the list before its references go, since either release may destroy
    // its object.
    for (size_t i = state.pending.size(); i-- > 0;) {
        if (state.pending[i].target != target)
            continue;
        PendingLoad record = state.pending[i];
        state.pending.erase(state.pending.begin() + static_cast<std::ptrdiff_t>(i));
        Release(record.entry);
        record.target->Release();
    }
}

void UnloadDepth(const QvStringC& name, uint32_t depth);

/// The target's display goes: a root whose functions still live waits in the pending-unload list and a fresh
/// placeholder takes its place; otherwise its data is dropped and it becomes a placeholder itself.
KivCIH* ClearTarget(KivCIH* target)
{
    // KivPendingUnloadAdd comes last because it has an effect: the clip may enter the list only
    // when the other conditions hold. The caller must go on with the returned clip, which in this
    // case is not the one it passed in.
    if (target->getVtblIndex() == KivValueType::MovieRoot && target->KivCIHGetFunctionCount() != 0 &&
        !target->Parent() && KivPendingUnloadAdd(target)) {
        auto* fresh = new KivCIH(KivValueType::WaitingRoot, nullptr, nullptr);
        if (!fresh)
            return target;
        fresh->SetName(target->Name());
        KivSetLevelRoot(target->Depth(), fresh);
        return fresh;
    }
    // The data gets its Unload call while it still belongs to the target; only then is it removed.
    if (KivInstanceData* data = target->KivCIHGetCharacterData())
        data->Unload(*target);
    target->SetCharacterData(nullptr);
    target->ChangeType(KivValueType::WaitingRoot);
    return target;
}

}  // namespace

KivMovieEntry::KivMovieEntry(const QvStringC& fileName) : fileName_(fileName) {}

KivMovieEntry::~KivMovieEntry()
{
    UnlinkEntry(this);
    // Before this state there is neither a decoded movie nor a host handle to give back. The test
    // relies on the order of the states. The decoded movie goes first because it was built over
    // the host's image, which unloadMovie hands back.
    if (state_ >= KivMovieState::DataArrived) {
        movie_.reset();
        if (KivHost().unloadMovie)
            KivHost().unloadMovie(hostHandle_);
    }
}

int32_t KivCounterInc(KivMovieEntry* entry)
{
    return ++entry->count_;
}

// Returns the new count and never deletes; the caller must delete the entry at zero, as Release
// does.
int32_t KivCounterDec(KivMovieEntry* entry)
{
    return --entry->count_;
}

// Compares names with ASCII case and slash direction ignored: "ui\hud" equals "UI/Hud", as the
// backslash folds to '/' and 'h' (104) to 'H' (72). Nothing else is normalised, so "./a" and "a"
// differ.
bool KivMovieNamesEqual(const QvStringC& a, const QvStringC& b)
{
    if (a.GetLength() != b.GetLength())
        return false;
    for (uint32_t i = 0; i < a.GetLength(); ++i) {
        auto fold = [](char c) {
            if (c == '\\')
                return '/';
            return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// The returned entry carries a new reference that the caller must release, unlike the one from
// FindReady, which is only borrowed.
KivMovieEntry* KivMovieRegistry::Find(const QvStringC& name)
{
    for (KivMovieEntry* entry : state.entries) {
        if (KivMovieNamesEqual(entry->FileName(), name)) {
            KivCounterInc(entry);
            return entry;
        }
    }
    return nullptr;
}

KivMovieEntry* KivMovieRegistry::FindReady(const QvStringC& name)
{
    for (KivMovieEntry* entry : state.entries) {
        if (KivMovieNamesEqual(entry->FileName(), name) && entry->State() >= KivMovieState::Ready)
            return entry;
    }
    return nullptr;
}

// Either way the caller owns one reference. For a known name it is the one Find took; a new entry
// is counted twice, once for the list and once for the caller.
KivMovieEntry* KivMovieRegistry::Request(const QvStringC& name)
{
    if (KivMovieEntry* existing = Find(name))
        return existing;
    auto* entry = new KivMovieEntry(name);
    KivCounterInc(entry);
    state.entries.insert(state.entries.begin(), entry);
    KivCounterInc(entry);
    return entry;
}

// Only looks and requests nothing: a movie stays in DataArrived until each of its sources is Ready
// or later. Without imports it passes at once.
bool KivMovieRegistry::ImportsReady(const KivMovieEntry* entry)
{
    const KivMovieDefinition* movie = entry->Movie();
    if (!movie)
        return false;
    return std::all_of(movie->imports.begin(), movie->imports.end(),
                       [](const KivImport& import) { return FindReady(import.sourceMovie) != nullptr; });
}

void KivMovieRegistry::Process()
{
    bool again = true;
    // Another pass follows whenever an entry became ready, since that may complete the imports of
    // one already visited. If A imports from B and stands before it in the list, the first pass
    // readies B, the second A, and the third finds nothing to do.
    while (again) {
        again = false;
        // A copy, because a host callback may request further movies and so insert into the list.
        const std::vector<KivMovieEntry*> entries = state.entries;
        for (KivMovieEntry* entry : entries) {
            if (entry->State() == KivMovieState::Requested) {
                // The state must be Loading before the host is called, as KivMovieDataArrived
                // accepts data in that state only and the host may deliver during the call. The
                // reference taken next belongs to the load and is released there.
                entry->SetState(KivMovieState::Loading);
                KivCounterInc(entry);
                if (KivHost().loadMovie)
                    KivHost().loadMovie(entry->FileName().c_str(), entry);
            } else if (entry->State() == KivMovieState::DataArrived && ImportsReady(entry)) {
                entry->SetState(KivMovieState::Ready);
                KivMovieDefinition& movie = *entry->Movie();
                movie.importSources.clear();
                // One element per import, null included, because ImportSourceId and LinkImports
                // use the same index for both tables.
                for (const KivImport& import : movie.imports) {
                    KivMovieEntry* source = FindReady(import.sourceMovie);
                    movie.importSources.push_back(source ? source->Movie() : nullptr);
                }
                LinkImports(movie, entry->HostHandle());
                KivLoadManager::AddReady(entry);
                if (KivIsPlayingBack())
                    KivRecordedMovies::NoteLoaded(entry->FileName());
                again = true;
            }
        }
    }
}

namespace {

// The reference from Find keeps the entry alive through the recursion. The entry is still listed
// while its imports are visited, so two movies that import each other would find one another
// endlessly without the depth limit. At the limit an entry is still removed, but its imports are
// not followed.
void UnloadDepth(const QvStringC& name, uint32_t depth)
{
    KivMovieEntry* entry = KivMovieRegistry::Find(name);
    if (!entry)
        return;
    if (entry->State() == KivMovieState::Loading && KivHost().unloadMovie)
        KivHost().unloadMovie(entry->HostHandle());
    if (entry->State() >= KivMovieState::DataArrived && entry->Movie() && depth < kMaxImportDepth) {
        const std::vector<KivImport> imports = entry->Movie()->imports;
        for (const KivImport& import : imports) {
            KivMovieEntry* source = KivMovieRegistry::FindReady(import.sourceMovie);
            // Sources that a pending or attached record's movie imports from stay loaded.
            if (source && !KivLoadManager::IsImportedByPending(source))
                UnloadDepth(import.sourceMovie, depth + 1);
        }
    }
    // In a circle of imports a deeper call may already have removed this entry and dropped the
    // registry's reference, which must not be dropped twice.
    const bool registered = std::find(state.entries.begin(), state.entries.end(), entry) != state.entries.end();
    if (registered)
        UnlinkEntry(entry);
    // The find's reference, and the registry's when the entry was still listed.
    if (registered)
        KivCounterDec(entry);
    // The count can reach zero only here, since Find's reference was held until now. Roots,
    // records or a running load may still keep the entry; a new request for the name then creates
    // a separate one.
    Release(entry);
}

}  // namespace

void KivMovieRegistry::Unload(const QvStringC& name)
{
    UnloadDepth(name, 0);
}

void KivMovieRegistry::Create()
{
    Destroy();
    state.alive = true;
}

void KivMovieRegistry::Destroy()
{
    // Removing each entry before its release makes the loop end even when others still hold it.
    while (!state.entries.empty()) {
        KivMovieEntry* entry = state.entries.front();
        UnlinkEntry(entry);
        Release(entry);
    }
    state.alive = false;
}

uint32_t KivMovieRegistry::EntryCount()
{
    return static_cast<uint32_t>(state.entries.size());
}

// Takes the newest entries, at most max, with a reference on each; the result has to go through
// ReleaseSnapshot.
std::vector<KivMovieEntry*> KivMovieRegistry::Snapshot(uint32_t max)
{
    std::vector<KivMovieEntry*> snapshot;
    for (KivMovieEntry* entry : state.entries) {
        if (snapshot.size() >= max)
            break;
        KivCounterInc(entry);
        snapshot.push_back(entry);
    }
    return snapshot;
}

void KivMovieRegistry::ReleaseSnapshot(std::vector<KivMovieEntry*>& snapshot)
{
    for (KivMovieEntry* entry : snapshot)
        Release(entry);
    snapshot.clear();
}

// Ends the host's load and gives up its reference whatever the outcome, so the entry may be gone
// on return. A null movie leaves the state as it is, and data for an entry that is not Loading is
// dropped.
void KivMovieDataArrived(KivMovieEntry* entry, std::unique_ptr<KivMovieDefinition> movie, KivHostObject handle)
{
    if (!entry)
        return;
    if (movie && entry->State() == KivMovieState::Loading) {
        entry->movie_ = std::move(movie);
        entry->hostHandle_ = handle;
        entry->state_ = KivMovieState::DataArrived;
        if (KivHost().movieDataParsed)
            KivHost().movieDataParsed(handle);
    }
    Release(entry);
}

void KivLoadManager::LoadMovie(const char* fileName, const char* targetPath)
{
    KivCIH* level0 = KivGetLevelRoot(0);
    if (!level0)
        return;
    // A null or empty path means level 0. A path that does not lead to a clip ends the call with
    // nothing changed.
    KivValue* resolved = targetPath && *targetPath != '\0'
                             ? KivInterpreter().GetVariable(level0, nullptr, QvStringC(targetPath))
                             : level0;
    if (!resolved || !resolved->isCIH(true) || resolved->isUndefined())
        return;
    auto* target = static_cast<KivCIH*>(resolved);
    const QvStringC name(fileName ? fileName : "");
    KivMovieEntry* entry = nullptr;
    // An empty file name starts no load, but the target is still cleared below.
    if (name.GetLength() != 0) {
        entry = KivMovieRegistry::FindReady(name);
        if (entry) {
            // This reference, or the one from Request, passes to the pending record. It is taken
            // before the target is cleared, so the entry is held even when the target was showing
            // this same movie.
            KivCounterInc(entry);
            AddReady(entry);
        } else {
            entry = KivMovieRegistry::Request(name);
        }
    }
    DropPendingFor(target);
    target = ClearTarget(target);
    if (entry) {
        target->AddRef();
        state.pending.push_back({entry, target, false});
    }
}

void KivLoadManager::AddReady(KivMovieEntry* entry)
{
    // An entry already listed neither gains a reference nor causes a new round in Process.
    if (std::find(state.ready.begin(), state.ready.end(), entry) != state.ready.end())
        return;
    KivCounterInc(entry);
    state.ready.push_back(entry);
    state.readyChanged = true;
}

void KivLoadManager::CancelLoadsFor(KivCIH* target)
{
    // A record already attached has done its work; it goes too, so that it no longer holds the leaving clip.
    DropPendingFor(target);
}

// Looks at direct imports only. Attached records count as well, so a source stays needed while a
// target shows a movie that uses it.
bool KivLoadManager::IsImportedByPending(const KivMovieEntry* entry)
{
    for (const PendingLoad& record : state.pending) {
        const KivMovieDefinition* movie = record.entry->Movie();
        if (!movie)
            continue;
        for (const KivImport& import : movie->imports) {
            if (KivMovieNamesEqual(import.sourceMovie, entry->FileName()))
                return true;
        }
    }
    return false;
}

// The caller must hold both entry and target, because the old record's references are dropped
// before the new ones are taken. The entry is not put on the ready list here.
void KivLoadManager::Replace(KivMovieEntry* entry, KivCIH* target)
{
    DropPendingFor(target);
    KivCounterInc(entry);
    target->AddRef();
    state.pending.push_back({entry, target, false});
}

void KivLoadManager::Process()
{
    if (!state.alive)
        return;
    KivMovieRegistry::Process();
    // During playback the ready entries wait in their list until this condition holds.
    if (KivIsPlayingBack() && !KivRecordedMovies::AllIn(3, 2))
        return;
    if (state.ready.empty())
        return;
    bool restart = true;
    while (restart) {
        restart = false;
        state.readyChanged = false;
        // Attaching can call AddReady, which changes state.ready, so the round works on a copy. If
        // attaching A adds B, both loops break and the next round sees both; A's finished records
        // are skipped by their attached flag.
        const std::vector<KivMovieEntry*> ready = state.ready;
        for (KivMovieEntry* entry : ready) {
            for (size_t i = 0; i < state.pending.size(); ++i) {
                PendingLoad& record = state.pending[i];
                if (record.entry != entry || record.attached)
                    continue;
                KivCIH* target = record.target;
                // Set before any call out, so that a restarted round cannot attach the record
                // twice. The target was copied out because such a call may change the pending list
                // and invalidate the record.
                record.attached = true;
                // The first attached movie with a decoded definition sets the version; later ones
                // leave a nonzero version alone.
                if (KivGetMovieVersion() == 0 && entry->Movie())
                    KivSetMovieVersion(ReadMovieVersion(entry->Movie()->versionMarker.View()));
                if (KivInstanceData* data = target->KivCIHGetCharacterData())
                    data->Unload(*target);
                if (state.attach)
                    state.attach(*target, *entry);
                else
                    KivAttachPlainMovieRoot(*target, *entry);
                target->ChangeType(KivValueType::MovieRoot);
                entry->SetState(KivMovieState::Attached);
                if (KivHost().movieLoaded)
                    KivHost().movieLoaded(entry->FileName().c_str(), target->Name().c_str());
                KivRecordMovieAttached(entry->FileName());
                if (state.readyChanged)
                    break;
            }
            if (state.readyChanged) {
                restart = true;
                break;
            }
        }
    }
    std::vector<KivMovieEntry*> ready;
    // Swapped out first, so that releases do not work on the live list. An entry no target waited
    // for, such as a mere import source, loses only this reference and stays registered.
    ready.swap(state.ready);
    for (KivMovieEntry* entry : ready)
        Release(entry);
}

void KivLoadManager::Create()
{
    Destroy();
    state.alive = true;
}

// Gives back the references of records and ready entries. The alive flag and the attach hook stay
// as they are.
void KivLoadManager::Destroy()
{
    std::vector<PendingLoad> pending;
    pending.swap(state.pending);
    for (PendingLoad& record : pending) {
        Release(record.entry);
        record.target->Release();
    }
    std::vector<KivMovieEntry*> ready;
    ready.swap(state.ready);
    for (KivMovieEntry* entry : ready)
        Release(entry);
}

void KivAttachPlainMovieRoot(KivCIH& target, KivMovieEntry& entry)
{
    target.SetCharacterData(std::make_unique<KivMovieRootData>(&entry));
}

// An empty function brings back the plain root. The hook runs after the target's old data had its
// Unload call and before the target becomes a MovieRoot.
void KivLoadManager::SetAttachHook(std::function<void(KivCIH& target, KivMovieEntry& entry)> attach)
{
    state.attach = std::move(attach);
}

}  // namespace kiv
