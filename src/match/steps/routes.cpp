#include "match/steps/routes.h"
