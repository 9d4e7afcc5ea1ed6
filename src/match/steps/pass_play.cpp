#include "match/steps/pass_play.h"
