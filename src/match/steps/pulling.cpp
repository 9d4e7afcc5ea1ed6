#include "match/steps/pulling.h"
