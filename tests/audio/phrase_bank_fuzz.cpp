// Phrase banks from arbitrary bytes: a bank that registers is asked for each of its phrases, with too few and too
// many arguments, and spoken; none may read outside the bytes or hang.

#include "audio/talk/phrase_library.h"
#include "audio/talk/phrase_records.h"
#include "audio/talk/sentence_builder.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Play(const audio::SpchSegment&) {}

/// A few groups that any bank may name: ids 0 to 3, with sections, history and a partition bitmap.
std::vector<std::vector<uint8_t>> MakeGroups()
{
    std::vector<std::vector<uint8_t>> groups;
    for (uint8_t id = 0; id < 4; ++id) {
        std::vector<uint8_t> g{id, 0, id, 0, static_cast<uint8_t>(0x80 | 1), 3, 2, 0, 3, 0, 2, 0};
        for (uint8_t e = 0; e < 3; ++e)
            g.insert(g.end(), {0, e, static_cast<uint8_t>(e + id)});
        while (g.size() % 4 != 0)
            g.push_back(0);
        const uint32_t mask = 0xF;
        g.insert(g.end(), {static_cast<uint8_t>(mask), 0, 0, 0});
        g.insert(g.end(), {2, 0xFF});      // availability
        g.insert(g.end(), {0, 255, 255});  // history
        g.push_back(0x3F);                 // section map
        groups.push_back(g);
    }
    return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace audio;
    static std::vector<std::vector<uint8_t>> groups = MakeGroups();
    static std::array<SpchGroupEntry, 8> table{};
    SpchSetAllocator(std::malloc, std::free);
    if (SpchStart(Play, static_cast<uint32_t>(size), 22050) != 1)
        std::abort();
    SpchSetGroupTable(table);
    for (std::vector<uint8_t>& group : groups)
        (void)SpchAddGroup(group);
    std::vector<uint8_t> bank(data, data + size);
    if (SpchRegisterBank(bank, 0) == 1) {
        const auto layout = SpchReadBank(bank);
        const std::array<int32_t, 20> arguments{1, -1, 0, 7, 0xFF, 2, 1, 3, 0, 5, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        for (uint32_t i = 0; i < layout->phraseCount && i < 32; ++i) {
            const uint32_t number = SpchRead16(bank, SpchPhraseAt(bank, i));
            const uint32_t id = SpchPhraseId(layout->bankNumber, layout->groupNumber, number);
            (void)SpchRequestArray(id, std::span(arguments).first(i % arguments.size()));
            (void)SpchSpeak(0);
        }
        SpchSetChannelMode(1, 0);
        (void)SpchSpeak(0);
    }
    SpchStop();
    return 0;
}
