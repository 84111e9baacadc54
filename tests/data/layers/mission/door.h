// The private half of the mission layer: only files of mission/ include it.
#pragma once
