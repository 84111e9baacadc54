// dlgtext.h -- small helpers every dialog procedure uses: captions from the UI text table and
// numbers read from and shown in edit texts.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ==== captions ====

// Sets control id's text to text_Get(section, key).
void dlg_SetText(PLAT_WINDOW dialog, int id, const char* section, const char* key);
// Sets the dialog's caption to text_Get(section, key).
void dlg_SetCaption(PLAT_WINDOW dialog, const char* section, const char* key);

// ==== numbers ====

// The decimal integer at the start of the control's text (at most max_chars characters read;
// leading blanks and a sign allowed); 0 when the text does not begin with a number. Values
// beyond the 32-bit range are clamped to it.
int32_t dlg_ReadInt(PLAT_WINDOW dialog, int id, int max_chars);
// The same for a plain string.
int32_t dlg_ParseInt(const char* text);
// Shows value as "%i".
void dlg_SetInt(PLAT_WINDOW dialog, int id, int32_t value);
