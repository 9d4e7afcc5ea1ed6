#include "match/flow/pre_play.h"
