// briefingdlg.cpp -- the briefing editor "EDITBRIEFING". The edit gives line breaks as "\r\n";
// the page keeps them as '\n', so the 255 characters of the edit always fit the record.
#include "editors/briefingdlg.h"

#include <string>

#include "editors/dlgtext.h"
#include "mission/info.h"
#include "mission/mission.h"

namespace {

intptr_t BriefingProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  PAGE_REF page = *static_cast<PAGE_REF*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetCaption(dlg, "Dialog Message", "BRIEFING");
      dlg_SetText(dlg, BRIEFING_ID_LABEL, "Dialog Message", "BRIEFING");
      dlg_SetText(dlg, PLAT_ID_CANCEL, "Dialog Message", "CANCEL");
      dlg_SetText(dlg, PLAT_ID_OK, "Dialog Message", "OK");
      plat_SetEditLimit(dlg, BRIEFING_ID_TEXT, BRIEFING_MAX_CHARS);
      plat_SetItemText(dlg, BRIEFING_ID_TEXT, page->briefing);
      return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK) {
        char text[2 * BRIEFING_MAX_CHARS + 2];
        plat_GetItemText(dlg, BRIEFING_ID_TEXT, text, sizeof text);
        std::string kept;
        for (const char* p = text; *p; ++p)
          if (*p != '\r') kept.push_back(*p);
        info_SetBriefing(page, kept);
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

int briefing_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return plat_DialogBox(owner, "EDITBRIEFING", BriefingProc, &page);
}
