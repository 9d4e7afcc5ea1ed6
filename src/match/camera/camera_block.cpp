#include "match/camera/camera_block.h"
