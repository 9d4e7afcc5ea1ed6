// The league's web pages on the office computer: the navigation bar with its links and submenus, each naming the
// movie of the page it opens, and the news articles, the top story, the side story or another, each with its
// headline, text, caption, picture and full-screen page. The articles read the story texts that a navigation bar on
// their page holds open.
#pragma once

#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// The page path of a link, or of an entry of its submenu; "ERROR" after the prefix for one outside the site.
[[nodiscard]] std::string WebLinkPath(int32_t link);
[[nodiscard]] std::string WebSubmenuPath(int32_t link, int32_t entry);
/// The picture of a story's category.
[[nodiscard]] int32_t WebArticlePicture(int32_t category);
/// The handler of a web page native; null for any other.
[[nodiscard]] kiv::KivHostFunction WebPageNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
