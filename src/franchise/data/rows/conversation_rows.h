// The tables of the office's conversations, in GODA: six families, each in three kinds (meetings, calls and talks,
// the O, P and G in the codes' third place). A row object loads its table from the conversation file when it opens,
// and the table goes again when the last object that reads it closes.
#pragma once

#include "franchise/data/rows/table_row.h"

namespace franchise {

enum class ConversationKind : int32_t { Meeting = 1, Call = 2, Talk = 3 };

/// The family's table of that kind: CXOS, CXPS or CXGS for the family letter S. None for another kind.
[[nodiscard]] FourCc ConversationTable(char family, ConversationKind kind);

class CxRow : public TableRow {
public:
    CxRow(const CxRow&) = delete;
    CxRow& operator=(const CxRow&) = delete;

    /// False when the table can't be had.
    bool OpenTable(FourCc table, Keys keys);
    /// The next row with that value, in key order; a Restart begins again at the first.
    bool FindNext(FourCc field, int32_t value);
    bool FindNext2(FourCc field, int32_t value, FourCc secondField, int32_t secondValue);
    void Restart() { fromStart_ = true; }
    [[nodiscard]] bool Found() const { return found_; }

protected:
    CxRow() = default;
    /// Takes the current row's columns into the class's record.
    virtual void Load() {}
    [[nodiscard]] int32_t Value(FourCc field) const { return GetIntSigned(field); }

private:
    bool Found(bool found);

    bool fromStart_ = true;
    bool found_ = false;
};

/// Texts (CX?S).
class CxsRow : public CxRow {
public:
    struct Record {
        int32_t id = 0;
        std::string text;
    };

    bool Open(ConversationKind kind);
    bool FindZ1(int32_t id);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_;
};

/// Responses (CX?R), keyed by conversation and place.
class CxrRow : public CxRow {
public:
    using Record = std::array<int32_t, 7>;  ///< CXD1, CXD2, CXD4, CXD3, CXD5, CXD6, CXD8

    bool Open(ConversationKind kind);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_{};
};

/// The responses of each line (CX?Q).
class CxqRow : public CxRow {
public:
    using Record = std::array<int32_t, 5>;  ///< CXC1, CXC2, CXC4, CXC3, CXC5

    bool Open(ConversationKind kind);
    /// How many rows have both values.
    [[nodiscard]] int32_t CountC1C2(int32_t first, int32_t second);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_{};
};

/// The conversations (CX?M).
class CxmRow : public CxRow {
public:
    using Record = std::array<int32_t, 5>;  ///< CXB1 .. CXB5

    bool Open(ConversationKind kind);
    bool FindB1(int32_t conversation);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_{};
};

/// The effects of the lines (CX?E).
class CxeRow : public CxRow {
public:
    using Record = std::array<int32_t, 4>;  ///< CXE1, CXE2, CXE3, CXE4 (signed)

    bool Open(ConversationKind kind);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_{};
};

/// The lines (CX?T), keyed by conversation, line and place.
class CxtRow : public CxRow {
public:
    using Record = std::array<int32_t, 5>;  ///< CXA1, CXA5, CXA2, CXA3, CXA4

    bool Open(ConversationKind kind);
    [[nodiscard]] const Record& Current() const { return record_; }

private:
    void Load() override;
    Record record_{};
};

}  // namespace franchise
