#include "match/engine/pass_lead.h"
