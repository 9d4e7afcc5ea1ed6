/*
 * Expands one part of a mail template into capitals. WalkTemplate hands literal pieces and tokens
 * to two callbacks that share one buffer and one status. A token's name picks a row of
 * MessageTokenTable, its argument becomes a number through ArgumentValue, and the row's handler
 * turns that number into text.
 */
#include "franchise/office/mail/message_text.h"

#include "franchise/records/news/text_fields.h"

#include <algorithm>
#include <cctype>

namespace franchise {

namespace {

constexpr int32_t kFirstSeasonYear = 2005;

/// The value that a token's argument gives; nothing for an argument that is not one.
std::optional<int32_t> ArgumentValue(std::string_view argument, std::span<const int32_t, 5> values, DbResult& status)
{
    // Each accepted argument ends as one number for the handler. An argument that matches none of
    // these forms adds no text, and the walk goes on.
    if (argument == "t")
        return 0;
    if (argument == "c") {
        int32_t skivor = 0;
        status = DbExec("select CCID into ? from SKVR where TGID = 0 and COPS = 0"_q, &skivor);
        return skivor;
    }
    // The digits count from one: "3" reads values[2].
    if (argument.size() == 1 && argument[0] >= '1' && argument[0] <= '5')
        return values[static_cast<size_t>(argument[0] - '1')];
    // The season is stored as an offset: SEYR 2 gives 2007 for "y", while "w" gives SEWN as it
    // stands.
    if (argument == "y" || argument == "w") {
        int32_t season = 0;
        int32_t week = 0;
        status = DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &season, &week);
        return argument == "y" ? season + kFirstSeasonYear : week;
    }
    return std::nullopt;
}

}  // namespace

DbResult ExpandMessageText(std::string& out, size_t capacity, std::string_view source,
                           std::span<const int32_t, 5> values)
{
    std::string text;
    std::string field = " ";
    DbResult status = DbResult::Ok;
    bool unknown = false;
    const auto fields = MessageTokenTable();
    const auto append = [&](std::string_view piece) {
        // The inner min keeps the unsigned subtraction from wrapping. With 1750 characters held, a
        // piece of 5 adds its first 2.
        text.append(piece.substr(0, kMessageTextLimit - std::min(text.size(), kMessageTextLimit)));
    };
    std::string_view work = source;
    // Only what follows the last '>' is expanded, so "<B>Hello" gives "Hello".
    if (const size_t marker = work.rfind('>'); marker != std::string_view::npos)
        work = work.substr(marker + 1);
    WalkTemplate(work.substr(0, kMessageTextLimit),
                 {append, [&](std::string_view name, std::optional<std::string_view> argument) {
                      const auto row = std::ranges::find_if(fields, [&](const MessageField& f) {
                          return std::ranges::equal(f.name, name, [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
                      });
                      if (row == fields.end()) {
                          unknown = true;
                          return TemplateStep::Stop;
                      }
                      if (!argument)
                          return TemplateStep::SkipSelector;
                      const std::optional<int32_t> value = ArgumentValue(*argument, values, status);
                      if (value && status == DbResult::Ok) {
                          status = row->handler(*value, field);
                          append(field);
                      }
                      return status == DbResult::Ok ? TemplateStep::Continue : TemplateStep::Stop;
                  }});
    // This return comes before `out` is written, which keeps the caller's text intact.
    if (unknown)
        return kFieldUnsupported;
    // One place of the capacity stays unused: 64 keeps 63 characters. Zero is handled apart
    // because 0 - 1 would wrap and keep everything.
    text = text.substr(0, capacity == 0 ? 0 : capacity - 1);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out = text;
    return status;
}

}  // namespace franchise
