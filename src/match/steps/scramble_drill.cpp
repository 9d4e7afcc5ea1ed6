#include "match/steps/scramble_drill.h"
