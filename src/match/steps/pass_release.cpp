#include "match/steps/pass_release.h"
