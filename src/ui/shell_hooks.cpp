/*
 * Keeps an unowned pointer to the bound hooks beside a default ShellHooks, so callers of Shell()
 * need no null check.
 */
#include "ui/shell_hooks.h"

namespace ui {
namespace {

struct ShellLinkState {
    ShellHooks unbound;
    ShellHooks* bound = nullptr;
};
ShellLinkState link;

}  // namespace

void SetShellHooks(ShellHooks* hooks)
{
    link.bound = hooks;
}

ShellHooks& Shell()
{
    return link.bound != nullptr ? *link.bound : link.unbound;
}

}  // namespace ui
