/*
 * Looks up garments for the clothing pages, by table key or as the first of a type.
 */
#include "ui/editor/skivor_clothing_items.h"

#include "tdb/query.h"

namespace ui::skivor_editor {

using namespace tdb::literals;

KeptGarment GarmentOfKey(int32_t key)
{
    int32_t type = -1;
    int32_t number = -1;
    // A failed query is treated like a missing row.
    if (tdb::DbExec("select GRTI into ?, COGT into ? from COGR where GPKY = ?"_q, &type, &number, key) !=
        tdb::DbResult::Ok)
        return {};
    return {type, number};
}

/// The first garment of a type.
int32_t FirstGarment(uint32_t type)
{
    return render::SkivorGarmentNext(type, -1, render::GarmentChoice::All);
}

}  // namespace ui::skivor_editor
