// A dialog that writes its page in every way the check refuses (lines 10 ... 15).
struct STATE {
  MISSION* page;
  MIS_INFO copy;
};

void Store(MISSION& page, STATE& st, int i, const char* text) {
  const MIS_INFO& seen = page.info;        // a const reference reads
  if (page.info.wind_speed == seen.arty) {  // a comparison reads
    page.info.wind_speed = 3;
    page.items[i].position.x += 256;
    ++page.event_count;
    MIS_INFO& info = page.info;
    str_Copy(page.briefing, text);
    st.page->selected_count--;
  }
  st.copy.wind_speed = page.info.wind_speed;  // the dialog's own copy
  str_Copy(st.copy.name, "page.info.name = x");  // quoted text is no code
  // page.info.arty = 1; a comment is no code either
  info_Apply(page, st.copy);
}
