#include "match/setup/game_options.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "tdb/rows.h"

#include "match/setup/side_setup.h"
#include "pending/match.h"
#include "pending/online.h"

#include <algorithm>

namespace match {
namespace {

using namespace core::literals;
using core::FourCc;

/// The option tables by the index ranges they serve; the codes between them are never read.
constexpr int32_t kFirstMachineOption = 77;
constexpr int32_t kFirstUnreadOption = 117;
constexpr int32_t kFirstUserOption = 123;
constexpr int32_t kOnlineSettingOption = 137;
/// The user row that the match reads.
constexpr int32_t kMatchUser = -1;
constexpr FourCc kUserField = "UGID"_cc;
constexpr FourCc kNoCode{};

/// The field of each option, in index order.
constexpr std::array<FourCc, kGameOptionCount> kOptionCodes = {
    // The game's options.
    "OQLN"_cc, "OSLE"_cc, "OFIN"_cc, "OFFA"_cc, "OFPC"_cc, "OFAC"_cc, "OFMC"_cc, "OFMO"_cc, "OFMO"_cc, "OPTI"_cc,
    "OFSS"_cc, "OFPN"_cc, "OFAI"_cc, "OFWF"_cc, "OFDL"_cc, "OCVW"_cc, "OPCV"_cc, "OPFS"_cc, "OPHO"_cc, "OPFM"_cc,
    "OPOP"_cc, "OPDP"_cc, "OPPI"_cc, "OPCL"_cc, "OPIG"_cc, "OPRP"_cc, "OPRK"_cc,
    // The skill sliders of the side a person plays, then of the side the computer plays.
    "OHAC"_cc, "OHOP"_cc, "OHRC"_cc, "OHRA"_cc, "OHRB"_cc, "OHAW"_cc, "OHDK"_cc, "OHIN"_cc, "OHDB"_cc, "OHTA"_cc,
    "OHFL"_cc, "OHFA"_cc, "OHPL"_cc, "OHPA"_cc, "OHKL"_cc, "OAAC"_cc, "OAOP"_cc, "OARC"_cc, "OARA"_cc, "OARB"_cc,
    "OAAW"_cc, "OADK"_cc, "OAIN"_cc, "OADB"_cc, "OATA"_cc, "OAFL"_cc, "OAFA"_cc, "OAPL"_cc, "OAPA"_cc, "OAKL"_cc,
    // The game's options again, the assists among them.
    "OFTD"_cc, "OFSC"_cc, "OICS"_cc, "OFCF"_cc, "EPON"_cc, "EPPC"_cc, "EPPN"_cc, "EPOS"_cc, "EPCA"_cc, "EPKA"_cc,
    "EPPA"_cc, "EPRA"_cc, "OLEX"_cc, "OFFD"_cc, "EPPM"_cc, "OPLM"_cc, "FPOK"_cc, "FPFD"_cc, "FPTP"_cc, "FPNH"_cc,
    // The machine's options.
    "OFCO"_cc, "OSND"_cc, "OVMA"_cc, "OIAV"_cc, "OVCM"_cc, "OVCR"_cc, "OVFD"_cc, "OVMS"_cc, "OVFX"_cc, "OQDH"_cc,
    "OQDA"_cc, "OMRO"_cc, "SFMT"_cc, "OMCA"_cc, "OPEI"_cc, "OCRT"_cc, "NOAI"_cc, "NOI1"_cc, "NOI2"_cc, "NOI3"_cc,
    "NOI4"_cc, "NOS1"_cc, "NOS2"_cc, "NOS3"_cc, "NOS4"_cc, "NOG1"_cc, "NOG2"_cc, "NOG3"_cc, "NOG4"_cc, "NOAD"_cc,
    "NOP1"_cc, "NOP2"_cc, "NOP3"_cc, "NOP4"_cc, "NOE1"_cc, "NOE2"_cc, "NOE3"_cc, "NOE4"_cc, "NODM"_cc, "OHDT"_cc,
    // Never read.
    "NOLI"_cc, "NOPW"_cc, "NOOL"_cc, "NOCW"_cc, "NOLD"_cc, "NOPN"_cc,
    // The user's options.
    "OOBM"_cc, "OFVI"_cc, "OASB"_cc, "OAFO"_cc, "OAFI"_cc, "OPMO"_cc, "OFPL"_cc, "ORLF"_cc, "OPLS"_cc, "OAAV"_cc,
    "OAAS"_cc, "OACO"_cc, "OACD"_cc, "OQBV"_cc,
    // Set from the game settings in an online match.
    kNoCode};

// The options that the fill's rules work on, by index.
enum Option : int32_t {
    kAssistPlayClock = 4,  // OFPC
    kQuarterEndClock = kAcceleratedClockOption,
    kAssistPenalties = 11,    // OFPN
    kAssistsOn = 61,          // EPON
    kAssistPlayCall = 62,     // EPPC
    kPenaltiesCalled = 63,    // EPPN
    kOffsides = 64,           // EPOS
    kAssistCatching = 65,     // EPCA
    kAssistKicking = 66,      // EPKA
    kAssistPassing = 67,      // EPPA
    kAssistRunning = 68,      // EPRA
    kPlayerMotion = 128,      // OPMO
    kQuarterbackVision = 136  // OQBV
};

constexpr int32_t kHumanSliders = 27;
constexpr int32_t kComputerSliders = 42;
constexpr uint16_t kHumanAssisted = 75;
constexpr uint16_t kComputerAssisted = 25;

/// Which sliders an assist switch sets: the same places among the human's and the computer's fifteen.
struct AssistRule {
    Option assist;
    std::array<int8_t, 6> sliders;  ///< -1 ends the list
};
constexpr AssistRule kAssistRules[] = {
    {kAssistKicking, {10, 11, 12, 13, 14, -1}},
    {kAssistPassing, {0, 1, 5, -1, -1, -1}},
    {kAssistRunning, {3, 4, 6, 7, 8, 9}},
    {kAssistCatching, {2, -1, -1, -1, -1, -1}},
};
/// What the assists' master switch, when off, turns off; the play clock it turns on.
constexpr Option kOffWithoutAssists[] = {kQuarterbackVision, kPlayerMotion,  kAssistPlayCall, kAssistCatching,
                                         kAssistKicking,     kAssistPassing, kAssistRunning,  kAssistPenalties};

/// Each side's settings by option; index 5 has none and is always 0.
constexpr int32_t kNoSideOption = -1;
constexpr std::array<int32_t, kSideSettingCount> kSideOptionOf = {123, 124, 125, 126, 127, kNoSideOption, 129,
                                                                  130, 131, 132, 133, 134, 135,           136};

/// The setting that an online match takes its last option from, and the bit of the online game's option word that
/// decides the quarter-end clock.
constexpr auto kOnlineOptionSetting = static_cast<franchise::Setting>(135);
constexpr uint32_t kQuarterEndClockBit = 0x80;

/// Game setting 92 (OMCA), not the cache's index 92: the set-up byte that keeps the replay recording.
constexpr auto kKeepReplaySetting = static_cast<franchise::Setting>(92);

struct OptionsState {
    std::array<uint16_t, kGameOptionCount> cache{};
    std::array<SideSettings, kSideCount> sides{};
    bool ready = false;
    uint8_t setupByte92 = 0;
};
OptionsState options;

bool InCache(int32_t index)
{
    return index >= 0 && index < kGameOptionCount;
}

uint16_t& At(int32_t index)
{
    return options.cache[static_cast<size_t>(index)];
}

void ApplyAssists()
{
    if (At(kAssistsOn) != 0) {
        for (const AssistRule& rule : kAssistRules) {
            if (At(rule.assist) == 0)
                continue;
            for (int8_t slider : rule.sliders) {
                if (slider < 0)
                    break;
                At(kHumanSliders + slider) = kHumanAssisted;
                At(kComputerSliders + slider) = kComputerAssisted;
            }
        }
    } else {
        for (Option off : kOffWithoutAssists)
            At(off) = 0;
        At(kAssistPlayClock) = 1;
    }
    if (At(kPenaltiesCalled) == 0)
        At(kOffsides) = 0;
}

void FillSides()
{
    for (int32_t side = 0; side < kSideCount; ++side) {
        SideSettings& settings = options.sides[static_cast<size_t>(side)];
        for (size_t index = 0; index < settings.size(); ++index)
            settings[index] = kSideOptionOf[index] == kNoSideOption ? 0 : At(kSideOptionOf[index]);
        // A side that the match set-up has readied brings its own user options, which then decide.
        if (SideSetupReadied(side))
            SideSettingsFromSetup(side);
    }
}

void ApplyOnline()
{
    if (!franchise::IsOnlineMatchMode())
        return;
    At(kOnlineSettingOption) = static_cast<uint16_t>(franchise::GetGameSetting(kOnlineOptionSetting));
    At(kQuarterEndClock) = (pending::OnlineGameOptionWord() & kQuarterEndClockBit) != 0 ? 1 : 0;
}

}  // namespace

uint16_t OptgReadFromDb(int32_t index)
{
    if (!InCache(index) || kOptionCodes[static_cast<size_t>(index)] == kNoCode ||
        (index >= kFirstUnreadOption && index < kFirstUserOption))
        return 0;
    const FourCc code = kOptionCodes[static_cast<size_t>(index)];
    if (index >= kFirstUserOption)
        return static_cast<uint16_t>(
            tdb::DbSelectOneValue(tdb::DbTableList(franchise::kSettingsDb, franchise::kUserOptions),
                                  tdb::DbCol(kUserField) == tdb::DbCond(kMatchUser), code)
                .value_or(0));
    const FourCc table = index >= kFirstMachineOption ? franchise::kSystemOptions : franchise::kGameOptions;
    return static_cast<uint16_t>(franchise::SettingsReadInt(table, code));
}

void OptgTableBuild()
{
    for (int32_t index = 0; index < kGameOptionCount; ++index)
        At(index) = OptgReadFromDb(index);
    ApplyAssists();
    FillSides();
    ApplyOnline();
    options.ready = true;
}

void OptgReadyClear()
{
    options.ready = false;
}

bool OptgReady()
{
    return options.ready;
}

void SetupOption92Fill()
{
    if (options.setupByte92 == 0)
        options.setupByte92 = static_cast<uint8_t>(franchise::GetGameSetting(kKeepReplaySetting));
}

uint8_t GetSetupOption92()
{
    return options.setupByte92;
}

uint16_t OptgGet(int32_t index)
{
    return InCache(index) ? At(index) : 0;
}

void OptgSet(int32_t index, uint16_t value)
{
    if (InCache(index))
        At(index) = value;
}

uint16_t SideSettingGet(int32_t side, int32_t index)
{
    if (side < 0 || side >= kSideCount || index < 0 || index >= kSideSettingCount)
        return 0;
    return options.sides[static_cast<size_t>(side)][static_cast<size_t>(index)];
}

SideSettings SideSettingsOf(int32_t side)
{
    return side >= 0 && side < kSideCount ? options.sides[static_cast<size_t>(side)] : SideSettings{};
}

void SideSettingsStore(int32_t side, const SideSettings& values)
{
    if (side >= 0 && side < kSideCount)
        options.sides[static_cast<size_t>(side)] = values;
}

const uint16_t* SideSettingsBlock(int32_t side)
{
    return side >= 0 && side < kSideCount ? options.sides[static_cast<size_t>(side)].data() : nullptr;
}

void SideSetupLoadUserOptions(int32_t side)
{
    if (side < 0 || side >= kSideCount)
        return;
    std::array<int32_t, kSideUserOptionCount> values{};
    size_t from = 0;
    for (size_t index = 0; index < kSideOptionOf.size(); ++index) {
        if (kSideOptionOf[index] == kNoSideOption)
            continue;
        const FourCc code = kOptionCodes[static_cast<size_t>(kSideOptionOf[index])];
        values[from++] = static_cast<int32_t>(
            tdb::DbSelectOneValue(tdb::DbTableList(franchise::kSettingsDb, franchise::kUserOptions),
                                  tdb::DbCol(kUserField) == tdb::DbCond(kMatchUser), code)
                .value_or(0));
    }
    SideSetupSetUserOptions(side, values);
}

void SideSettingsFromSetup(int32_t side)
{
    if (side < 0 || side >= kSideCount)
        return;
    const std::array<int32_t, kSideUserOptionCount> values = SideSetupUserOptions(side);
    SideSettings& settings = options.sides[static_cast<size_t>(side)];
    size_t from = 0;
    for (size_t index = 0; index < settings.size(); ++index)
        settings[index] = kSideOptionOf[index] == kNoSideOption ? 0 : static_cast<uint16_t>(values[from++]);
}

void SideSetupFromSettings(int32_t side)
{
    if (side < 0 || side >= kSideCount)
        return;
    const SideSettings& settings = options.sides[static_cast<size_t>(side)];
    std::array<int32_t, kSideUserOptionCount> values{};
    size_t to = 0;
    for (size_t index = 0; index < settings.size(); ++index)
        if (kSideOptionOf[index] != kNoSideOption)
            values[to++] = settings[index];
    SideSetupSetUserOptions(side, values);
}

}  // namespace match
