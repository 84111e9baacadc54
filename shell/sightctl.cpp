// sightctl.cpp -- keeps the map's line-of-sight overlay up to date.
//
// Each observer shown has an entry with the key it was computed for. While the move tool drags
// the selection, an entry is made again only when its observer enters another cell or its
// facing, field of view, height or side change (the quick mask, a test per 4 x 4 cells, per 8 x 8
// when more than four are dragged, per 16 x 16 beyond sixteen; all the new ones at once, one
// observer a thread when there are enough of them). At rest an entry whose exact key differs is
// shown with the quick mask and asked of the worker: one thread that computes the exact masks of
// a job on copies of the elevation plane and the observers, so nothing it reads can change under
// it. The main window's timer looks at the job every SIGHTCTL_TIMER_MS; a finished job's masks
// replace the quick ones whose exact key is still the one asked for, and the next job starts if
// the overlay asked for more meanwhile. The items seen are found on the interface thread at
// every update (a few lines per observer).
#include "shell/sightctl.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/terrain.h"
#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/itemedit.h"
#include "mission/sight.h"
#include "platform/platform.h"

namespace {

// What an observer's mask depends on.
struct KEY {
  int index = -1;
  int32_t x = 0, y = 0;
  int64_t eye = 0;
  int facing = 0, fov = 0, team = 0;
  bool operator==(const KEY&) const = default;
};

KEY KeyOf(int index, const SIGHT_OBSERVER& o) {
  return KEY{index, o.x, o.y, o.eye, o.facing, o.fov, o.team};
}
// The quick mask's key: the cell instead of the position, the item's own height instead of the
// eye (which follows the ground inside the cell).
KEY QuickKeyOf(int index, const SIGHT_OBSERVER& o, int32_t z) {
  return KEY{index, o.x >> 8, o.y >> 8, z, o.facing, o.fov, o.team};
}

// The keys of map_Sight().observers[k] are entries[k]: the overlay itself holds the masks, so
// nothing is copied to show them.
struct ENTRY {
  KEY exact, quick;
  bool is_exact = false;
};

struct JOB {
  std::vector<uint32_t> plane;
  std::vector<KEY> keys;
  std::vector<SIGHT_OBSERVER> observers;
  std::vector<SIGHT_MASK> masks;
  int generation = 0;  // of the terrain the job's plane was copied from
  std::atomic<bool> done{false};
  std::thread thread;
};

struct STATE {
  // A computation still running at the end of the program is waited for (the main window's
  // end resets it before, while the thread pool is still there).
  ~STATE() {
    if (job && job->thread.joinable()) job->thread.join();
  }
  bool on = false;
  SIGHT_TERRAIN terrain;
  const uint32_t* terrain_of = nullptr;  // the plane the bounds were made of
  bool terrain_dirty = true;
  int generation = 0;  // counts the terrain changes
  std::vector<ENTRY> entries;
  std::unique_ptr<JOB> job;
  bool wanted = false;  // entries wait for exact masks that no job computes yet
};

STATE g;

void Compute(JOB* job) {
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(job->plane.data(), t);
  job->masks.resize(job->observers.size());
  for (size_t k = 0; k < job->observers.size(); ++k)
    sight_ComputeMask(t, job->observers[k], 1, job->masks[k]);
  job->done = true;
}

void Join() {
  if (g.job && g.job->thread.joinable()) g.job->thread.join();
}

// Starts a job for every entry still shown with a quick mask (none when a job runs).
void StartJob(const MISSION& page) {
  if (g.job) return;
  const uint32_t* e = mission_ElevationPlane(page);
  auto job = std::make_unique<JOB>();
  const std::vector<MAP_SIGHT_OBSERVER>& shown = map_Sight().observers;
  for (size_t k = 0; k < g.entries.size() && k < shown.size(); ++k)
    if (!g.entries[k].is_exact) {
      job->keys.push_back(g.entries[k].exact);
      job->observers.push_back(shown[k].o);
    }
  g.wanted = false;
  if (job->observers.empty() || !e) return;
  job->plane.assign(e, e + TERRAIN_CELLS);
  job->generation = g.generation;
  JOB* raw = job.get();
  job->thread = std::thread(Compute, raw);
  g.job = std::move(job);
  if (PLAT_WINDOW w = plat_MainWindow()) plat_SetTimer(w, SIGHTCTL_TIMER, SIGHTCTL_TIMER_MS);
}

void PrepareTerrain(const MISSION& page) {
  const uint32_t* e = mission_ElevationPlane(page);
  if (!g.terrain_dirty && g.terrain_of == e) return;
  sight_PrepareTerrain(e, g.terrain);
  g.terrain_of = e;
  g.terrain_dirty = false;
}

}  // namespace

bool sightctl_IsOn() { return g.on; }

void sightctl_SetOn(bool on) {
  g.on = on;
  plat_SettingSet(SIGHTCTL_SETTING, on ? "1" : "0");
  if (!on) {
    g.entries.clear();
    map_Sight().observers.clear();
    map_Sight().hover = MAP_SIGHT_HOVER{};
  }
}

void sightctl_LoadSetting() {
  std::string value;
  g.on = plat_SettingGet(SIGHTCTL_SETTING, &value) && value == "1";
}

void sightctl_TerrainChanged() {
  g.terrain_dirty = true;
  ++g.generation;
  g.entries.clear();
  map_Sight().observers.clear();
  map_Sight().hover = MAP_SIGHT_HOVER{};
}

bool sightctl_IsComputing() { return g.job != nullptr || g.wanted; }

void sightctl_Reset() {
  Join();
  g.job.reset();
  g.entries.clear();
  g.wanted = false;
  g.terrain_dirty = true;
  map_Sight() = MAP_SIGHT{};
  if (PLAT_WINDOW w = plat_MainWindow()) plat_KillTimer(w, SIGHTCTL_TIMER);
}

void sightctl_Update(const MISSION& page) {
  if (!g.on || !mission_ElevationPlane(page)) {
    g.entries.clear();
    map_Sight().observers.clear();
    return;
  }
  PrepareTerrain(page);
  const MAP_TOOL_PREVIEW& preview = map_ToolPreview();
  const bool moving = preview.tool == MAP_TOOL_MOVE;
  std::vector<ENTRY> next;
  std::vector<MAP_SIGHT_OBSERVER> shown;
  std::vector<MAP_SIGHT_OBSERVER>& old_shown = map_Sight().observers;
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  int observers = 0;
  for (int k = 0; k < n; ++k) {
    const int i = page.selected[k];
    observers += i >= 0 && i < page.item_count && sight_IsObserverKind(page.items[i].kind);
  }
  const int stride = sight_QuickStride(std::min(observers, SIGHT_MAX_OBSERVERS));
  // The entries whose quick mask is made again, all at once after the loop.
  std::vector<size_t> fresh;
  std::vector<SIGHT_OBSERVER> fresh_observers;
  for (int k = 0; k < n && static_cast<int>(next.size()) < SIGHT_MAX_OBSERVERS; ++k) {
    const int i = page.selected[k];
    if (i < 0 || i >= page.item_count || !sight_IsObserverKind(page.items[i].kind)) continue;
    MIS_ITEM it = page.items[i];
    if (moving) {
      it.position.x = static_cast<int32_t>(static_cast<uint32_t>(it.position.x) + preview.dx);
      it.position.y = static_cast<int32_t>(static_cast<uint32_t>(it.position.y) + preview.dy);
    }
    const SIGHT_OBSERVER o =
        sight_ObserverOf(page, it, SIGHT_RANGE_DEFAULT, SIGHT_TARGET_DEFAULT, false);
    ENTRY en;
    en.exact = KeyOf(i, o);
    en.quick = QuickKeyOf(i, o, it.position.z);
    size_t old = 0;
    while (old < g.entries.size() && g.entries[old].exact.index != i) ++old;
    const bool found = old < g.entries.size() && old < old_shown.size();
    const bool same_exact = found && g.entries[old].is_exact && g.entries[old].exact == en.exact;
    const bool same_quick = found && g.entries[old].quick == en.quick;
    MAP_SIGHT_OBSERVER ob;
    if (same_exact || (same_quick && (moving || !g.entries[old].is_exact))) {
      en.is_exact = same_exact;
      ob = std::move(old_shown[old]);
    } else {
      ob.index = i;
      ob.color = map_SightColor(it.team);
      fresh.push_back(shown.size());
      fresh_observers.push_back(o);
    }
    ob.o = o;
    ob.seen = sight_SeenBy(g.terrain, page, i, o);
    if (!en.is_exact && !moving) g.wanted = true;
    next.push_back(en);
    shown.push_back(std::move(ob));
  }
  std::vector<SIGHT_MASK> masks(fresh.size());
  sight_ComputeMasks(g.terrain, fresh_observers, stride, masks);
  for (size_t k = 0; k < fresh.size(); ++k) shown[fresh[k]].mask = std::move(masks[k]);
  g.entries = std::move(next);
  old_shown = std::move(shown);
  if (g.wanted) StartJob(page);
}

bool sightctl_OnTimer(const MISSION& page) {
  if (!g.job) {
    if (PLAT_WINDOW w = plat_MainWindow()) plat_KillTimer(w, SIGHTCTL_TIMER);
    return false;
  }
  if (!g.job->done) return false;
  Join();
  std::unique_ptr<JOB> job = std::move(g.job);
  bool changed = false;
  std::vector<MAP_SIGHT_OBSERVER>& shown = map_Sight().observers;
  for (size_t k = 0; k < job->keys.size() && job->generation == g.generation; ++k)
    for (size_t e = 0; e < g.entries.size() && e < shown.size(); ++e)
      if (!g.entries[e].is_exact && g.entries[e].exact == job->keys[k]) {
        shown[e].mask = std::move(job->masks[k]);
        g.entries[e].is_exact = true;
        changed = true;
      }
  if (g.wanted) StartJob(page);
  if (!g.job)
    if (PLAT_WINDOW w = plat_MainWindow()) plat_KillTimer(w, SIGHTCTL_TIMER);
  return changed && g.on;
}

void sightctl_SetRuler(const MISSION& page, int ax, int ay, int bx, int by) {
  int32_t x0, y0, z0, x1, y1, z1;
  view_ScreenToWorld(ax, ay, &x0, &y0, &z0);
  view_ScreenToWorld(bx, by, &x1, &y1, &z1);
  const uint32_t* e = mission_ElevationPlane(page);
  int64_t eye = int64_t{terrain_GroundHeight(e, x0, y0)} + SIGHT_EYE_HEIGHT;
  const int index = sel_PickNearest(page, ax, ay, view_IsItemVisible, view_WorldToScreen);
  if (index >= 0 && sight_IsObserverKind(page.items[index].kind)) {
    x0 = page.items[index].position.x;
    y0 = page.items[index].position.y;
    eye = sight_EyeOf(e, page.items[index]);
  }
  map_Sight().ruler = map_SightRuler(e, x0, y0, eye, x1, y1, SIGHT_TARGET_DEFAULT);
}

void sightctl_ClearRuler() { map_Sight().ruler = MAP_SIGHT_RULER{}; }

bool sightctl_Hover(const MISSION& page, int index) {
  MAP_SIGHT_HOVER& h = map_Sight().hover;
  const bool valid = g.on && index >= 0 && index < page.item_count && index < MIS_MAX_ITEMS &&
                     sight_IsObserverKind(page.items[index].kind) && mission_ElevationPlane(page);
  if (!valid) {
    const bool had = h.index >= 0;
    h = MAP_SIGHT_HOVER{};
    return had;
  }
  PrepareTerrain(page);
  MAP_SIGHT_HOVER next;
  next.index = index;
  next.id = page.items[index].id;
  const SIGHT_OBSERVER o =
      sight_ObserverOf(page, page.items[index], SIGHT_RANGE_DEFAULT, SIGHT_TARGET_DEFAULT, false);
  next.sees = sight_SeenBy(g.terrain, page, index, o);
  next.seen_by = sight_SeersOf(g.terrain, page, index, SIGHT_RANGE_DEFAULT);
  auto ids = [](const std::vector<SIGHT_SEEN>& v) {
    std::vector<int> out;
    for (const SIGHT_SEEN& s : v) out.push_back(s.id);
    return out;
  };
  const bool changed =
      h.index != next.index || ids(h.sees) != ids(next.sees) || ids(h.seen_by) != ids(next.seen_by);
  h = std::move(next);
  return changed;
}
