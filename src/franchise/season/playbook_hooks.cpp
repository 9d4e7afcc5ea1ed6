/*
 * Keeps one process-wide pointer to the playbooks in use and answers with a built-in default
 * object while it is null.
 */
#include "franchise/season/playbook_hooks.h"

namespace franchise {
namespace {

struct PlaybookBinding {
    PlaybookHooks* bound = nullptr;
    PlaybookHooks unbound;
};
PlaybookBinding binding;

}  // namespace

void BindPlaybookHooks(PlaybookHooks* hooks)
{
    binding.bound = hooks;
}

PlaybookHooks& Playbooks()
{
    return binding.bound ? *binding.bound : binding.unbound;
}

}  // namespace franchise
