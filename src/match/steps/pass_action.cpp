#include "match/steps/pass_action.h"
