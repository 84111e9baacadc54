// briefingdlg.h -- the briefing editor: the current page's briefing as typed, line breaks
// included.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "EDITBRIEFING" ====

constexpr int BRIEFING_ID_TEXT = 1001;
constexpr int BRIEFING_ID_LABEL = 1229;
constexpr int BRIEFING_MAX_CHARS = 255;

// ==== running it ====

// Edits page->briefing; OK stores the text (at most 255 characters) as one undo step, Cancel,
// Escape and the close box keep the old one. Returns PLAT_IDOK when stored.
int briefing_Run(PLAT_WINDOW owner, PAGE_REF page);
