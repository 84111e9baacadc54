// A mission header with two upward includes.
#pragma once
#include "foundation/pool.h"
#include "mission/other.h"
#include "platform/iface.h"
#include "editors/dialog.h"
#include "tests/support/fixture.h"
