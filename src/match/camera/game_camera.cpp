#include "match/camera/game_camera.h"
