#include "match/flow/stat_log.h"
