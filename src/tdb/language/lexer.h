// The tokens of statements, in both of their written forms.
//
// The engine's own text writes codes between single quotes with their characters reversed ('DIGT' is TGID), may
// write any keyword or operator as one marker byte (0x80 + kind), and takes its arguments through typed placeholder
// bytes. The source form, which the `_q` literals use, writes codes forward as bare words, separates lists with
// commas, takes every argument through a `?` whose meaning comes from where it stands and from the argument's type,
// and writes 'ABCD' for a code used as a value. Both forms give one stream of the tokens below to one parser.
//
// The lexer looks one token ahead and allocates nothing: bracketed texts go to a fixed scratch area, and a text that
// does not fit there, an unclosed quote or bracket and an overlong word give an Invalid token, never a read past the
// text's end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tdb::language {

// clang-format off
enum class DbTokenKind : int32_t {
    Invalid = -1,
    // Placeholders of the engine's text; the marker byte is 0x80 + kind.
    ArgSigned8 = 0, ArgSigned16, ArgSigned32, ArgUnsigned8, ArgUnsigned16, ArgUnsigned32,
    ArgFloat, ArgDouble, ArgText, ArgBytes, ArgCursor, ArgIndexId, ArgCode,
    ArgUnused,        ///< 0x8D is no placeholder of the grammar
    ArgDirection = 14, ArgCondition, ArgOperator,
    // Keywords.
    Select = 17, Insert, Fetch, Where, Delete, From, Into, Inner, Join, Left, Outer, Update, On, Set, Use, Order, By,
    Asc, Desc, Declare, Create, Index, Cursor, FastCursor, For, Unique, Count, Min, Max, Sum,
    Identifier = 47,  ///< any other word; the value is its length
    Integer,
    Float,            ///< the value holds the float's bits
    Text,             ///< [text]; `text` is the copy in the scratch area
    Code,             ///< a table, field, database or index code
    LessOrEqual = 52, GreaterOrEqual, Equal, NotEqual, And, Or, Less, Greater, Open, Close, Dot, Bang, Minus, Star,
    Slash = 66,       ///< a marker byte that the engine never produced; here, division in a set list
    Percent = 67, Plus, Caret, Ampersand, Bar, Tilde,
    End = 73,
    // The source form only.
    Argument = 74,    ///< `?`
    CodeValue,        ///< 'ABCD': a code as a number
};
// clang-format on

enum class DbTextForm : uint8_t { Engine, Source };

inline constexpr uint8_t kMarkerBase = 0x80;
inline constexpr size_t kScratchBytes = 100;
inline constexpr size_t kMaxWordLength = 48;

struct DbToken {
    DbTokenKind kind = DbTokenKind::End;
    uint32_t value = 0;     ///< a number's bits, a code, or a word's length
    std::string_view text;  ///< where the token starts (for a word, the word; for a bracketed text, its copy)
};

/// Whether a token is a comparison operator, and the operator's number (1 less .. 6 not equal).
[[nodiscard]] uint32_t ComparisonNumber(DbTokenKind kind);

class DbLexer {
public:
    DbLexer(std::string_view text, DbTextForm form);
    DbLexer(const DbLexer&) = delete;  // tokens point into the scratch area
    DbLexer& operator=(const DbLexer&) = delete;

    [[nodiscard]] const DbToken& Current() const { return current_; }
    [[nodiscard]] const DbToken& Next() const { return next_; }
    void Advance();
    /// Where the current token starts, for messages.
    [[nodiscard]] size_t Offset() const;
    /// Whether a bracketed text did not fit in the scratch area.
    [[nodiscard]] bool ScratchFull() const { return scratchFull_; }

private:
    DbToken Scan();
    DbToken ScanWord();
    DbToken ScanNumber();
    DbToken ScanQuoted();
    DbToken ScanBracketed();
    DbToken ScanOperator();

    std::string_view text_;
    size_t position_ = 0;
    DbTextForm form_;
    DbToken current_;
    DbToken next_;
    std::array<char, kScratchBytes> scratch_{};
    size_t scratchFill_ = 0;
    bool scratchFull_ = false;
};

/// The keyword of a word, or Identifier. Exact and case-sensitive, except that MIN and MAX are also known.
[[nodiscard]] DbTokenKind DbKeyword(std::string_view word);

}  // namespace tdb::language
