// Index conditions in their stored form: one node, whose operands are values, columns or a range.
#include "tdb/internal/image_format.h"

#include <cstring>

namespace tdb {

namespace {

// One operand before it becomes four 32-bit words of the node. `bytes` is the tail written after
// the node, which only Text and Bytes constants have. The defaults stand for an absent operand.
struct StoredOperand {
    uint32_t kind = kCondKindNone;
    uint32_t length = 0;
    uint32_t value = 0;
    uint32_t second = 0;
    std::string bytes;
};

// An operand without a node keeps kCondKindNone and succeeds, which is how an unused side is
// stored.
DbResult StoreOperand(const DbCond& operand, const DbTable& table, StoredOperand& stored)
{
    stored = {};
    const DbCondNode* node = operand.Node();
    if (node == nullptr)
        return DbResult::Ok;
    switch (node->kind) {
    case DbCondNode::Kind::Constant:
        // The kind is the enum's own number, and LoadOperand tells constants apart by 0 to 4, so
        // renumbering DbValueType would change what stored conditions mean.
        stored.kind = static_cast<uint32_t>(node->value.Type());
        stored.value = node->value.Bits();
        if (node->value.Type() == DbValueType::Text) {
            stored.bytes = node->value.Text();
            stored.bytes.push_back('\0');
        } else if (node->value.Type() == DbValueType::Bytes) {
            stored.bytes = node->value.Text();
        }
        stored.length = static_cast<uint32_t>(stored.bytes.size());
        return DbResult::Ok;
    case DbCondNode::Kind::Column: {
        // The field's code is stored, not its position, so the condition does not depend on the
        // order of the columns.
        const uint8_t column = table.Find(node->column.code);
        if (column == kNoColumn)
            return DbResult::NoSuchField;
        stored.kind = kCondKindColumn;
        stored.value = table.columns[column].code;
        stored.second = static_cast<uint32_t>(table.code);
        return DbResult::Ok;
    }
    case DbCondNode::Kind::Range:
        // The node has no word for a range's value type, so the kind carries it; what is neither
        // Float nor Unsigned counts as signed.
        stored.kind = node->value.Type() == DbValueType::Float      ? kCondKindRangeFloat
                      : node->value.Type() == DbValueType::Unsigned ? kCondKindRangeUnsigned
                                                                    : kCondKindRangeSigned;
        stored.value = node->value.Bits();
        stored.second = node->lower;
        return DbResult::Ok;
    case DbCondNode::Kind::Operation:
        break;
    }
    // A sub-expression can't be stored.
    return DbResult::BadArgument;
}

}  // namespace

// `bytes` stays empty both without a condition and on failure, because it is sized only after the
// operands are converted. A column compared with a constant fits; two comparisons joined by
// another operator give BadArgument.
DbResult StoreCondition(const DbCond& condition, const DbTable& table, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const DbCondNode* node = condition.Node();
    if (node == nullptr)
        return DbResult::Ok;
    StoredOperand left;
    StoredOperand right;
    uint32_t op = 0;
    if (node->kind == DbCondNode::Kind::Operation) {
        DB_TRY(StoreOperand(node->left, table, left));
        DB_TRY(StoreOperand(node->right, table, right));
        op = static_cast<uint32_t>(node->op);
    } else {
        // A lone operand goes to the left side with operator 0, which ReadIndex takes to mean the
        // left operand by itself.
        DB_TRY(StoreOperand(condition, table, left));
    }
    // Left starts at byte 0, right at 16, the operator at 32. For a column compared with the text
    // "abc", the left length is 0, the right length 4, and those 4 bytes follow the node.
    bytes.resize(kCondNodeBytes);
    const StoredOperand* operands[] = {&left, &right};
    for (size_t i = 0; i < 2; ++i) {
        PutU32(bytes.data() + 16 * i, operands[i]->kind);
        PutU32(bytes.data() + 16 * i + 4, operands[i]->length);
        PutU32(bytes.data() + 16 * i + 8, operands[i]->value);
        PutU32(bytes.data() + 16 * i + 12, operands[i]->second);
    }
    PutU32(bytes.data() + 32, op);
    PutU32(bytes.data() + 36, 0);
    for (const StoredOperand* operand : operands)
        bytes.insert(bytes.end(), operand->bytes.begin(), operand->bytes.end());
    return DbResult::Ok;
}

// `node` points at one operand's 16 bytes and `bytes` is its tail, which ReadIndex has already cut
// by the length word; that word is therefore not read here.
DbResult LoadOperand(const uint8_t* node, std::string_view bytes, FourCc tableCode, DbCond& operand)
{
    const uint32_t kind = GetU32(node);
    const uint32_t value = GetU32(node + 8);
    const uint32_t second = GetU32(node + 12);
    switch (kind) {
    case kCondKindNone:
        operand = {};
        return DbResult::Ok;
    // If there is no zero, find gives npos and the whole tail becomes the text.
    case 0:
        // A stored text counts its terminating zero.
        operand = DbCond(DbValue(bytes.substr(0, bytes.find('\0'))));
        return DbResult::Ok;
    case 1:
        operand = DbCond(DbValue(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        return DbResult::Ok;
    case 2:
        operand = DbCond(static_cast<int32_t>(value));
        return DbResult::Ok;
    case 3:
        operand = DbCond(value);
        return DbResult::Ok;
    case 4:
        operand = DbCond(std::bit_cast<float>(value));
        return DbResult::Ok;
    case kCondKindColumn:
        // The column belongs to the table that the index is loaded into, whatever code it was saved under.
        static_cast<void>(second);
        operand = DbCol(tableCode, FourCc{value});
        return DbResult::Ok;
    case kCondKindRangeSigned:
    case kCondKindRangeUnsigned:
    case kCondKindRangeFloat: {
        DbCondNode range;
        range.kind = DbCondNode::Kind::Range;
        range.value = kind == kCondKindRangeFloat      ? DbValue(std::bit_cast<float>(value))
                      : kind == kCondKindRangeUnsigned ? DbValue(value)
                                                       : DbValue(static_cast<int32_t>(value));
        range.lower = second;
        operand = DbCond(std::move(range));
        return DbResult::Ok;
    }
    default:
        return DbResult::BadArgument;  // sub-expressions are never stored, and nothing else exists
    }
}

}  // namespace tdb
