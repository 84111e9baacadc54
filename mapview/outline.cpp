// outline.cpp -- the model outline of an item on the map: every edge of every triangle of the
// first level of detail, seen from above, unless the triangle's flags hide it or its two ends
// share x and y. Vertices are 16-bit model units, rotated by the heading and scaled by the
// type's 16.16 scale (0 counts as 1.0).
//
// The edges to draw and the reach of an outline (its farthest vertex, for culling) depend only
// on the mesh, so they are found once per mesh and kept between frames, keyed by the model and
// checked against the mesh and the serial of its data block (a model loaded later at a reused
// address is read again). Drawing an item then projects each vertex once and draws the kept
// edges in triangle order.
//
// The bands of a render draw at once on several threads: a kept outline is never changed (a
// stale one is replaced by a new one, the old one staying for a thread that may still draw it),
// the table of outlines is read and changed under a lock, and each thread keeps its own few
// recent lookups in front of it.
#include "mapview/outline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gamedata/model.h"

namespace {

struct OUTLINE {
  const MODEL_MESH* mesh = nullptr;
  uint32_t serial = 0;
  float reach = 0;               // unscaled, in vertex units
  std::vector<float> vx, vy;     // every vertex of the mesh
  std::vector<uint32_t> edges;   // pairs of vertex indices, in drawing order
  std::vector<uint32_t> unique;  // the same without repeats in either direction
};

// Every outline made for a model, the current one last.
struct OUTLINES {
  std::mutex lock;
  std::unordered_map<const MODEL*, std::vector<std::unique_ptr<OUTLINE>>> by_model;
};

OUTLINES& Outlines() {
  static OUTLINES outlines;
  return outlines;
}

float ScaleOf(int32_t scale) { return scale == 0 ? 1.0f : static_cast<float>(scale) / 65536.0f; }

void Build(OUTLINE& o, const MODEL_MESH* mesh) {
  o.mesh = mesh;
  o.serial = mesh->data_serial;
  o.vx.clear();
  o.vy.clear();
  o.edges.clear();
  o.unique.clear();
  const int n = model_VertexCount(mesh);
  int64_t best = 0;
  o.vx.resize(static_cast<size_t>(n));
  o.vy.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    MODEL_VERTEX v{};
    model_GetVertex(mesh, i, &v);
    o.vx[i] = v.x;
    o.vy[i] = v.y;
    const int64_t d = static_cast<int64_t>(v.x) * v.x + static_cast<int64_t>(v.y) * v.y;
    if (d > best) best = d;
  }
  o.reach = static_cast<float>(std::sqrt(static_cast<double>(best)));

  static constexpr int kEdge[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  static constexpr int kHide[3] = {MODEL_HIDE_EDGE_01, MODEL_HIDE_EDGE_12, MODEL_HIDE_EDGE_20};
  const int parts = model_PartCount(mesh);
  for (int k = 0; k < parts; ++k) {
    MODEL_PART part;
    if (!model_GetPart(mesh, k, &part)) continue;
    for (int t = 0; t < part.triangle_count; ++t) {
      MODEL_TRIANGLE tri;
      MODEL_VERTEX v[3];
      if (!model_GetPartTriangle(mesh, part, t, &tri, v)) continue;
      for (int e = 0; e < 3; ++e) {
        if (tri.flags & kHide[e]) continue;
        const int a = kEdge[e][0], b = kEdge[e][1];
        if (v[a].x == v[b].x && v[a].y == v[b].y) continue;
        o.edges.push_back(static_cast<uint32_t>(part.first_vertex + tri.vertex[a]));
        o.edges.push_back(static_cast<uint32_t>(part.first_vertex + tri.vertex[b]));
      }
    }
  }
  std::unordered_set<uint64_t> seen;
  for (size_t k = 0; k < o.edges.size(); k += 2) {
    const uint32_t a = std::min(o.edges[k], o.edges[k + 1]),
                   b = std::max(o.edges[k], o.edges[k + 1]);
    if (!seen.insert(static_cast<uint64_t>(a) << 32 | b).second) continue;
    o.unique.push_back(a);
    o.unique.push_back(b);
  }
}

bool Current(const OUTLINE* o, const MODEL_MESH* mesh) {
  return o->mesh == mesh && o->serial == mesh->data_serial;
}

const OUTLINE* OutlineOf(const MODEL* model) {
  const MODEL_MESH* mesh = model_Mesh(model, 0);
  if (!mesh) return nullptr;
  // A few recent lookups in front of the table (items of a few types make up most missions).
  struct RECENT {
    const MODEL* model;
    const OUTLINE* outline;
  };
  constexpr int kRecent = 64;
  thread_local RECENT recent[kRecent] = {};
  RECENT& r = recent[(reinterpret_cast<uintptr_t>(model) >> 4) % kRecent];
  if (r.model == model && Current(r.outline, mesh)) return r.outline;
  OUTLINES& all = Outlines();
  std::lock_guard<std::mutex> held(all.lock);
  std::vector<std::unique_ptr<OUTLINE>>& made = all.by_model[model];
  if (made.empty() || !Current(made.back().get(), mesh)) {
    auto o = std::make_unique<OUTLINE>();
    Build(*o, mesh);
    made.push_back(std::move(o));
  }
  r = RECENT{model, made.back().get()};
  return r.outline;
}

// An outline inside the image whose vertices all fall within an 8 x 8 pixel box (most items at
// far zooms) is drawn through a table: for every pair of ends in such a box, the 64-bit mask of
// the pixels map_DrawScreenLine writes for them. The table is made once by drawing each pair
// with map_DrawScreenLine itself into an 8 x 8 image, so it holds exactly what the line
// primitive draws. Where a line lies depends only on the differences of its ends (a shift by
// whole pixels moves its 16.16 stepping by whole units), so a box anywhere in the image draws
// the same pixels as the table's; every segment has the same colour, so the order of the
// writes does not matter and each marked pixel is written once.
constexpr int kBoxSide = 8;
constexpr int kBoxBits = 3;  // a coordinate within the box
constexpr int kEndBits = 2 * kBoxBits;
constexpr int kPairs = 1 << (2 * kEndBits);

const uint64_t* SegmentMasks() {
  static const std::vector<uint64_t> table = [] {
    std::vector<uint64_t> t(kPairs);
    MAP_IMAGE box;
    map_InitImage(box, kBoxSide, kBoxSide);
    for (int k = 0; k < kPairs; ++k) {
      std::fill(box.pixels.begin(), box.pixels.end(), 0u);
      const int a = k & ((1 << kEndBits) - 1), b = k >> kEndBits;
      map_DrawScreenLine(box, a & (kBoxSide - 1), a >> kBoxBits, b & (kBoxSide - 1), b >> kBoxBits,
                         1u);
      uint64_t m = 0;
      for (int i = 0; i < kBoxSide * kBoxSide; ++i)
        if (box.pixels[static_cast<size_t>(i)]) m |= uint64_t{1} << i;
      t[static_cast<size_t>(k)] = m;
    }
    return t;
  }();
  return table.data();
}

void DrawSmall(const MAP_BAND& band, const int* sx, const int* sy, size_t n, int min_x, int min_y,
               const uint32_t* e, size_t count, uint32_t color) {
  uint32_t* px = band.image->pixels.data();
  const size_t w = static_cast<size_t>(band.image->width);
  const uint64_t* masks = SegmentMasks();
  thread_local std::vector<uint16_t> ends;
  ends.resize(n);
  uint16_t* __restrict at = ends.data();
  for (size_t i = 0; i < n; ++i)
    at[i] = static_cast<uint16_t>((sx[i] - min_x) | (sy[i] - min_y) << kBoxBits);
  uint64_t mask = 0;
  for (size_t k = 0; k < count; k += 2) mask |= masks[at[e[k]] | at[e[k + 1]] << kEndBits];
  // The rows of the box outside the band are left out.
  for (int row = 0; row < kBoxSide; ++row)
    if (!map_BandHasRow(band, min_y + row)) mask &= ~(uint64_t{0xFF} << (kBoxSide * row));
  while (mask) {
    const int b = __builtin_ctzll(mask);
    mask &= mask - 1;
    px[static_cast<size_t>(min_y + (b >> kBoxBits)) * w +
       static_cast<size_t>(min_x + (b & (kBoxSide - 1)))] = color;
  }
}

}  // namespace

int32_t outline_SizeValue(const MODEL* model) { return model_SizeValue(model); }

float outline_Reach(const MODEL* model, int32_t scale) {
  const OUTLINE* o = OutlineOf(model);
  return o ? o->reach * std::fabs(ScaleOf(scale)) : 0.0f;
}

void outline_Draw(const MAP_BAND& band, const PROJ& p, const MODEL* model, int32_t scale, float x0,
                  float y0, float ca, float sa, uint32_t color) {
  const OUTLINE* o = OutlineOf(model);
  if (!o || o->edges.empty()) return;
  const float s = ScaleOf(scale);
  thread_local std::vector<int> sxv, syv;
  const size_t n = o->vx.size();
  sxv.resize(n);
  syv.resize(n);
  int* __restrict sx = sxv.data();
  int* __restrict sy = syv.data();
  const float* vxs = o->vx.data();
  const float* vys = o->vy.data();
  for (size_t i = 0; i < n; ++i) {
    const float vx = vxs[i], vy = vys[i];
    sx[i] = map_PX(p, x0 + s * (vx * ca - vy * sa));
    sy[i] = map_PY(p, y0 + s * (vx * sa + vy * ca));
  }
  // A segment lying wholly inside the image draws the same pixels in either direction, so an
  // outline that cannot reach an edge draws each of its edges once.
  const float half = o->reach * std::fabs(s) * 1.01f + 4.0f;
  const bool inside = map_PX(p, x0 - half) >= 0 && map_PX(p, x0 + half) <= p.max_x &&
                      map_PY(p, y0 + half) >= 0 && map_PY(p, y0 - half) <= p.max_y;
  const std::vector<uint32_t>& list = inside ? o->unique : o->edges;
  const uint32_t* e = list.data();
  const size_t count = list.size();
  uint32_t* px = band.image->pixels.data();
  const size_t w = static_cast<size_t>(band.image->width);
  if (inside) {
    int min_x = sx[0], max_x = sx[0], min_y = sy[0], max_y = sy[0];
    for (size_t i = 1; i < n; ++i) {
      min_x = std::min(min_x, sx[i]);
      max_x = std::max(max_x, sx[i]);
      min_y = std::min(min_y, sy[i]);
      max_y = std::max(max_y, sy[i]);
    }
    if (max_x - min_x < kBoxSide && max_y - min_y < kBoxSide) {
      DrawSmall(band, sx, sy, n, min_x, min_y, e, count, color);
      return;
    }
  }
  for (size_t k = 0; k < count; k += 2) {
    const uint32_t a = e[k], b = e[k + 1];
    const int ax = sx[a], ay = sy[a], bx = sx[b], by = sy[b];
    if ((ax == bx && ay == by) || map_BandMissesRows(band, ay, by)) continue;  // nothing here
    if (inside && ax - bx <= 1 && bx - ax <= 1 && ay - by <= 1 && by - ay <= 1) {
      // Neighbouring pixels inside the image: the line is just its two ends.
      if (map_BandHasRow(band, ay)) px[static_cast<size_t>(ay) * w + ax] = color;
      if (map_BandHasRow(band, by)) px[static_cast<size_t>(by) * w + bx] = color;
      continue;
    }
    map_DrawBandLine(band, ax, ay, bx, by, color);
  }
}
