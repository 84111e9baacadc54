// A tool that paints the character map itself (line 6) and one that reads a const page.
int Count(const MISSION& page) { return page.item_count; }

void Paint(MISSION& page) {
  (void)page;
  terrain_CharMapMut(page.terrain)[0] = 1;
}
