// dlgtext.cpp -- helpers shared by the dialog procedures.
#include "editors/dlgtext.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"

// Feeds dialog controls from the UI text table and reads them back, keeping no state of its own.
// The edit helpers build on each other: dlg_ShowText writes a text and returns what the control
// then holds, the caller keeps that string, and dlg_TextChanged and dlg_StoreText later compare
// against it to tell a user's change from an untouched field. Numbers go through dlg_EditText and
// dlg_ParseInt, and dlg_CheckRange can then refuse a value with a message.
void dlg_SetText(PLAT_WINDOW dialog, int id, const char* section, const char* key) {
  plat_SetItemText(dialog, id, text_Get(section, key));
}

void dlg_SetCaption(PLAT_WINDOW dialog, const char* section, const char* key) {
  plat_SetWindowText(dialog, text_Get(section, key));
}

void dlg_SetMenuCaption(PLAT_WINDOW dialog, const char* key) {
  std::string caption;
  for (const char* c = text_Get("Menu Text", key); *c; ++c) {
    // A single mark is dropped, also one at the very end, where c[1] is the terminator.
    // "&Events..." ends up as "Events".
    if (*c == '&' && c[1] != '&') continue;
    caption.push_back(*c);
    // Steps over the second half of "&&", which would otherwise be looked at again as a mark of
    // its own.
    if (*c == '&') ++c;
  }
  while (!caption.empty() && caption.back() == '.') caption.pop_back();
  plat_SetWindowText(dialog, caption.c_str());
}

void dlg_SetTexts(PLAT_WINDOW dialog, const char* section, std::span<const DLG_CAPTION> texts) {
  for (const DLG_CAPTION& t : texts) dlg_SetText(dialog, t.id, section, t.key);
}

void dlg_SetTextsOr(PLAT_WINDOW dialog, const char* section, std::span<const DLG_TEXT> texts) {
  for (const DLG_TEXT& t : texts) {
    const char* text = text_GetOr(section, t.key, t.english);
    if (t.id == 0)
      plat_SetWindowText(dialog, text);
    else
      plat_SetItemText(dialog, t.id, text);
  }
}

std::string dlg_EditText(PLAT_WINDOW dialog, int id, int max_chars) {
  if (max_chars < 0) max_chars = 0;
  // One char more than max_chars for the terminator; the zero fill leaves an empty string if
  // nothing is written.
  std::vector<char> buf(static_cast<size_t>(max_chars) + 1, 0);
  plat_GetItemText(dialog, id, buf.data(), max_chars + 1);
  return buf.data();
}

std::string dlg_ShowText(PLAT_WINDOW dialog, int id, const char* text, int max_chars) {
  plat_SetItemText(dialog, id, text);
  // Reading back matters when the control cuts the text: comparing with the uncut text would
  // report a change the user never made.
  return dlg_EditText(dialog, id, max_chars);
}

bool dlg_TextChanged(PLAT_WINDOW dialog, int id, int max_chars, std::string& shown) {
  std::string text = dlg_EditText(dialog, id, max_chars);
  if (text == shown) return false;
  shown = std::move(text);
  return true;
}

bool dlg_StoreText(PLAT_WINDOW dialog, int id, int max_chars, std::span<char> field,
                   std::string& shown) {
  // Returning before the copy leaves field untouched, including any tail the control could not
  // show.
  if (!dlg_TextChanged(dialog, id, max_chars, shown)) return false;
  str_Copy(field, shown);
  return true;
}

void dlg_ReplaceListLine(PLAT_WINDOW dialog, int list_id, int index, const char* text) {
  // Delete comes first so that the new line takes the same index and the lines after it keep
  // theirs.
  plat_ListDelete(dialog, list_id, index);
  plat_ListInsert(dialog, list_id, index, text);
  plat_ListSetSelection(dialog, list_id, index);
}

int32_t dlg_ParseInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // No digits were consumed, as for "" or "abc"; "12abc" passes and gives 12.
  if (end == text) return 0;
  // strtoll itself saturates at the 64-bit limits, so even a 30-digit number arrives here with the
  // right sign and is clamped.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t dlg_ReadInt(PLAT_WINDOW dialog, int id, int max_chars) {
  if (max_chars < 1) max_chars = 1;
  return dlg_ParseInt(dlg_EditText(dialog, id, max_chars).c_str());
}

void dlg_SetInt(PLAT_WINDOW dialog, int id, int32_t value) {
  // The longest value, -2147483648, needs 11 characters and the terminator.
  char buf[16];
  fmt_Format(buf, "%i", {value});
  plat_SetItemText(dialog, id, buf);
}

std::string dlg_NumberedLine(int n, const char* description) {
  return fmt_String("%2i - %s", {n, description ? description : ""});
}

std::string dlg_LayerLine(int n, const char* description) {
  // A null and an empty description both count as unnamed.
  if (description && description[0]) return dlg_NumberedLine(n, description);
  return fmt_String(text_Get("Dialog Message", "LAYERNAME"), {n});
}

const char* dlg_PlatformText(const char* key, const char* english) {
  return text_GetOr("Dialog Message", key, english);
}

// first is used only while empty is above 0, so a full list may pass any number.
void dlg_ShowSlots(PLAT_WINDOW dialog, int text_id, int button_id, int used, int empty, int first) {
  const std::string text =
      empty > 0 ? fmt_String(text_GetOr("Dialog Message", "RECORDS_SLOTS",
                                        "%d used, %d empty; the first empty is %d"),
                             {used, empty, first})
                : fmt_String(text_GetOr("Dialog Message", "RECORDS_SLOTS_FULL", "%d used, none empty"),
                             {used});
  plat_SetItemText(dialog, text_id, text.c_str());
  plat_EnableItem(dialog, button_id, empty > 0 ? 1 : 0);
}

void dlg_SetFirstFreeText(PLAT_WINDOW dialog, int id) {
  plat_SetItemText(dialog, id, text_GetOr("Dialog Message", "RECORDS_FIRST_FREE", "First &Empty"));
}

bool dlg_CheckRange(PLAT_WINDOW dialog, int id, int label_id, int64_t value, int64_t min,
                    int64_t max) {
  // Both limits are allowed values.
  if (value >= min && value <= max) return true;
  // The label as the user reads it: without the accelerator mark and a closing colon.
  char label[128] = {};
  plat_GetItemText(dialog, label_id, label, sizeof label);
  std::string name;
  for (const char* p = label; *p; ++p)
    if (*p != '&' || p[1] == '&') name += *p;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  const std::string text =
      fmt_String(text_GetOr("Dialog Message", "VALUE_OUT_OF_RANGE", "%s takes a number from %i to %i."),
                 {name.c_str(), static_cast<int32_t>(min), static_cast<int32_t>(max)});
  plat_MessageBox(dialog, text.c_str(), text_Get("Dialog Message", "ERROR"),
                  PLAT_MB_OK | PLAT_MB_ICONERROR);
  // Comes after the message box, so the keyboard ends up in the field to be corrected.
  plat_SetItemFocus(dialog, id);
  return false;
}
