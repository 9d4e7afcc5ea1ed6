/*
 * Joins a parsed statement with the arguments of one run, giving the tables, conditions, order and
 * outputs that the row operations take, and later stores the fields read into the caller's
 * variables. Bind goes through the tables, the where condition and the order; Condition walks the
 * node tree and hands its leaves to BindOperand, which ends in BindValue or BindColumn. A source
 * is a literal kept in the parse, an argument named by its index, or nothing. The indexes are used
 * as they stand, so the arguments must be the ones the statement was parsed for. BindOutputs comes
 * before a read and WriteOutputs after it.
 */
#include "tdb/statements/binding.h"

#include <cstring>

namespace tdb::statements {

namespace {

using language::DbTokenKind;
using language::Source;
using Kind = DbArg::Kind;

constexpr uint32_t kLow8 = 0xFF;
constexpr uint32_t kLow16 = 0xFFFF;

// Cuts the argument's word to the width the placeholder names, then widens it again with or
// without its sign. The word 0x1FF gives -1 for ArgSigned8 and 255 for ArgUnsigned8.
DbValue Integer(const DbArg& arg, DbTokenKind marker)
{
    const uint32_t word = arg.word;
    switch (marker) {
    case DbTokenKind::ArgSigned8:
        return DbValue(static_cast<int32_t>(static_cast<int8_t>(word & kLow8)));
    case DbTokenKind::ArgSigned16:
        return DbValue(static_cast<int32_t>(static_cast<int16_t>(word & kLow16)));
    case DbTokenKind::ArgSigned32:
        return DbValue(static_cast<int32_t>(word));
    case DbTokenKind::ArgUnsigned8:
        return DbValue(word & kLow8);
    case DbTokenKind::ArgUnsigned16:
        return DbValue(word & kLow16);
    // An integer passed for a float placeholder is converted by value, not by bits. The signed
    // path goes through int32_t first, so that the word 0xFFFFFFFF becomes -1.0 and not about 4.29
    // billion.
    case DbTokenKind::ArgFloat:
    case DbTokenKind::ArgDouble:
        return DbValue(arg.kind == Kind::Signed ? static_cast<float>(static_cast<int32_t>(word))
                                                : static_cast<float>(word));
    // Without a width in the text, the argument's own kind decides the sign; a code counts as
    // unsigned.
    default:
        return arg.kind == Kind::Signed ? DbValue(static_cast<int32_t>(word)) : DbValue(word);
    }
}

// Relies on the comparison operators standing together in DbOp, from Less to NotEqual.
bool IsComparisonOp(uint32_t op)
{
    return op >= static_cast<uint32_t>(DbOp::Less) && op <= static_cast<uint32_t>(DbOp::NotEqual);
}

// Binds one node and, by recursion, what hangs under it. `out` is set only once both sides have
// been bound, so a failure below leaves it as it was.
DbResult Condition(const language::ParsedStatement& statement, int16_t index, DbArgs args, DbCond& out)
{
    // No node means no condition, and an empty condition holds for all rows.
    if (index == language::kNoNode) {
        out = {};
        return DbResult::Ok;
    }
    const language::CondNodeSource& node = statement.nodes[static_cast<size_t>(index)];
    using NodeKind = language::CondNodeSource::Kind;
    switch (node.kind) {
    case NodeKind::Prebuilt:
        // The object is read as a DbCond without a look at the argument's kind.
        out = *static_cast<const DbCond*>(args[node.prebuilt.argument].object);
        return DbResult::Ok;
    case NodeKind::And:
    case NodeKind::Or: {
        DbCond first;
        DbCond second;
        DB_TRY(Condition(statement, node.first, args, first));
        DB_TRY(Condition(statement, node.second, args, second));
        out = DbCond(node.kind == NodeKind::And ? DbOp::And : DbOp::Or, std::move(first), std::move(second));
        return DbResult::Ok;
    }
    case NodeKind::Comparison:
        break;
    }
    // The operator may be an argument too, so its value is known only now. It must be tested
    // before the cast to DbOp below, or any number could pass as an operator.
    const uint32_t op = node.op.from == Source::From::Literal ? node.op.bits : args[node.op.argument].word;
    if (!IsComparisonOp(op))
        return DbResult::BadArgument;
    DbCond left;
    DbCond right;
    DB_TRY(BindOperand(statement, node.left, args, left));
    DB_TRY(BindOperand(statement, node.right, args, right));
    out = DbCond(static_cast<DbOp>(op), std::move(left), std::move(right));
    return DbResult::Ok;
}

}  // namespace

// The placeholder's marker matters for integers and codes only; floats, texts, bytes and ready
// values are taken whole.
DbResult BindValue(const language::ParsedStatement& statement, const Source& source, DbArgs args, DbValue& value)
{
    // A number is put in place, not assigned from a value made for it: keyed statements bind one or two on every run.
    const auto number = [&value](const DbValue& made) { value.Assign(made.Type(), made.Bits(), {}); };
    // A value that is left out counts as 0 and is no failure.
    if (source.from == Source::From::Nothing) {
        number(DbValue(0));
        return DbResult::Ok;
    }
    // A literal text is a stretch of statement.texts, given by offset and length. A literal number
    // is kept as its 32 bits, so a float has to be cast back from them.
    if (source.from == Source::From::Literal) {
        if (source.type == DbValueType::Text)
            value = DbValue(std::string_view(statement.texts).substr(source.textOffset, source.textLength));
        else if (source.type == DbValueType::Float)
            number(DbValue(std::bit_cast<float>(source.bits)));
        else if (source.type == DbValueType::Signed)
            number(DbValue(static_cast<int32_t>(source.bits)));
        else
            number(DbValue(source.bits));
        return DbResult::Ok;
    }
    const DbArg& arg = args[source.argument];
    switch (arg.kind) {
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Code:
        number(Integer(arg, source.marker));
        return DbResult::Ok;
    case Kind::Float:
        number(DbValue(std::bit_cast<float>(arg.word)));
        return DbResult::Ok;
    // For texts and bytes the word is the length, so no closing zero is looked for.
    case Kind::Text:
        value = DbValue(std::string_view(static_cast<const char*>(arg.object), arg.word));
        return DbResult::Ok;
    case Kind::Bytes:
        value = DbValue(std::span<const uint8_t>(static_cast<const uint8_t*>(arg.object), arg.word));
        return DbResult::Ok;
    case Kind::Value:
        value = *static_cast<const DbValue*>(arg.object);
        return DbResult::Ok;
    // Other kinds, outputs among them, have no value to give.
    default:
        return DbResult::BadArgument;
    }
}

FourCc BindCode(const Source& source, DbArgs args)
{
    switch (source.from) {
    case Source::From::Literal:
        return FourCc{source.bits};
    case Source::From::Argument:
        return FourCc{args[source.argument].word};
    default:
        return FourCc::None;
    }
}

DbField BindColumn(const language::ColumnSource& column, DbArgs args)
{
    return DbField(BindCode(column.table, args), BindCode(column.field, args));
}

DbResult BindOperand(const language::ParsedStatement& statement, const language::Operand& operand, DbArgs args,
                     DbCond& out)
{
    switch (operand.kind) {
    case language::Operand::Kind::Neutral:
        // A column with the code None is the sign for a neutral operand: CompiledCondition::Leaf
        // recognises it, and the comparison around it drops out.
        out = DbCol(FourCc::None);
        return DbResult::Ok;
    case language::Operand::Kind::Column: {
        const DbField field = BindColumn(operand.column, args);
        out = DbCol(field.table, field.code);
        return DbResult::Ok;
    }
    case language::Operand::Kind::Value:
        break;
    }
    DbValue value;
    DB_TRY(BindValue(statement, operand.value, args, value));
    out = DbCond(value);
    return DbResult::Ok;
}

// `bound` must come in fresh: with tables already there the first table would be joined to them,
// and order keys are added to those present. After a failure it may be partly filled.
DbResult Bind(const language::ParsedStatement& statement, DbArgs args, BoundStatement& bound)
{
    // `use DB`, or the database of the first table's DB.TABLE; every table of a statement is in one database.
    FourCc database = statement.database.IsSet() ? BindCode(statement.database, args) : kDefaultDb;
    if (!statement.database.IsSet() && !statement.tables.empty() && statement.tables.front().database.IsSet())
        database = BindCode(statement.tables.front().database, args);
    for (const language::TableSource& table : statement.tables) {
        const FourCc code = BindCode(table.table, args);
        // A table without a database is taken to be in the one found above. One that names another
        // is refused, also when the other name came from `use`.
        if (table.database.IsSet() && BindCode(table.database, args) != database)
            return DbResult::BadArgument;
        // The first table opens the list and has nothing before it to join, so its join condition
        // is not read.
        if (!bound.tables) {
            bound.tables.emplace(database, code);
            continue;
        }
        DbCond on;
        DB_TRY(Condition(statement, table.on, args, on));
        bound.tables->Join(code, std::move(on), table.kind);
    }
    DB_TRY(Condition(statement, statement.where, args, bound.where));
    for (const language::OrderSource& key : statement.order) {
        DbOrderKey bound_key{BindColumn(key.column, args)};
        // Without a direction the key keeps its default. The number is compared as unsigned, so an
        // argument of -1 becomes 0xFFFFFFFF and is refused like any other that is too large.
        if (key.direction.IsSet()) {
            const uint32_t direction =
                key.direction.from == Source::From::Literal ? key.direction.bits : args[key.direction.argument].word;
            if (direction > static_cast<uint32_t>(DbDirection::Descending))
                return DbResult::BadArgument;
            bound_key.direction = static_cast<DbDirection>(direction);
        }
        bound.order.push_back(bound_key);
    }
    return DbResult::Ok;
}

// Trusts `out` to point at an object of the type its kind names. For integers, characters and
// bytes its word is the size of the destination.
void WriteOutput(const DbArg& out, const DbValue& source, DbTokenKind marker)
{
    // Only integers are narrowed, and only by the 8 and 16 bit markers; ArgSigned32 lies among
    // them in the enum and has to be left out by name.
    const bool narrowed = marker >= DbTokenKind::ArgSigned8 && marker <= DbTokenKind::ArgUnsigned16 &&
                          marker != DbTokenKind::ArgSigned32 && source.Type() != DbValueType::Float &&
                          source.Type() >= DbValueType::Signed;
    // Widens to 64 bits by the value's own sign, so that an 8-byte destination gets the right
    // upper half: 0xFFFFFFFF is 4294967295 when unsigned and -1 when signed.
    const auto integerOf = [](const DbValue& number) {
        return number.Type() == DbValueType::Unsigned ? static_cast<int64_t>(number.Bits())
                                                      : static_cast<int64_t>(number.Int());
    };
    // Most outputs are whole numbers taken as they were read: those are written without making a value.
    if (out.kind == Kind::OutInteger && !narrowed) {
        // A destination of 2 bytes gets 4464 from 70000. One of more than 8 bytes has only its
        // first 8 written.
        const int64_t integer = integerOf(source);
        // Little-endian: the low bytes of the number, as many as the destination has.
        std::memcpy(out.object, &integer, std::min<size_t>(out.word, sizeof integer));
        return;
    }
    // Narrowing reuses the reading of arguments: 300 under ArgUnsigned8 is stored as 44, and 200
    // under ArgSigned8 as -56.
    const DbValue narrowedValue = narrowed ? Integer(DbArg(source.Bits()), marker) : DbValue();
    const DbValue& value = narrowed ? narrowedValue : source;
    const bool isFloat = value.Type() == DbValueType::Float;
    const int64_t integer = integerOf(value);
    switch (out.kind) {
    // Only narrowed values get here; the others were written above.
    case Kind::OutInteger: {
        // Little-endian: the low bytes of the number, as many as the destination has.
        const size_t size = std::min<size_t>(out.word, sizeof integer);
        std::memcpy(out.object, &integer, size);
        return;
    }
    case Kind::OutBool:
        *static_cast<bool*>(out.object) = isFloat ? value.Float() != 0.0f : integer != 0;
        return;
    case Kind::OutFloat:
        *static_cast<float*>(out.object) = value.Float();
        return;
    case Kind::OutDouble:
        *static_cast<double*>(out.object) = static_cast<double>(value.Float());
        return;
    case Kind::OutReal24:
        *static_cast<core::Real24*>(out.object) = core::Real24(value.Float());
        return;
    case Kind::OutString:
        *static_cast<std::string*>(out.object) = value.Text();
        return;
    // Always ends in a zero and clears the rest: with room for 8, a text of 10 characters keeps 7.
    // Room for 0 must return first, as there is no place for the zero and `word - 1` would wrap
    // round.
    case Kind::OutChars: {
        if (out.word == 0)
            return;
        const std::string& text = value.Text();
        const size_t length = std::min<size_t>(text.size(), out.word - 1);
        auto* chars = static_cast<char*>(out.object);
        std::memcpy(chars, text.data(), length);
        std::memset(chars + length, 0, out.word - length);
        return;
    }
    // Unlike characters, bytes may fill the whole destination, with no closing zero.
    case Kind::OutBytes: {
        const std::string& bytes = value.Text();
        const size_t length = std::min<size_t>(bytes.size(), out.word);
        auto* target = static_cast<uint8_t*>(out.object);
        std::memcpy(target, bytes.data(), length);
        std::memset(target + length, 0, out.word - length);
        return;
    }
    case Kind::OutValue:
        *static_cast<DbValue*>(out.object) = value;
        return;
    // An entry without an output ends here: its field is read but stored nowhere.
    default:
        return;
    }
}

// Keeps three lists in step: entry i has its field, its output and its marker at the same index in
// each.
void BindOutputs(const language::ParsedStatement& statement, DbArgs args, KeptOutputs& kept)
{
    // Only the number of entries has to agree, since each field, output and marker is replaced.
    // The values of the last read stay in the fields until the next one.
    if (kept.fields.size() == statement.entries.size()) {
        // The same shape as before: the entries are taken over in place, keeping their memory.
        auto field = kept.fields.begin();
        for (size_t i = 0; i < statement.entries.size(); ++i, ++field) {
            const language::ListEntry& entry = statement.entries[i];
            field->field = BindColumn(entry.column, args);
            kept.outputs[i] = entry.output.IsSet() ? args[entry.output.argument] : DbArg(nullptr);
            kept.markers[i] = entry.output.marker;
        }
        return;
    }
    kept.fields = {};
    kept.outputs.clear();
    kept.markers.clear();
    for (const language::ListEntry& entry : statement.entries) {
        kept.fields.Add(BindColumn(entry.column, args));
        kept.outputs.push_back(entry.output.IsSet() ? args[entry.output.argument] : DbArg(nullptr));
        kept.markers.push_back(entry.output.marker);
    }
}

// Expects the fields to hold the row just read.
void WriteOutputs(const KeptOutputs& kept, const DbArg* firstOverride)
{
    for (size_t i = 0; i < kept.outputs.size(); ++i) {
        // The override changes only where the first field goes; its marker still applies.
        const DbArg& out = i == 0 && firstOverride != nullptr ? *firstOverride : kept.outputs[i];
        WriteOutput(out, kept.fields[i], kept.markers[i]);
    }
}

}  // namespace tdb::statements
