#include "match/control/side_control.h"
