// The headless backend: controls, made in windows and dialogs and reached by id.
#include <strings.h>

#include <algorithm>

#include "platform/headless/headless_private.h"

// ---- controls ----

bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags) {
  if (!hlb_Alive(window)) return false;
  // An id already in the window is reused, not rejected. Creating it again overwrites kind, flags,
  // text, state and position, but keeps its entries, lines, selection, edit limit and visibility.
  HL_CONTROL& c = window->controls[id];
  c.kind = kind;
  c.flags = flags;
  c.text = text ? text : "";
  c.checked = (flags & PLAT_CTL_CHECKED) ? 1 : 0;
  c.enabled = (flags & PLAT_CTL_DISABLED) ? 0 : 1;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  // Controls made from a template never get this mark, which is how headless_ControlRect tells a
  // real rectangle from the zero defaults.
  c.placed = true;
  return true;
}

// ---- controls by id ----

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    c->text = text ? text : "";
    // The limit counts bytes and 0 means none: with a limit of 3, "abcd" is stored as "abc".
    if (c->limit > 0 && (int)c->text.size() > c->limit) c->text.resize(c->limit);
  }
}

// The result depends on the buffer. With a usable one it is the number of bytes copied, so "hello"
// into size 4 gives "hel" and 3. With a null buffer or a size of 0 or less it is the full length,
// 5, which lets a caller measure first.
int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size) {
  HL_CONTROL* c = hlb_Control(window, id);
  const std::string empty;
  const std::string& t = c ? c->text : empty;
  hlb_CopyOut(t, buf, size);
  if (size <= 0 || !buf) return (int)t.size();
  return std::min((int)t.size(), size - 1);
}

// Applies to text set or typed later; text already in the control is not cut.
void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->limit = max_chars;
}
void plat_CheckItem(PLAT_WINDOW window, int id, int checked) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->checked = checked;
}
int plat_IsItemChecked(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->checked : 0;
}
// Checks id and clears the rest of first_id to last_id, both ends included. If id lies outside the
// range, the whole range ends up cleared.
void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id) {
  if (!hlb_Alive(window)) return;
  for (int i = first_id; i <= last_id; ++i) {
    if (i == id) {
      // The chosen id is looked up even when the template lacks it, so a wrong id shows up in
      // headless_UnknownControls. Gaps in the range are skipped below, because they are normal and
      // would only fill that list.
      plat_CheckItem(window, i, 1);
    } else if (window->controls.count(i) || !window->has_template) {
      plat_CheckItem(window, i, 0);
    }
  }
}
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->enabled = enabled ? 1 : 0;
}
void plat_ShowItem(PLAT_WINDOW window, int id, int visible) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->visible = visible ? 1 : 0;
}
void plat_SetItemFocus(PLAT_WINDOW window, int id) {
  // An unknown id in a template window is recorded and made here like in any other lookup, and
  // still takes the focus; only a closed window leaves the focus where it was.
  if (!hlb_Control(window, id)) return;
  hlb_State().focus = window;
  hlb_State().focus_item = id;
}

void plat_SelectorClear(PLAT_WINDOW window, int id) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    // The selection must go with the entries: plat_SelectorValue indexes entries with it and
    // checks only for an empty list.
    c->entries.clear();
    c->selection = -1;
  }
}
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  std::string t = text ? text : "";
  if (c->flags & PLAT_CTL_SORTED) {
    // upper_bound places an equal text after those already there. Adding "ALPHA" to "Alpha",
    // "beta" compares equal to the first and gives index 1.
    auto it = std::upper_bound(c->entries.begin(), c->entries.end(), t,
                               [](const std::string& a, const std::pair<std::string, int>& b) {
                                 return strcasecmp(a.c_str(), b.first.c_str()) < 0;
                               });
    int index = (int)(it - c->entries.begin());
    c->entries.insert(it, {t, value});
    // Keeps the same entry selected when the new one lands at or before it: selection 1 and an
    // insert at 1 make it 2. With no selection (-1) this never fires, as index is at least 0.
    if (c->selection >= index) ++c->selection;
    return index;
  }
  c->entries.emplace_back(t, value);
  return (int)c->entries.size() - 1;
}
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || c->entries.empty()) return;
  // The first entry is the fallback when no entry has the value. Where several share it, the first
  // one wins.
  c->selection = 0;
  for (size_t i = 0; i < c->entries.size(); ++i)
    if (c->entries[i].second == value) {
      c->selection = (int)i;
      break;
    }
}
int plat_SelectorValue(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || c->entries.empty()) return -1;
  // No selection reads as the first entry here, while plat_SelectorIndex still reports -1 for the
  // same control.
  int i = c->selection < 0 ? 0 : c->selection;
  return c->entries[i].second;
}
int plat_SelectorCount(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? (int)c->entries.size() : 0;
}
void plat_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  c->selection = (index >= 0 && index < (int)c->entries.size()) ? index : -1;
}
int plat_SelectorIndex(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->selection : -1;
}

void plat_ListClear(PLAT_WINDOW window, int id) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    c->lines.clear();
    c->selection = -1;
  }
}
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  std::string t = text ? text : "";
  if (c->flags & PLAT_CTL_SORTED) {
    // Case-blind order, as the real list box sorts.
    auto it = std::upper_bound(c->lines.begin(), c->lines.end(), t,
                               [](const std::string& a, const std::string& b) {
                                 return strcasecmp(a.c_str(), b.c_str()) < 0;
                               });
    int index = (int)(it - c->lines.begin());
    c->lines.insert(it, t);
    if (c->selection >= index) ++c->selection;
    return index;
  }
  c->lines.push_back(t);
  return (int)c->lines.size() - 1;
}
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  // An index out of range, such as -1, means append; the index actually used is returned.
  if (index < 0 || index > (int)c->lines.size()) index = (int)c->lines.size();
  c->lines.insert(c->lines.begin() + index, text ? text : "");
  if (c->selection >= index) ++c->selection;
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return;
  c->lines.erase(c->lines.begin() + index);
  if (c->selection == index)
    c->selection = -1;
  else if (c->selection > index)
    --c->selection;
}
int plat_ListCount(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? (int)c->lines.size() : 0;
}
int plat_ListSelection(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->selection : -1;
}
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  c->selection = (index >= 0 && index < (int)c->lines.size()) ? index : -1;
}
// Returns the full length of the line even when the copy was cut, unlike plat_GetItemText, which
// returns what was copied. A bad index gives -1 and an empty string in the buffer.
int plat_ListGetText(PLAT_WINDOW window, int id, int index, char* buf, int size) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) {
    hlb_CopyOut("", buf, size);
    return -1;
  }
  hlb_CopyOut(c->lines[index], buf, size);
  return (int)c->lines[index].size();
}
