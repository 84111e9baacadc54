// The foundation module pool.
#include "foundation/pool.h"
#include "platform/iface.h"
#include "platform/headless/backend.h"
