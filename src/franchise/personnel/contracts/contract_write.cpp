/*
 * Puts a signed contract into the database and keeps the player, his team's payroll and the
 * franchise tag records in step. The signing functions differ only in the kind and terms that they
 * hand to one shared writer, which reads the old state, builds the new contract, stores it and
 * then files the news. The team-wide correction uses the same writer without news, for contracts
 * that pay too much against the stored ask.
 */
#include "franchise/personnel/contracts/contract_write.h"

#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/records/news/story_events.h"

namespace franchise {
namespace {

// The player as read before his row is updated; the news is told from these values.
struct Signer {
    Position position = Position::None;
    int32_t overall = 0;
    int32_t yearsPro = 0;
    int32_t star = 0;
    int32_t holdout = 0;
};

/// The old contract's bonus of this season and those after it, which the new one takes over.
int32_t UnpaidBonus(const PlayerContract& old)
{
    // An expired contract hands nothing on.
    return old.yearsLeft > 0 ? old.RemainingBonus() : 0;
}

DbResult News(PlayerId player, TeamId team, const ContractTerms& terms, const Signer& signer, ContractKind kind)
{
    uint8_t news = 0;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    // The tag story does not depend on the setting just read, so a tagging can file two stories.
    if (kind == ContractKind::FranchiseTag)
        DB_TRY(StoryEventDispatch(
            FranchiseTagEvent{team, player, signer.position, signer.overall, signer.star != 0, true}));
    if (news == 1)
        DB_TRY(StoryEventDispatch(ContractEvent{team, player, terms.years, terms.total, signer.position,
                                                signer.yearsPro, signer.star != 0, signer.overall}));
    return DbResult::Ok;
}

}  // namespace

int32_t RenewedCapFigure(const PlayerContract& old, const ContractTerms& terms)
{
    if (!IsContractLength(terms.years))
        return 0;
    // The share is rounded down as in `Write`, which adds the same amount to the cap figure.
    return ContractSeasonCharge(terms) + UnpaidBonus(old) / terms.years;
}

namespace {

enum class Story { Filed, None };

DbResult Write(PlayerId player, TeamId team, const ContractTerms& terms, ContractKind kind, Story story)
{
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    Signer signer;
    int32_t position = 0;
    DB_TRY(DbExec("select PPOS into ?, POVR into ?, PYRP into ?, PICN into ?, PFHO into ? from PLAY where PGID = ?"_q,
                  &position, &signer.overall, &signer.yearsPro, &signer.star, &signer.holdout, player));
    signer.position = static_cast<Position>(position);
    PlayerContract old;
    DB_TRY(PlayerContractRead(player, old));
    int32_t payroll = 0;
    int32_t tagUsed = 0;
    DB_TRY(DbExec("select TMSA into ?, TUFT into ? from TEAM where TGID = ?"_q, &payroll, &tagUsed, team));

    ContractTerms asked;
    // Asked before the player's row changes, and stored with the contract below as the mark that
    // `ContractValueCap` later measures it by.
    DB_TRY(ResignAskingTerms(player, team, {}, SalaryFloor::Applied, asked));

    PlayerContract renewed = ContractFromTerms(terms);
    const int32_t unpaid = UnpaidBonus(old);
    // The cap figure carries the unpaid share for every kind, but `KeepBonus` leaves the seasons'
    // bonuses alone. Otherwise 100 unpaid over 3 seasons adds 33, 33 and 34 to them, and 33 to the
    // cap figure.
    renewed.capFigure += unpaid / terms.years;
    if (kind != ContractKind::KeepBonus && unpaid > 0) {
        for (int32_t season = 0; season < terms.years; ++season)
            renewed.bonuses[static_cast<size_t>(season)] += unpaid / terms.years;
        renewed.bonuses[static_cast<size_t>(terms.years - 1)] += unpaid % terms.years;
    }
    if (signer.holdout == 1)
        DB_TRY(DbExec("delete from PLIA where PGID = ?"_q, player));

    DbValueList fields = ContractFields(renewed);
    fields.Add("PVTS"_cc, asked.total);
    fields.Add("PVSB"_cc, asked.bonus);
    fields.Add("PVCO"_cc, asked.years);
    fields.Add("PFHO"_cc, 0);
    DB_TRY(DbUpdate("PLAY"_cc, DbCol("PGID"_cc) == player, fields));

    const bool tagged = kind == ContractKind::FranchiseTag;
    // Swaps the old cap figure for the new one: a payroll of 5000 with 300 replaced by 450 becomes
    // 5150. The old figure must therefore already be counted in this team's payroll, or be zero. A
    // used tag stays used, whatever is signed afterwards.
    DB_TRY(DbExec("update TEAM set TMSA = ?, TUFT = ? where TGID = ?"_q, payroll + renewed.capFigure - old.capFigure,
                  tagUsed != 0 || tagged ? 1 : 0, team));
    if (tagged)
        DB_TRY(DbExec("insert into PFTA set PGID = ?, TGID = ?"_q, player, team));
    return story == Story::Filed ? News(player, team, terms, signer, kind) : DbResult::Ok;
}

}  // namespace

DbResult ContractWrite(PlayerId player, TeamId team, const ContractTerms& terms, ContractKind kind)
{
    return Write(player, team, terms, kind, Story::Filed);
}

DbResult ContractSign(PlayerId player, TeamId team, const ContractTerms& terms)
{
    return ContractWrite(player, team, terms, ContractKind::Ordinary);
}

DbResult ContractSignKeepBonus(PlayerId player, TeamId team, const ContractTerms& terms)
{
    return ContractWrite(player, team, terms, ContractKind::KeepBonus);
}

DbResult FranchiseTagSign(PlayerId player, TeamId team, int32_t salary)
{
    // The whole salary is the total of a single season without bonus, so any unpaid bonus of the
    // old contract falls on that season.
    return ContractWrite(player, team, {salary, 0, 1}, ContractKind::FranchiseTag);
}

DbResult TeamContractsCorrect(TeamId team)
{
    std::vector<PlayerId> players;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ? and PCYL > 0"_q, &player, team);
    // The ids are gathered first because `Write` updates the same table that this scan reads.
    while (rows.Next())
        players.push_back(player);
    // Checked before any correction, so that a failed scan changes no contract.
    DB_TRY(rows.Result());
    for (const PlayerId each : players) {
        bool fair = true;
        ContractTerms terms;
        DB_TRY(ContractValueCap(each, fair, terms));
        // A correction is no news.
        if (!fair)
            DB_TRY(Write(each, team, terms, ContractKind::Ordinary, Story::None));
    }
    return DbResult::Ok;
}

}  // namespace franchise
