// People other than players. Skivors (skivor_row.h), owners and agents share their names, teams and looks.
// A person's row object has no cursor until OpenAll or Select; the operations that take an id need none.
#pragma once

#include "franchise/data/rows/table_row.h"

namespace franchise {

/// COTY. Owners and agents are always Generated.
enum class PersonKind : int32_t { League, Generated, UserMade };

enum class LooksField { Hair, HairColour, EyeColour, Eyebrows, Height, Skin, Face, Shoes, Trousers, Shirt, Hat };

struct Clothes {
    int32_t shirt = 0;
    int32_t trousers = 0;
    int32_t shoes = 0;
    int32_t hat = 0;
};

class PersonRow : public TableRow {
public:
    /// In place of an id: the row that the cursor stands on.
    static constexpr int32_t kCurrent = -1;

    DbResult OpenAll();
    bool Select(int32_t id);
    /// kCurrent without a row.
    [[nodiscard]] int32_t CurrentId() const { return OnRow() ? GetInt(layout_.id) : kCurrent; }
    [[nodiscard]] bool Exists(int32_t id) const { return ValueOf(id, layout_.id).has_value(); }

    [[nodiscard]] int32_t Field(int32_t id, FourCc field, int32_t fallback = 0) const;
    [[nodiscard]] std::string TextField(int32_t id, FourCc field) const;
    DbResult SetField(int32_t id, FourCc field, DbValue value);
    DbResult Delete(int32_t id);

    [[nodiscard]] virtual PersonKind Kind(int32_t /*id*/ = kCurrent) const { return PersonKind::Generated; }
    [[nodiscard]] std::string FirstName(int32_t id = kCurrent) const { return TextField(id, layout_.firstName); }
    [[nodiscard]] std::string LastName(int32_t id = kCurrent) const { return TextField(id, layout_.lastName); }
    [[nodiscard]] std::string ShortName(int32_t id = kCurrent) const { return TextField(id, "CLNA"_cc); }
    /// Both cut the name to its field, and renew the short name.
    DbResult SetFirstName(int32_t id, std::string_view name);
    DbResult SetLastName(int32_t id, std::string_view name);
    /// Whatever the cursor selects; kNoTeam for an unknown id.
    [[nodiscard]] TeamId TeamOf(int32_t id) const;
    /// "SMITHJOHN", by which a skivor of the league's own has his art and voice; empty for anyone else.
    [[nodiscard]] std::string NameKey(int32_t id) const;

    [[nodiscard]] Clothes ReadLooks(int32_t id = kCurrent) const;
    [[nodiscard]] int32_t LooksOf(int32_t id, LooksField field) const;
    DbResult SetLooksOf(int32_t id, LooksField field, int32_t value);

protected:
    struct Layout {
        FourCc table;
        FourCc id;
        FourCc firstName;
        FourCc lastName;
    };

    explicit PersonRow(const Layout& layout);
    /// The highest id plus one.
    DbResult NextId(int32_t whenEmpty, int32_t& id) const;
    /// Adds an empty row under the next id and stands on it.
    DbResult AddPerson(int32_t firstId, int32_t& id);

private:
    [[nodiscard]] std::optional<DbValue> ValueOf(int32_t id, FourCc field) const;
    DbResult SetName(int32_t id, FourCc field, std::string_view name);

    Layout layout_;
};

class OwnrRow : public PersonRow {
public:
    OwnrRow() : PersonRow({"OWNR"_cc, "OWID"_cc, "CRFN"_cc, "CRLN"_cc}) {}

    /// Whether he sells the team at the end of the season.
    [[nodiscard]] bool Sltm(OwnerId owner) const { return Field(owner, "SLTM"_cc) != 0; }
    DbResult SetSltm(OwnerId owner, bool sells) { return SetField(owner, "SLTM"_cc, sells); }
    DbResult AddTrust(OwnerId owner, int32_t change);
    DbResult NewOwner(OwnerId& owner) { return AddPerson(1, owner); }
};

class AgntRow : public PersonRow {
public:
    AgntRow() : PersonRow({"AGNT"_cc, "AGID"_cc, "PAFN"_cc, "PALN"_cc}) {}

    /// A year older, every one.
    static DbResult AgeAll();
    DbResult NewAgent(AgentId& agent) { return AddPerson(0, agent); }
};

/// Add a person with a random name, character and looks, and leave the row standing on him.
DbResult OwnerGenerate(OwnrRow& owners, TeamId team);
DbResult AgentGenerate(AgntRow& agents);

}  // namespace franchise
