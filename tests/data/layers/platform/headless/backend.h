// A backend header: only the programs include it.
#pragma once
#include "platform/iface.h"
