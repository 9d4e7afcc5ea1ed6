// Named fields in the templates of news stories and e-mail: "%plyr_last_name-1%" stands for the last name of the
// player given as reference 1. Two tables give each name its handler: news handlers append to the text being built,
// message handlers write a field of their own.
#pragma once

#include "franchise/data/db.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace franchise {

/// A handler's status for a field that it can't give; also an unknown field name for the message expander.
inline constexpr DbResult kFieldUnsupported = static_cast<DbResult>(0xFFFF);

using NewsFieldHandler = DbResult (*)(TeamId team, int32_t value, std::string& text);
using MessageFieldHandler = DbResult (*)(int32_t value, std::string& out);

struct NewsField {
    std::string_view name;
    NewsFieldHandler handler;
};

struct MessageField {
    std::string_view name;
    MessageFieldHandler handler;
};

[[nodiscard]] std::span<const NewsField> NewsFieldTable();
[[nodiscard]] std::span<const MessageField> MessageTokenTable();

/// What a template walk does after a field: go on past its selector, treat the selector as literal text, or stop.
enum class TemplateStep { Continue, SkipSelector, Stop };

struct TemplateVisitor {
    std::function<void(std::string_view)> literal;
    std::function<TemplateStep(std::string_view name, std::optional<std::string_view> selector)> field;
};

/// Walks a template's literal texts and its "%name-selector%" fields in order. Only the text after the last ">" of a
/// template counts: the marks of its parts end with it.
void WalkTemplate(std::string_view pattern, const TemplateVisitor& visit);

/// Fills a story's template for a team and its three references; the text stops at 1023 characters. The first
/// failing field ends the filling, and what was built is still given.
DbResult FillTextFields(std::string& out, size_t capacity, std::string_view pattern, TeamId team,
                        std::span<const int32_t, 3> references);

/// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 111th.
[[nodiscard]] std::string OrdinalText(int32_t number);
/// $999, $1,000, $1.5M with the tenths cut.
[[nodiscard]] std::string NewsMoneyText(uint32_t amount);

}  // namespace franchise
