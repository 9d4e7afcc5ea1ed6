/*
 * Brings the office's files and rooms up and down through one state record that its functions
 * share. The object file must be opened first, because OfficeEnvStart hands that open file to the
 * room loader and returns false without it.
 */
#include "office/rooms/office_modules.h"

#include "core/resource/resource_file.h"
#include "office/people/meeting_cast.h"
#include "office/rooms/office_materials.h"

namespace office {
namespace {

constexpr core::FsDevice kDataDevice = 0;

struct ModulesState {
    core::ResFileT* objects = nullptr;
    bool roomsUp = false;
    uint32_t environment = 0;
};
ModulesState modules;

}  // namespace

core::ErrorCode OfficeObjectsStart()
{
    // A repeated start keeps the file that is already open instead of opening a second one.
    if (modules.objects != nullptr)
        return core::ErrorCode::Ok;
    modules.objects = core::ResOpen(kOfficeObjectsFile, kDataDevice);
    if (modules.objects == nullptr)
        return core::ErrorCode::FsNotFound;
    return core::ErrorCode::Ok;
}

void OfficeObjectsStop()
{
    if (modules.objects != nullptr)
        (void)core::ResClose(modules.objects);
    modules.objects = nullptr;
}

core::ResFileT* OfficeObjectsFile()
{
    return modules.objects;
}

bool OfficeEnvStart(uint32_t mask, uint32_t environment)
{
    if (modules.objects == nullptr)
        return false;
    core::ResFileT* dressings = core::ResOpen(kOfficeDressingsFile, kDataDevice);
    // The surfaces' textures come first, so that each room makes its models' materials as it is loaded; without
    // them the rooms are drawn untextured, which the drawing's binding reports.
    (void)OfficeTextureSetLoad(kOfficeTexturesFile, kOfficeTeamFile);
    const bool loaded = OfficeLoadRooms(mask, modules.objects, dressings);
    if (dressings != nullptr)
        (void)core::ResClose(dressings);
    // Set even when the load failed, so that OfficeEnvStop still runs its full teardown
    // afterwards.
    modules.roomsUp = true;
    modules.environment = environment;
    OfficeMeetingCastBind();
    return loaded && dressings != nullptr;
}

void OfficeEnvStop()
{
    if (!modules.roomsUp)
        return;
    // Undoes the start in reverse: the cast was bound after the rooms were loaded, so it is
    // unbound before they go.
    OfficeMeetingCastUnbind();
    OfficeShutdownRooms();
    modules.roomsUp = false;
    modules.environment = 0;
}

uint32_t OfficeEnvironmentKind()
{
    return modules.roomsUp ? modules.environment : 0;
}

}  // namespace office
