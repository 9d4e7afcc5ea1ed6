/*
 * Converts between an on-field person and the interpreter's view of him, and gives access to the
 * action byte in his record.
 */
#include "match/assign/commands/assign_person.h"

#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <cstdlib>

namespace match {

AssignEntity AssignEntityOf(FieldEntity& person)
{
    // The view points at the person's own record, so it must not outlive him.
    return {person.Script(), person.team, person.index, &person};
}

FieldEntity& AssignPerson(AssignEntity& entity)
{
    if (entity.person == nullptr)
        std::abort();
    return *entity.person;
}

FieldPlayer* AssignPlayer(AssignEntity& entity)
{
    return AsPlayer(entity.person);
}

uint8_t ActionByte(const FieldEntity& person)
{
    return person.contact.result[0];
}

void SetActionByte(FieldEntity& person, uint8_t value)
{
    person.contact.result[0] = value;
}

}  // namespace match
