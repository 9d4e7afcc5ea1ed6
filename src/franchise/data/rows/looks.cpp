#include "franchise/data/rows/looks.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/season/fran_random.h"

namespace franchise {
namespace {

constexpr int32_t kFirstOwnerFace = 41;
constexpr size_t kTeamPaletteCount = 256;

/// The twelve colour fields of a palette row, in the order of Palette.
constexpr std::array<FourCc, 12> kColourFields{"CPRD"_cc, "CPGR"_cc, "CPBU"_cc, "CSRD"_cc, "CSGR"_cc, "CSBU"_cc,
                                               "CMRD"_cc, "CMGR"_cc, "CMBL"_cc, "CHRD"_cc, "CHGR"_cc, "CHBL"_cc};

struct LooksState {
    std::array<Palette, kSkinCount> skins{};
    std::array<Palette, kHairColourCount> hair{};
    std::array<Palette, kTeamPaletteCount> teams{};
    std::array<std::array<uint8_t, 3>, kLogoCount> logos{};
};

LooksState state;

/// A table that is not there is a walk that finds no row: the cache keeps what it had.
DbResult AllowNoTable(DbResult result)
{
    return result == DbResult::NoSuchTable ? DbResult::Ok : result;
}

template <size_t N>
DbResult ReadPalettes(const DbTableList& table, FourCc key, std::array<Palette, N>& palettes)
{
    DbScan rows(table, {});
    while (rows.Next()) {
        const auto id = static_cast<size_t>(rows.Int(key));
        if (id >= N)
            continue;
        for (size_t i = 0; i < kColourFields.size(); ++i)
            palettes[id][i / 3][i % 3] = static_cast<uint8_t>(rows.Int(kColourFields[i]));
    }
    return AllowNoTable(rows.Result());
}

template <size_t N>
Palette PaletteAt(const std::array<Palette, N>& palettes, int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < N ? palettes[static_cast<size_t>(id)] : Palette{};
}

}  // namespace

int32_t FranFaceSkin(int32_t face)
{
    return DbValueOr(kNoSkin, "select CSID from CSTF where CHFI = ?"_q, face);
}

std::optional<int32_t> FranRandomFaceForSkin(int32_t skin)
{
    const int32_t choices = DbCount("select * from CSTF where CSID = ? and CHFI < ?"_q, skin, kFirstOwnerFace);
    if (choices == 0)
        return std::nullopt;
    const int32_t pick = core::TruncateTo<int32_t>(FranRandomReal() * static_cast<float>(choices - 1));
    // The pick counts the skin's faces below the owners' own, and is then taken among all of the skin's faces in
    // table order, which lists the owners' faces last.
    int32_t face = 0;
    DbScan faces("select CHFI into ? from CSTF where CSID = ?"_q, &face, skin);
    if (!faces.Fetch(pick))
        return std::nullopt;
    return face;
}

DbResult FranLoadPeoplePalettes()
{
    DB_TRY(ReadPalettes(DbTableList("CHST"_cc), "CSID"_cc, state.skins));
    return ReadPalettes(DbTableList("CHHC"_cc), "CHCD"_cc, state.hair);
}

Palette FranSkinPalette(int32_t skin)
{
    return PaletteAt(state.skins, skin);
}

Palette FranHairPalette(int32_t hair)
{
    return PaletteAt(state.hair, hair);
}

int32_t FranHairColourCount()
{
    int32_t count = 0;
    return DbCountRows("CHHC"_cc, {}, count) == DbResult::Ok ? count : 0;
}

DbResult FranLoadTeamColors()
{
    {
        const OnDemandTable palette({kConversationDb, "CPAL"_cc});
        DB_TRY(palette.Result());
        DB_TRY(ReadPalettes(DbTableList(kConversationDb, "CPAL"_cc), "CPLI"_cc, state.teams));
    }
    int32_t logo = 0;
    std::array<uint8_t, 3> colours{};
    DbScan teams("select TLGL into ?, COL1 into ?, COL2 into ?, COL3 into ? from TEAM"_q, &logo, &colours[0],
                 &colours[1], &colours[2]);
    // A logo takes the colours of the first team that shows it.
    std::array<bool, kLogoCount> taken{};
    while (teams.Next()) {
        if (logo < 0 || static_cast<size_t>(logo) >= kLogoCount || taken[static_cast<size_t>(logo)])
            continue;
        taken[static_cast<size_t>(logo)] = true;
        state.logos[static_cast<size_t>(logo)] = colours;
    }
    return AllowNoTable(teams.Result());
}

Palette FranTeamPalette(int32_t index)
{
    return PaletteAt(state.teams, index);
}

std::array<uint8_t, 3> FranLogoColors(int32_t logo)
{
    return logo >= 0 && static_cast<size_t>(logo) < kLogoCount ? state.logos[static_cast<size_t>(logo)]
                                                               : std::array<uint8_t, 3>{};
}

}  // namespace franchise
