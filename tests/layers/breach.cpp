// breach.cpp -- code as a file of editors/ would write it, compiled with the editors' headers
// only (tests/layers/CMakeLists.txt). Without BREACH it reads pages and changes them through the
// mission layer, and must compile; each BREACH_* is one way to go around that, and must not.
#include <cstring>

#include "mission/itemedit.h"
#include "mission/mission.h"

#if defined(BREACH_DOOR_HEADER)
#include "mission/door.h"
#elif defined(BREACH_TEST_HEADER)
#include "mission/testing.h"
#elif defined(BREACH_LAYER_ABOVE)
#include "shell/tools.h"
#elif defined(BREACH_LAYER_NOT_KNOWN)
#include "missionfiles/export.h"
#elif defined(BREACH_BACKEND)
#include "platform/headless/headless.h"
#elif defined(BREACH_QT)
#include <QWidget>
#endif

int Edit() {
  int count = mission_CurrentPage().item_count + mission_Page(0)->item_count;
  edit_Delete(mission_CurrentRef());
  PAGE_REF page = mission_CurrentRef();
  count += page->selected_count;
#if defined(BREACH_FIELD)
  mission_CurrentPage().item_count = 0;
#elif defined(BREACH_REFERENCE)
  auto& p = mission_CurrentPage();
  p.items[0].facing = 90;
#elif defined(BREACH_ACCESSOR)
  mission_Page(0)->info.attrib = 0;
#elif defined(BREACH_HANDLE)
  page->items[0].team = 2;
#elif defined(BREACH_STRCPY)
  std::strcpy(mission_CurrentPage().info.name, "x");
#elif defined(BREACH_MEMCPY)
  std::memcpy(mission_CurrentPage().briefing, "x", 2);
#elif defined(BREACH_PLANE)
  mission_CurrentPage().terrain.color.get()[0] = 0;
#elif defined(BREACH_RECORD)
  MISSION_RECORD record = mission_NewRecord();
  record->items[0].layer = 1;
#elif defined(BREACH_MUTABLE_REF)
  MISSION& m = *mission_Page(1);
  m.item_count = 0;
#endif
  return count;
}
