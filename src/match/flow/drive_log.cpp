#include "match/flow/drive_log.h"
