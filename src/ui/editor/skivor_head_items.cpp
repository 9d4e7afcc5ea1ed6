/*
 * Compares weights after a round trip through their stored form, where steps are lost.
 */
#include "ui/editor/skivor_head_items.h"

#include "render/figures/skivor_looks.h"

namespace ui::skivor_editor {

bool StoresAs(int32_t weight, int16_t read)
{
    return render::SkivorFaceShapeShown(render::SkivorFaceShapeStored(weight)) == read;
}

}  // namespace ui::skivor_editor
