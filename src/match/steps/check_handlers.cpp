#include "match/steps/check_handlers.h"
