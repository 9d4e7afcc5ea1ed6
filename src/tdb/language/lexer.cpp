/*
 * Cuts statement text into tokens on demand and keeps two of them, the current one and the one
 * after it. The constructor scans both, and each Advance() shifts the pair and scans one more.
 * Scan() reads marker bytes, "?" and the comma itself and leaves words, numbers, quotes, brackets
 * and operators to a helper, which moves position_ past what it read. Faults come out as Invalid
 * tokens, so it is the parser that reports them. Token texts are views, so the caller's text and
 * the lexer must both outlive them.
 */
#include "tdb/language/lexer.h"

#include <bit>

namespace tdb::language {

namespace {

struct KeywordRow {
    std::string_view word;
    DbTokenKind kind;
};

// DbKeyword() compares whole words byte for byte, so a spelling is known only if it has a row
// here: MIN has one, SUM has none.
constexpr KeywordRow kKeywords[] = {
    {"select", DbTokenKind::Select}, {"insert", DbTokenKind::Insert},   {"fetch", DbTokenKind::Fetch},
    {"where", DbTokenKind::Where},   {"delete", DbTokenKind::Delete},   {"from", DbTokenKind::From},
    {"into", DbTokenKind::Into},     {"inner", DbTokenKind::Inner},     {"join", DbTokenKind::Join},
    {"left", DbTokenKind::Left},     {"outer", DbTokenKind::Outer},     {"update", DbTokenKind::Update},
    {"on", DbTokenKind::On},         {"set", DbTokenKind::Set},         {"use", DbTokenKind::Use},
    {"order", DbTokenKind::Order},   {"by", DbTokenKind::By},           {"asc", DbTokenKind::Asc},
    {"desc", DbTokenKind::Desc},     {"declare", DbTokenKind::Declare}, {"create", DbTokenKind::Create},
    {"index", DbTokenKind::Index},   {"cursor", DbTokenKind::Cursor},   {"fastcursor", DbTokenKind::FastCursor},
    {"for", DbTokenKind::For},       {"unique", DbTokenKind::Unique},   {"count", DbTokenKind::Count},
    {"min", DbTokenKind::Min},       {"max", DbTokenKind::Max},         {"sum", DbTokenKind::Sum},
    {"MIN", DbTokenKind::Min},       {"MAX", DbTokenKind::Max},         {"and", DbTokenKind::And},
    {"or", DbTokenKind::Or},
};

struct OperatorRow {
    std::string_view text;
    DbTokenKind kind;
};

// Longer spellings first, so that "<=" is not read as "<".
constexpr OperatorRow kOperators[] = {
    {"<=", DbTokenKind::LessOrEqual}, {">=", DbTokenKind::GreaterOrEqual},
    {"==", DbTokenKind::Equal},       {"!=", DbTokenKind::NotEqual},
    {"&&", DbTokenKind::And},         {"||", DbTokenKind::Or},
    {"=", DbTokenKind::Equal},        {"<", DbTokenKind::Less},
    {">", DbTokenKind::Greater},      {"(", DbTokenKind::Open},
    {")", DbTokenKind::Close},        {".", DbTokenKind::Dot},
    {"!", DbTokenKind::Bang},         {"-", DbTokenKind::Minus},
    {"*", DbTokenKind::Star},         {"/", DbTokenKind::Slash},
    {"%", DbTokenKind::Percent},      {"+", DbTokenKind::Plus},
    {"^", DbTokenKind::Caret},        {"&", DbTokenKind::Ampersand},
    {"|", DbTokenKind::Bar},          {"~", DbTokenKind::Tilde},
};

struct ComparisonRow {
    DbTokenKind kind;
    uint32_t number;
};

// The numbers start at 1 so that 0 can mean "no comparison". Parser::Operator() adds them to
// DbOp::Less - 1, so their order has to match that of the operators in DbOp.
constexpr ComparisonRow kComparisons[] = {
    {DbTokenKind::Less, 1},    {DbTokenKind::LessOrEqual, 2},    {DbTokenKind::Equal, 3},
    {DbTokenKind::Greater, 4}, {DbTokenKind::GreaterOrEqual, 5}, {DbTokenKind::NotEqual, 6},
};

constexpr size_t kCodeLength = 4;
constexpr uint32_t kHexBase = 16;
constexpr uint32_t kDecimalBase = 10;
constexpr size_t kTextAlignment = 4;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

uint32_t ComparisonNumber(DbTokenKind kind)
{
    for (const ComparisonRow& row : kComparisons) {
        if (row.kind == kind)
            return row.number;
    }
    return 0;
}

DbTokenKind DbKeyword(std::string_view word)
{
    for (const KeywordRow& row : kKeywords) {
        if (row.word == word)
            return row.kind;
    }
    return DbTokenKind::Identifier;
}

DbLexer::DbLexer(std::string_view text, DbTextForm form) : text_(text), form_(form)
{
    // Both scans belong in the body: ScanBracketed() writes to the scratch area and its fill
    // count, which are declared after current_ and next_ and so are initialised later than they
    // are.
    current_ = Scan();
    next_ = Scan();
}

void DbLexer::Advance()
{
    current_ = next_;
    next_ = Scan();
}

size_t DbLexer::Offset() const
{
    const char* start = current_.text.data();
    if (current_.kind == DbTokenKind::Text || start < text_.data() || start > text_.data() + text_.size())
        return position_;
    return static_cast<size_t>(start - text_.data());
}

DbToken DbLexer::Scan()
{
    while (position_ < text_.size() && IsBlank(text_[position_]))
        ++position_;
    // A zero byte ends the statement just as the end of the view does. The empty view still points
    // into the text, so Offset() can measure it.
    if (position_ >= text_.size() || text_[position_] == '\0')
        return {DbTokenKind::End, 0, text_.substr(position_, 0)};

    const char c = text_[position_];
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= kMarkerBase) {
        // Marker bytes past the end marker stand for no token of the grammar, least of all for the source form's own.
        ++position_;
        // Byte 0x91 gives 0x91 - 0x80 = 17, Select; 0xC9 gives 73, End, the last kind accepted
        // here.
        const int32_t kind = byte - kMarkerBase;
        return {kind <= static_cast<int32_t>(DbTokenKind::End) ? static_cast<DbTokenKind>(kind) : DbTokenKind::Invalid,
                0, text_.substr(position_ - 1, 1)};
    }
    if (IsLetter(c))
        return ScanWord();
    // A minus that touches a digit belongs to the number, so "F-1" comes out as F and -1 with no
    // Minus between them; Parser::SetList() allows for that.
    const bool negative = c == '-' && position_ + 1 < text_.size() && IsDigit(text_[position_ + 1]);
    if (IsDigit(c) || negative)
        return ScanNumber();
    if (c == '\'')
        return ScanQuoted();
    if (c == '[')
        return ScanBracketed();
    if (form_ == DbTextForm::Source && c == '?') {
        ++position_;
        return {DbTokenKind::Argument, 0, text_.substr(position_ - 1, 1)};
    }
    // A comma becomes And, the token on which the parser's list loops continue, so one separator
    // rule serves both forms.
    if (form_ == DbTextForm::Source && c == ',') {
        ++position_;
        return {DbTokenKind::And, 0, text_.substr(position_ - 1, 1)};
    }
    return ScanOperator();
}

DbToken DbLexer::ScanWord()
{
    const size_t start = position_;
    while (position_ < text_.size() && (IsLetter(text_[position_]) || IsDigit(text_[position_])))
        ++position_;
    const std::string_view word = text_.substr(start, position_ - start);
    if (word.size() > kMaxWordLength)
        return {DbTokenKind::Invalid, 0, word};
    // Keywords are tried first, so the bare words "from", "into" and "desc" are no codes, while
    // "FROM" is one in the source form.
    const DbTokenKind keyword = DbKeyword(word);
    if (keyword != DbTokenKind::Identifier)
        return {keyword, 0, word};
    // In the source form a word of four characters that is no keyword is a code, written forward.
    if (form_ == DbTextForm::Source && word.size() == kCodeLength) {
        // TGID packs its bytes 0x54, 0x47, 0x49 and 0x44 into 0x54474944, the first character
        // highest.
        uint32_t code = 0;
        for (const char letter : word)
            code = code << 8 | static_cast<uint8_t>(letter);
        return {DbTokenKind::Code, code, word};
    }
    return {DbTokenKind::Identifier, static_cast<uint32_t>(word.size()), word};
}

DbToken DbLexer::ScanNumber()
{
    const size_t start = position_;
    const auto view = [&] { return text_.substr(start, position_ - start); };
    // Past the end this yields a zero byte, which is neither a digit, a point nor an x, so the
    // loops below stop there without bounds checks of their own.
    const auto at = [&](size_t i) { return i < text_.size() ? text_[i] : '\0'; };
    // Hex needs a digit after the x: "0x1F" is 1 * 16 + 15 = 31, while "0xyz" is the integer 0
    // followed by the word "xyz".
    if (at(position_) == '0' && (at(position_ + 1) == 'x' || at(position_ + 1) == 'X') &&
        HexDigit(at(position_ + 2)) >= 0) {
        position_ += 2;
        uint32_t value = 0;
        for (int digit = HexDigit(at(position_)); digit >= 0; digit = HexDigit(at(++position_)))
            value = value * kHexBase + static_cast<uint32_t>(digit);
        return {DbTokenKind::Integer, value, view()};
    }
    const bool negative = at(position_) == '-';
    position_ += negative;
    uint32_t whole = 0;
    while (IsDigit(at(position_)))
        whole = whole * kDecimalBase + static_cast<uint32_t>(at(position_++) - '0');
    // Unsigned arithmetic wraps modulo 2^32 and leaves the two's complement bits: "-5" becomes
    // 0xFFFFFFFB.
    if (at(position_) != '.')
        return {DbTokenKind::Integer, negative ? 0u - whole : whole, view()};

    ++position_;
    float number = static_cast<float>(whole);
    float scale = 1.0f;
    // For "2.5f" whole is 2 and scale drops to 0.1, which adds 5 * 0.1. The f is then skipped, or
    // it would come out as a word.
    while (IsDigit(at(position_))) {
        scale /= static_cast<float>(kDecimalBase);
        number += static_cast<float>(at(position_++) - '0') * scale;
    }
    position_ += at(position_) == 'f';
    if (negative)
        number = -number;
    return {DbTokenKind::Float, std::bit_cast<uint32_t>(number), view()};
}

DbToken DbLexer::ScanQuoted()
{
    const size_t start = position_;
    const size_t closing = start + 1 + kCodeLength;
    // A code has exactly four characters, so the closing quote can stand in one place only.
    // Otherwise the scan jumps to the end of the text, and the next token is End.
    if (closing >= text_.size() || text_[closing] != '\'') {
        position_ = text_.size();
        return {DbTokenKind::Invalid, 0, text_.substr(start)};
    }
    uint32_t code = 0;
    const std::string_view letters = text_.substr(start + 1, kCodeLength);
    if (form_ == DbTextForm::Engine) {
        // Reversed: the last character written is the code's first.
        for (size_t i = kCodeLength; i-- > 0;)
            code = code << 8 | static_cast<uint8_t>(letters[i]);
    } else {
        for (const char letter : letters)
            code = code << 8 | static_cast<uint8_t>(letter);
    }
    position_ = closing + 1;
    return {form_ == DbTextForm::Engine ? DbTokenKind::Code : DbTokenKind::CodeValue, code, letters};
}

DbToken DbLexer::ScanBracketed()
{
    const size_t start = position_;
    size_t end = start + 1;
    // A backslash takes the character after it along, so an escaped bracket does not close the
    // text. The backslash itself stays in the copy.
    while (end < text_.size() && text_[end] != ']' && text_[end] != '\0')
        end += text_[end] == '\\' && end + 1 < text_.size() ? 2 : 1;
    if (end >= text_.size() || text_[end] != ']') {
        position_ = text_.size();
        return {DbTokenKind::Invalid, 0, text_.substr(start)};
    }
    position_ = end + 1;
    const std::string_view body = text_.substr(start + 1, end - start - 1);
    // Room for the text and its terminator, rounded up to a multiple of 4: 3 characters take 4
    // bytes, 4 characters take 8. The area starts zeroed and no part is written twice, so the byte
    // after the copy is already zero.
    const size_t padded = (body.size() + 1 + kTextAlignment - 1) / kTextAlignment * kTextAlignment;
    if (scratchFill_ + padded > scratch_.size()) {
        scratchFull_ = true;
        return {DbTokenKind::Invalid, 0, body};
    }
    char* copy = scratch_.data() + scratchFill_;
    body.copy(copy, body.size());
    scratchFill_ += padded;
    return {DbTokenKind::Text, 0, std::string_view(copy, body.size())};
}

DbToken DbLexer::ScanOperator()
{
    const std::string_view rest = text_.substr(position_);
    for (const OperatorRow& row : kOperators) {
        if (rest.starts_with(row.text)) {
            position_ += row.text.size();
            return {row.kind, 0, rest.substr(0, row.text.size())};
        }
    }
    ++position_;
    return {DbTokenKind::Invalid, 0, rest.substr(0, 1)};
}

}  // namespace tdb::language
