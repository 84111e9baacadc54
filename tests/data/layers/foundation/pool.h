// A foundation module: the interface is fine, a backend header is not.
#pragma once
#include "platform/iface.h"
