// An interface header: every layer may include it.
#pragma once
