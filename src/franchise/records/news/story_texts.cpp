// The story texts: variant tables and text files opened with the news screens, one variant per pick and kind.
#include "franchise/records/news/story_texts.h"

#include "core/resource/resource_file.h"
#include "franchise/data/on_demand.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/news/text_fields.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"

#include <array>
#include <vector>

namespace franchise {

namespace {

constexpr size_t kKinds = 3;
constexpr int32_t kNewsSlots = 2;
constexpr size_t kLongestTemplate = 1536;
// A space rather than an empty string, because an empty cache entry means not yet filled: a text
// that can't be had is remembered as blank and not tried again on each request.
constexpr std::string_view kBlank = " ";

// What sets one kind of text apart: its file, the table that lists the variants of each story, the
// field that holds the variant both there and in the pick's row, and the size its text is built
// to.
struct KindInfo {
    std::string_view file;
    FourCc table;
    FourCc field;
    size_t bufferSize;
};

// InfoOf indexes this by the value of StoryTextKind, so the order here must follow that enum.
constexpr std::array<KindInfo, kKinds> kKindInfo{{
    {"strytext.dat", "stTX"_cc, "stTI"_cc, 1024},
    {"stryhdln.dat", "stHD"_cc, "stHI"_cc, 64},
    {"strycptn.dat", "stCP"_cc, "stCI"_cc, 128},
}};

// The files and the cache share the index of the kind. A cache slot stands for a news list and
// holds the text of its pick at rank 0.
struct StoryTextState {
    bool open = false;
    std::array<core::ResFileT*, kKinds> files{};
    std::array<std::vector<std::string>, kKinds> cache;  ///< one text per slot; empty until filled
    int32_t slots = 0;
};
StoryTextState texts;

const KindInfo* InfoOf(StoryTextKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kKinds ? &kKindInfo[index] : nullptr;
}

struct Pick {
    int32_t id = 0;
    int32_t type = 0;
    TeamId team = kNoTeam;
    std::array<int32_t, 3> references{};
};

// A pick that isn't there must come back as a failure, since the callers turn that into a blank
// text or a default value.
DbResult ReadPick(int32_t list, int32_t rank, Pick& pick)
{
    return DbExec("select stEI into ?, stET into ?, TGID into ?, stR1 into ?, stR2 into ?, stR3 into ? from stNP "
                  "where stNI = ? and stRK = ?"_q,
                  &pick.id, &pick.type, &pick.team, &pick.references[0], &pick.references[1], &pick.references[2], list,
                  rank);
}

/// Draws the pick's variant of the kind the first time, and keeps it in the pick's row.
DbResult VariantEnsure(const KindInfo& info, int32_t list, int32_t rank, int32_t& variant)
{
    Pick pick;
    DB_TRY(ReadPick(list, rank, pick));
    DB_TRY(DbExec("select ? into ? from stNP where stNI = ? and stRK = ?"_q, info.field, &variant, list, rank));
    // A variant already in the row is used again, so the pick keeps its wording however often the
    // screens are opened.
    if (variant != kStoryTextNotChosen)
        return DbResult::Ok;
    std::vector<int32_t> variants;
    int32_t item = 0;
    DbScan rows("select ? into ? from ? where stEI = ?"_q, info.field, &item, info.table, pick.id);
    while (rows.Next())
        variants.push_back(item);
    DB_TRY(rows.Result());
    // The draw is used directly as an index, so it relies on FranRandom leaving out its upper
    // bound. With no variants the mark for none is stored as well, which saves looking again.
    variant = variants.empty() ? kStoryNoVariant
                               : variants[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(variants.size())))];
    return DbExec("update stNP set ? = ? where stNI = ? and stRK = ?"_q, info.field, variant, list, rank);
}

}  // namespace

DbResult StoryFilesOpen()
{
    // A failure doesn't stop the loop: the remaining tables and files are still opened, and their
    // kinds of text can be shown.
    DbResult result = DbResult::Ok;
    for (const KindInfo& info : kKindInfo) {
        result = FirstFailure(result, DbLoadTable(info.table));
        ProgressPump();
    }
    for (size_t k = 0; k < kKinds; ++k) {
        // A file still open from an earlier call is kept, so a repeated call doesn't open it
        // twice.
        if (!texts.files[k])
            texts.files[k] = core::ResOpen(kKindInfo[k].file, core::kFsDefaultDevice);
        if (!texts.files[k])
            result = FirstFailure(result, DbResult::ResourceMissing);
        ProgressPump();
    }
    return result;
}

void StoryFilesClose()
{
    // The files were only read and the tables are copies of the story data: a failed close or unload loses nothing.
    for (core::ResFileT*& file : texts.files) {
        if (file)
            (void)core::ResClose(file);
        // StoryFilesOpen opens only where the pointer is null, and StoryTextGet takes null for a
        // missing file.
        file = nullptr;
    }
    for (size_t k = kKinds; k-- > 0;)
        (void)DbUnloadTable(kKindInfo[k].table);  // one left loaded is never saved, and the next open takes it as is
}

// It also empties slots that were filled before, so texts are built anew from the current picks.
void StoryTextCacheCreate(int32_t slots)
{
    texts.slots = std::max(slots, 0);
    for (std::vector<std::string>& cache : texts.cache)
        cache.assign(static_cast<size_t>(texts.slots), std::string{});
}

void StoryTextCacheFree()
{
    texts.slots = 0;
    for (std::vector<std::string>& cache : texts.cache)
        cache.clear();
}

DbResult StoryTextsOpen()
{
    texts.open = true;
    const DbResult opened = StoryFilesOpen();
    // The cache is made even when opening failed; the kinds whose file is missing then read as
    // blank.
    StoryTextCacheCreate(kNewsSlots);
    return opened;
}

void StoryTextsClose()
{
    texts.open = false;
    StoryTextCacheFree();
    StoryFilesClose();
}

bool StoryTextCacheHas(StoryTextKind kind, int32_t slot)
{
    const auto index = static_cast<size_t>(kind);
    return index < kKinds && slot >= 0 && slot < texts.slots && !texts.cache[index][static_cast<size_t>(slot)].empty();
}

size_t StoryPartBufferSize(StoryTextKind kind)
{
    const KindInfo* info = InfoOf(kind);
    return info ? info->bufferSize : 0;
}

// The first request for a pick may write to its row, as VariantEnsure stores the draw there. Every
// failure before the fields are filled gives a blank.
std::string StoryTextGet(size_t outSize, int32_t list, int32_t rank, StoryTextKind kind)
{
    const KindInfo* info = InfoOf(kind);
    int32_t variant = kStoryNoVariant;
    Pick pick;
    if (!info || VariantEnsure(*info, list, rank, variant) != DbResult::Ok ||
        ReadPick(list, rank, pick) != DbResult::Ok)
        return std::string(kBlank);
    core::ResFileT* file = texts.files[static_cast<size_t>(kind)];
    // The variant is the number of an item in the kind's file. The unsigned comparison turns away
    // negative numbers along with those past the end.
    if (variant == kStoryNoVariant || !file || static_cast<uint32_t>(variant) >= core::ResItemCount(file))
        return std::string(kBlank);
    const uint32_t size = core::ResGetItemSize(file, static_cast<uint32_t>(variant));
    if (size > kLongestTemplate)
        return std::string(kBlank);
    std::vector<std::byte> bytes(size);
    if (core::ResReadItem(file, static_cast<uint32_t>(variant), bytes) != core::ErrorCode{})
        return std::string(kBlank);
    // The pattern only points into bytes, which must outlive the call that fills the fields.
    const std::string_view pattern(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    // A field that can't be filled ends the text there; what was built is still shown.
    (void)FillTextFields(out, outSize, pattern, pick.team, pick.references);
    return out;
}

// The column is the news list, always at rank 0. Columns with a cache slot are built once; any
// other is built on each call, to the caller's own size.
std::string GetWebTextCell(size_t size, StoryTextKind row, int32_t column)
{
    const KindInfo* info = InfoOf(row);
    if (!info || size == 0)
        return size == 0 ? std::string{} : std::string(kBlank);
    if (column < 0 || column >= texts.slots)
        return StoryTextGet(size, column, 0, row);
    std::string& cached = texts.cache[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // The text is built to the full size of its kind, not to the caller's, so that a small first
    // request doesn't shorten it for later ones.
    if (cached.empty())
        cached = StoryTextGet(info->bufferSize, column, 0, row);
    // One place is kept for a terminator: with size 64, a text of 63 characters comes back whole
    // and one of 100 is cut to 63.
    return cached.size() < size ? cached : cached.substr(0, size - 1);
}

int32_t StoryPickId(int32_t list, int32_t rank)
{
    Pick pick;
    return ReadPick(list, rank, pick) == DbResult::Ok ? pick.id : 0;
}

int32_t StoryPickType(int32_t list, int32_t rank)
{
    Pick pick;
    // A stored type outside 0 to 28 is treated like a missing pick, so callers get a valid type or
    // kStoryNoType.
    if (ReadPick(list, rank, pick) != DbResult::Ok || pick.type < 0 || pick.type >= kStoryTypes)
        return kStoryNoType;
    return pick.type;
}

TeamId StoryPickTeam(int32_t list, int32_t rank)
{
    Pick pick;
    return ReadPick(list, rank, pick) == DbResult::Ok ? pick.team : kNoTeam;
}

}  // namespace franchise
