// Beside record.h.
#pragma once
