#include "match/flow/stat_credit.h"
