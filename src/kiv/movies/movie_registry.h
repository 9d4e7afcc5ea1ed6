// The registry of movie files and their loading: entries by file name (letters folded, "\" taken as "/") with a
// state machine (requested, loading, data arrived, ready, attached), the resolution of imports between movies
// before a movie becomes ready, and the load manager that attaches ready movies to the targets that asked for them.
// The host reads the files and hands the bytes back through `KivMovieDataArrived`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kiv/movies/movie_definition.h"
#include "kiv/values/qv_string.h"

namespace kiv {

class KivCIH;

enum class KivMovieState : uint8_t { Requested = 1, Loading = 2, DataArrived = 3, Ready = 4, Attached = 5 };

class KivMovieEntry {
public:
    explicit KivMovieEntry(const QvStringC& fileName);
    ~KivMovieEntry();
    KivMovieEntry(const KivMovieEntry&) = delete;
    KivMovieEntry& operator=(const KivMovieEntry&) = delete;

    [[nodiscard]] const QvStringC& FileName() const { return fileName_; }
    [[nodiscard]] KivMovieState State() const { return state_; }
    void SetState(KivMovieState state) { state_ = state; }
    [[nodiscard]] KivMovieDefinition* Movie() const { return movie_.get(); }
    [[nodiscard]] KivHostObject HostHandle() const { return hostHandle_; }
    [[nodiscard]] int32_t Count() const { return count_; }

private:
    friend int32_t KivCounterInc(KivMovieEntry* entry);
    friend int32_t KivCounterDec(KivMovieEntry* entry);
    friend void KivMovieDataArrived(KivMovieEntry*, std::unique_ptr<KivMovieDefinition>, KivHostObject);
    int32_t count_ = 0;
    QvStringC fileName_;
    KivMovieState state_ = KivMovieState::Requested;
    std::unique_ptr<KivMovieDefinition> movie_;
    KivHostObject hostHandle_ = nullptr;
};

int32_t KivCounterInc(KivMovieEntry* entry);
/// At 0 the entry is destroyed.
int32_t KivCounterDec(KivMovieEntry* entry);
[[nodiscard]] bool KivMovieNamesEqual(const QvStringC& a, const QvStringC& b);

class KivMovieRegistry {
public:
    /// The entry with a reference taken, or null.
    [[nodiscard]] static KivMovieEntry* Find(const QvStringC& name);
    [[nodiscard]] static KivMovieEntry* FindReady(const QvStringC& name);
    /// The existing or a new entry, with a reference taken for the caller.
    [[nodiscard]] static KivMovieEntry* Request(const QvStringC& name);
    [[nodiscard]] static bool ImportsReady(const KivMovieEntry* entry);
    static void Process();
    static void Unload(const QvStringC& name);
    static void Create();
    static void Destroy();
    [[nodiscard]] static uint32_t EntryCount();
    /// Counted references to up to `max` entries, released by `ReleaseSnapshot`.
    static std::vector<KivMovieEntry*> Snapshot(uint32_t max);
    static void ReleaseSnapshot(std::vector<KivMovieEntry*>& snapshot);
};

/// The host's delivery of a decoded movie (the loader of the image makes the definition); null data changes
/// nothing. Releases the loading reference either way.
void KivMovieDataArrived(KivMovieEntry* entry, std::unique_ptr<KivMovieDefinition> movie, KivHostObject handle);

/// Gives a target a movie's code and frame duration without any timeline.
void KivAttachPlainMovieRoot(KivCIH& target, KivMovieEntry& entry);

class KivLoadManager {
public:
    static void LoadMovie(const char* fileName, const char* targetPath);
    static void Process();
    static void AddReady(KivMovieEntry* entry);
    [[nodiscard]] static bool IsImportedByPending(const KivMovieEntry* entry);
    static void Replace(KivMovieEntry* entry, KivCIH* target);
    /// Drops every load record of the target, which is leaving its display list, so that no movie attaches to it.
    static void CancelLoadsFor(KivCIH* target);
    static void Create();
    static void Destroy();
    /// Builds a loaded movie's root instance data; installed by the display-list code.
    static void SetAttachHook(std::function<void(KivCIH& target, KivMovieEntry& entry)> attach);
};

}  // namespace kiv
