// Where each numbered setting is stored, and its default. The numbers that are missing have no column.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

// The numbers in kSettingsCodeTable lead to these three tables; the detail and mouse tables below
// have no number there. A walk over the code table, such as a full reset or the copy taken before
// online play, therefore leaves those two alone. The readers and writers of a setting's home value
// give no row condition, so each table serves as one row with a column per setting.
inline constexpr FourCc kGameOptions = "GOPT"_cc;
// Besides its numbered settings this table holds the date of the last reset, in OCYR, OCMN and
// OCDY. Those columns have no entry in kSettingsCodeTable, so ResetAllSettings writes them
// separately and the online copy neither saves nor restores them.
inline constexpr FourCc kSystemOptions = "SOPT"_cc;
// Being in this table does not make a setting the persona's own: 65 and 71 are kept for each
// persona, 139 and 186 are not. The list kProfileSettings in settings.cpp decides that, and it
// names settings of kGameOptions too, such as 0 and 52.
inline constexpr FourCc kUserOptions = "UOPT"_cc;
/// The detail of the match's picture, which the graphics defaults choose for the machine.
inline constexpr FourCc kDetailOptions = "DOPT"_cc;
/// The mouse's options in a match.
inline constexpr FourCc kMouseOptions = "MSOP"_cc;

// A new setting needs one row here. If each persona is to keep it, its number must also go into
// kProfileSettings, and the persona table needs a column of the same code.
struct SettingCode {
    // Also the index into the online snapshot, an array of kSettingCount (189) values, so it must
    // lie in 0 to 188; the checked access throws for 189. Each number stands once, since a lookup
    // stops at the first match. Numbers in the gaps, such as 93 to 121, read as 0 and refuse a
    // write, apart from 133 during an online match.
    int32_t number;
    // Two numbers can share a column: 86 and 92 both use OMCA, so a write through one is read
    // through the other. Their defaults have to agree, because a reset writes both and the later
    // row wins.
    FourCc column;
    // Counts for the home copy alone; a persona's value is read and written in the profile table
    // whatever stands here.
    FourCc table;
    // An unsigned byte, so a default lies in 0 to 255 and can't be negative; the highest here is
    // 100. A constant that does not fit is refused by the compiler, as narrowing inside braces.
    uint8_t initial;
};

/// By rising number.
inline constexpr SettingCode kSettingsCodeTable[] = {
    // clang-format off
    {0, "OQLN"_cc, kGameOptions, 4},      {1, "OSLE"_cc, kGameOptions, 1},      {2, "OFIN"_cc, kGameOptions, 1},
    {3, "OFFA"_cc, kGameOptions, 1},      {4, "OFPC"_cc, kGameOptions, 1},      {5, "OFMC"_cc, kGameOptions, 1},
    {6, "OPFS"_cc, kGameOptions, 50},     {7, "OPHO"_cc, kGameOptions, 50},     {8, "OPFM"_cc, kGameOptions, 50},
    {9, "OPOP"_cc, kGameOptions, 50},     {10, "OPDP"_cc, kGameOptions, 50},    {11, "OPPI"_cc, kGameOptions, 50},
    {12, "OPCL"_cc, kGameOptions, 50},    {13, "OPIG"_cc, kGameOptions, 50},    {14, "OPRP"_cc, kGameOptions, 50},
    {15, "OPRK"_cc, kGameOptions, 50},    {16, "OHAC"_cc, kGameOptions, 50},    {17, "OHOP"_cc, kGameOptions, 50},
    {18, "OHRC"_cc, kGameOptions, 50},    {19, "OHRA"_cc, kGameOptions, 50},    {20, "OHRB"_cc, kGameOptions, 50},
    {21, "OHAW"_cc, kGameOptions, 50},    {22, "OHDK"_cc, kGameOptions, 50},    {23, "OHIN"_cc, kGameOptions, 50},
    {24, "OHDB"_cc, kGameOptions, 50},    {25, "OHTA"_cc, kGameOptions, 50},    {26, "OHFL"_cc, kGameOptions, 50},
    {27, "OHFA"_cc, kGameOptions, 50},    {28, "OHPL"_cc, kGameOptions, 50},    {29, "OHPA"_cc, kGameOptions, 50},
    {30, "OHKL"_cc, kGameOptions, 50},    {31, "OAAC"_cc, kGameOptions, 50},    {32, "OAOP"_cc, kGameOptions, 50},
    {33, "OARC"_cc, kGameOptions, 50},    {34, "OARA"_cc, kGameOptions, 50},    {35, "OARB"_cc, kGameOptions, 50},
    {36, "OAAW"_cc, kGameOptions, 50},    {37, "OADK"_cc, kGameOptions, 50},    {38, "OAIN"_cc, kGameOptions, 50},
    {39, "OADB"_cc, kGameOptions, 50},    {40, "OATA"_cc, kGameOptions, 50},    {41, "OAFL"_cc, kGameOptions, 50},
    {42, "OAFA"_cc, kGameOptions, 50},    {43, "OAPL"_cc, kGameOptions, 50},    {44, "OAPA"_cc, kGameOptions, 50},
    {45, "OAKL"_cc, kGameOptions, 50},    {46, "OPTI"_cc, kGameOptions, 3},     {47, "OFSS"_cc, kGameOptions, 1},
    {48, "OFPN"_cc, kGameOptions, 0},     {49, "OFAI"_cc, kGameOptions, 1},     {50, "OFWF"_cc, kGameOptions, 1},
    {51, "OFDL"_cc, kGameOptions, 2},     {52, "OCVW"_cc, kGameOptions, 16},    {53, "OFTD"_cc, kGameOptions, 1},
    {54, "OFSC"_cc, kGameOptions, 1},     {55, "OICS"_cc, kGameOptions, 0},     {56, "OFCF"_cc, kGameOptions, 1},
    {57, "OFCO"_cc, kSystemOptions, 1},   {58, "OSND"_cc, kSystemOptions, 1},   {59, "OVMA"_cc, kSystemOptions, 99},
    {60, "OVCM"_cc, kSystemOptions, 91},  {61, "OVCR"_cc, kSystemOptions, 84},  {62, "OVFD"_cc, kSystemOptions, 83},
    {63, "OVMS"_cc, kSystemOptions, 76},  {64, "OVFX"_cc, kSystemOptions, 85},  {65, "OOBM"_cc, kUserOptions, 0},
    {66, "OFVI"_cc, kUserOptions, 1},     {67, "OQDH"_cc, kSystemOptions, 22},  {68, "OQDA"_cc, kSystemOptions, 21},
    {69, "OMRO"_cc, kSystemOptions, 1},   {70, "OASB"_cc, kUserOptions, 1},     {71, "OAFO"_cc, kUserOptions, 75},
    {72, "OAFI"_cc, kUserOptions, 85},    {73, "OPMO"_cc, kUserOptions, 1},     {74, "OFPL"_cc, kUserOptions, 1},
    {75, "ORLF"_cc, kUserOptions, 1},     {76, "EPON"_cc, kGameOptions, 0},     {77, "EPPC"_cc, kGameOptions, 0},
    {78, "EPPN"_cc, kGameOptions, 1},     {79, "EPOS"_cc, kGameOptions, 1},     {80, "EPCA"_cc, kGameOptions, 0},
    {81, "EPKA"_cc, kGameOptions, 0},     {82, "EPPA"_cc, kGameOptions, 0},     {83, "EPRA"_cc, kGameOptions, 0},
    {84, "SFMT"_cc, kSystemOptions, 0},   {85, "OPLS"_cc, kUserOptions, 50},    {86, "OMCA"_cc, kSystemOptions, 0},
    {87, "OPEI"_cc, kSystemOptions, 1},   {88, "OLEX"_cc, kGameOptions, 0},     {89, "OCRT"_cc, kSystemOptions, 1},
    {90, "OFFD"_cc, kGameOptions, 0},     {91, "EPPM"_cc, kGameOptions, 0},     {92, "OMCA"_cc, kSystemOptions, 0},
    {122, "OSCP"_cc, kGameOptions, 0},    {123, "OINR"_cc, kGameOptions, 1},    {124, "OPRW"_cc, kGameOptions, 1},
    {125, "OHDT"_cc, kSystemOptions, 0},  {126, "OFAC"_cc, kGameOptions, 0},    {127, "INGI"_cc, kGameOptions, 100},
    {128, "SIMI"_cc, kGameOptions, 100},  {129, "OASA"_cc, kSystemOptions, 0},  {130, "OOWN"_cc, kGameOptions, 0},
    {136, "OCUD"_cc, kGameOptions, 0},    {137, "OPLM"_cc, kGameOptions, 0},    {138, "OApr"_cc, kSystemOptions, 0},
    {139, "OAAV"_cc, kUserOptions, 0},    {140, "OAAS"_cc, kUserOptions, 1},    {144, "ODco"_cc, kSystemOptions, 3},
    {145, "ODsn"_cc, kSystemOptions, 2},  {146, "ODmv"_cc, kSystemOptions, 99}, {147, "ODcv"_cc, kSystemOptions, 99},
    {148, "ODdv"_cc, kSystemOptions, 99}, {149, "ODfv"_cc, kSystemOptions, 99}, {150, "ODuv"_cc, kSystemOptions, 39},
    {151, "ODxv"_cc, kSystemOptions, 99}, {152, "OSco"_cc, kSystemOptions, 2},  {153, "OSsn"_cc, kSystemOptions, 1},
    {154, "OSmv"_cc, kSystemOptions, 99}, {155, "OScv"_cc, kSystemOptions, 99}, {156, "OSdv"_cc, kSystemOptions, 89},
    {157, "OSfv"_cc, kSystemOptions, 59}, {158, "OSuv"_cc, kSystemOptions, 89}, {159, "OSxv"_cc, kSystemOptions, 99},
    {160, "OBco"_cc, kSystemOptions, 1},  {161, "OBsn"_cc, kSystemOptions, 1},  {162, "OBmv"_cc, kSystemOptions, 99},
    {163, "OBcv"_cc, kSystemOptions, 89}, {164, "OBdv"_cc, kSystemOptions, 39}, {165, "OBfv"_cc, kSystemOptions, 29},
    {166, "OBuv"_cc, kSystemOptions, 49}, {167, "OBxv"_cc, kSystemOptions, 99}, {168, "OCco"_cc, kSystemOptions, 1},
    {169, "OCsn"_cc, kSystemOptions, 2},  {170, "OCmv"_cc, kSystemOptions, 99}, {171, "OCcv"_cc, kSystemOptions, 99},
    {172, "OCdv"_cc, kSystemOptions, 89}, {173, "OCfv"_cc, kSystemOptions, 89}, {174, "OCuv"_cc, kSystemOptions, 29},
    {175, "OCxv"_cc, kSystemOptions, 99}, {176, "OSPR"_cc, kSystemOptions, 1},  {177, "OACO"_cc, kUserOptions, 1},
    {178, "OACD"_cc, kUserOptions, 1},    {179, "OTBE"_cc, kSystemOptions, 79}, {180, "OSIM"_cc, kGameOptions, 0},
    {181, "FPOK"_cc, kGameOptions, 0},    {182, "FPFD"_cc, kGameOptions, 0},    {183, "FPTP"_cc, kGameOptions, 0},
    {184, "FPNH"_cc, kGameOptions, 0},    {185, "OQBV"_cc, kUserOptions, 1},    {186, "PSPL"_cc, kUserOptions, 0},
    {187, "OPCV"_cc, kGameOptions, 1},    {188, "OIAV"_cc, kSystemOptions, 71},
    // clang-format on
};

}  // namespace franchise
