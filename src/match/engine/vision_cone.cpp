#include "match/engine/vision_cone.h"
