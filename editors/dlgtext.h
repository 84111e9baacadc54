// dlgtext.h -- small helpers every dialog procedure uses: captions from the UI text table,
// texts shown in edits and stored back only when the user changed them, list lines replaced in
// place, the used and empty slots of a list editor, and numbers read from and shown in edit
// texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"

// ==== captions ====

// Sets control id's text to text_Get(section, key).
void dlg_SetText(PLAT_WINDOW dialog, int id, const char* section, const char* key);
// The platform's own texts (plat_SetTextLookup): key of section "Dialog Message", else english.
const char* dlg_PlatformText(const char* key, const char* english);
// Sets the dialog's caption to text_Get(section, key).
void dlg_SetCaption(PLAT_WINDOW dialog, const char* section, const char* key);
// Sets the dialog's caption to the text of the menu item that opens it, ("Menu Text", key),
// without its accelerator mark ("&&" stays one "&") and its trailing dots.
void dlg_SetMenuCaption(PLAT_WINDOW dialog, const char* key);

// A control and the key of its text.
struct DLG_CAPTION {
  int id;
  const char* key;
};
// Sets each control's text to text_Get(section, its key).
void dlg_SetTexts(PLAT_WINDOW dialog, const char* section, std::span<const DLG_CAPTION> texts);

// A control, the key of its text and the built-in English text used when the table lacks the
// key; id 0 stands for the dialog's caption.
struct DLG_TEXT {
  int id;
  const char* key;
  const char* english;
};
// Sets each control's text (or the caption) to text_GetOr(section, its key, its English text).
void dlg_SetTextsOr(PLAT_WINDOW dialog, const char* section, std::span<const DLG_TEXT> texts);

// ==== edit texts ====

// The control's text, at most max_chars characters.
std::string dlg_EditText(PLAT_WINDOW dialog, int id, int max_chars);
// Shows text in control id and returns what the control then holds (at most max_chars
// characters): the text dlg_TextChanged compares with.
std::string dlg_ShowText(PLAT_WINDOW dialog, int id, const char* text, int max_chars);
// True when the control's text (at most max_chars characters) is no longer the shown text,
// which then becomes it: the caller stores shown. So a text longer than the control holds
// survives being looked at.
bool dlg_TextChanged(PLAT_WINDOW dialog, int id, int max_chars, std::string& shown);
// Stores the control's text (at most max_chars characters, cut to field's size) into field
// unless it is still shown, and makes it the shown text (dlg_TextChanged). True when field was
// written.
bool dlg_StoreText(PLAT_WINDOW dialog, int id, int max_chars, std::span<char> field,
                   std::string& shown);

// ==== list lines ====

// Replaces list line index with text and selects it.
void dlg_ReplaceListLine(PLAT_WINDOW dialog, int list_id, int index, const char* text);
// The line of record number n in every list of numbered records: "%2i - %s" with its
// description, which may be empty (" 4 - ").
std::string dlg_NumberedLine(int n, const char* description);
// The line of layer number n (1 ... 32): the numbered line of a layer with a description; an
// unnamed layer is named by ("Dialog Message", "LAYERNAME") formatted with n alone ("Layer 4").
std::string dlg_LayerLine(int n, const char* description);

// ==== used and empty slots of a list editor ====

// Shows in control text_id how many slots of the list are used and empty and the number of the
// first empty one as its line shows it (("Dialog Message", "RECORDS_SLOTS"), or
// "RECORDS_SLOTS_FULL" when empty is 0), and enables control button_id (First Empty) exactly
// while a slot is empty.
void dlg_ShowSlots(PLAT_WINDOW dialog, int text_id, int button_id, int used, int empty, int first);
// Sets control id's text to ("Dialog Message", "RECORDS_FIRST_FREE"), "First &Empty" without it.
void dlg_SetFirstFreeText(PLAT_WINDOW dialog, int id);

// ==== numbers ====

// The decimal integer at the start of the control's text (at most max_chars characters read;
// leading blanks and a sign allowed); 0 when the text does not begin with a number. Values
// beyond the 32-bit range are clamped to it.
int32_t dlg_ReadInt(PLAT_WINDOW dialog, int id, int max_chars);
// The same for a plain string.
int32_t dlg_ParseInt(const char* text);
// Shows value as "%i".
void dlg_SetInt(PLAT_WINDOW dialog, int id, int32_t value);

// ==== limits of typed numbers ====

// True when value lies in min ... max. Otherwise tells the user the limits of the field named by
// label_id's text ("Dialog Message", "VALUE_OUT_OF_RANGE": "%s takes a number from %i to %i."),
// in an error box owned by the dialog, gives control id the keyboard and returns false: the
// caller keeps the dialog open so the value can be corrected.
bool dlg_CheckRange(PLAT_WINDOW dialog, int id, int label_id, int64_t value, int64_t min,
                    int64_t max);
