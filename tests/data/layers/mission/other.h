// Beside record.h.
#pragma once
#include "mission/door.h"
