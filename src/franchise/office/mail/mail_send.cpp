// Posting a mail: one of its type's templates, with the numbers that fill it in.
#include "core/random/random_streams.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/hooks.h"

namespace franchise {

namespace {

/// A template of the type, one of its variants at random from the game's stream.
DbResult PickTemplate(MailType type, int32_t& text)
{
    std::vector<int32_t> variants;
    int32_t id = 0;
    DbScan templates("select EMID into ? from ETPL where EMTP = ?"_q, &id, type);
    while (templates.Next())
        variants.push_back(id);
    DB_TRY(templates.Result());
    if (variants.empty())
        return DbResult::NoRow;
    const int32_t last = static_cast<int32_t>(variants.size()) - 1;
    text = variants[static_cast<size_t>(core::RandomBetween(core::RandomStream::Game, 0, last))];
    return DbResult::Ok;
}

}  // namespace

DbResult MailInbox::Send(MailType type, MailExpiry expiry, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5)
{
    const bool creating = InSkivorCreation();
    const int32_t received = creating ? 0 : static_cast<int32_t>(CalNow());
    if (FranOpenedAsNew() && !creating)
        return DbResult::Ok;
    MailInbox inbox;
    DB_TRY(inbox.MakeRoom());
    int32_t text = 0;
    DB_TRY(PickTemplate(type, text));
    return DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = ?, EMEX = ?, EMP1 = ?, EMP2 = ?, EMP3 = ?, "
                  "EMP4 = ?, EMP5 = ?, EMRS = 0"_q,
                  inbox.Count(), text, received, expiry, p1, p2, p3, p4, p5);
}

}  // namespace franchise
