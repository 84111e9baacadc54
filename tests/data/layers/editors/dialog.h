// A dialog of the editors layer.
#pragma once
#include "mission/record.h"
