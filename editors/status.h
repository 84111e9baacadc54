// status.h -- the modeless status window that shows what a long operation is doing (model
// loading, the general information editor).
#pragma once

#include <span>

#include "platform/platform.h"

// ==== status window ====

constexpr int STATUS_TEXT_ID = 3700;  // the message control of the template

// Creates the window from the template named by text_Get("Dialog Message", "STATUSDIALOG"),
// owned by the main window, caption text_Get("Dialog Message", "STATUS"), empty message. None
// when it cannot be made; the calls below accept none and then do nothing.
PLAT_WINDOW status_Open();
// Replaces the message.
void status_SetText(PLAT_WINDOW window, const char* text);
// Destroys the window.
void status_Close(PLAT_WINDOW window);

// ==== model loading ====

// The lazy model pass (model_LoadMissing) for these catalogue indices with the status window
// showing: it opens at the first model to load with "LOADINGMODELS", then names each model
// ("LOADING..."), and closes when the pass ends. No window when no model is to be loaded.
void status_LoadModels(std::span<const int> def_indices);
