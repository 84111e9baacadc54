// aboutdlg.cpp -- the about box "ABOUT_QZMED", with a line that tells the version the title
// shows (the mission files') from the release of the programs.
#include "editors/aboutdlg.h"

#include <string>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"

namespace {

// Fills the texts when the dialog opens and closes it on OK or Cancel. A return of 1 marks a
// message as handled; other messages and commands give 0.
intptr_t AboutProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      dlg_SetCaption(dlg, "Dialog Message", "ABOUT_QZMED");
      dlg_SetText(dlg, ABOUT_ID_TITLE, "Dialog Message", "ABOUT_QZMED");
      char version[128];
      fmt_Format(version, text_Get("Dialog Message", "ABOUT_VERSION"), {ABOUT_VERSION});
      plat_SetItemText(dlg, ABOUT_ID_VERSION, version);
      // The two %s are filled in order, first ABOUT_VERSION ("1.93a"), then MD_VERSION, so a text
      // in the table must name them in that same order. The English sentence stands in when the
      // table has no ABOUT_RELEASE.
      const std::string release =
          fmt_String(text_GetOr("Dialog Message", "ABOUT_RELEASE",
                                "%s is the version of the mission files, which the title shows; "
                                "this is release %s of missioned."),
                     {ABOUT_VERSION, MD_VERSION});
      plat_SetItemText(dlg, ABOUT_ID_RELEASE, release.c_str());
      dlg_SetText(dlg, ABOUT_ID_CODER, "Dialog Message", "ABOUT_CODER");
      dlg_SetText(dlg, ABOUT_ID_COPYRIGHT, "Dialog Message", "ABOUT_COPYRIGHT");
      dlg_SetText(dlg, ABOUT_ID_HELP, "Dialog Message", "ABOUT_HELP_QZ");
      dlg_SetText(dlg, PLAT_ID_OK, "Dialog Message", "OK");
      return 1;
    }
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        // Cancel ends with PLAT_IDOK too, so the result does not tell how the box was closed.
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

int about_Run(PLAT_WINDOW owner) {
  return plat_DialogBox(owner, "ABOUT_QZMED", AboutProc, nullptr);
}
