// outline.cpp -- the model outline of an item on the map: every edge of every triangle of the
// first level of detail, seen from above, unless the triangle's flags hide it or its two ends
// share x and y. Vertices are 16-bit model units, rotated by the heading and scaled by the
// type's 16.16 scale (0 counts as 1.0).
//
// The edges to draw and the reach of an outline (its farthest vertex, for culling) depend only
// on the mesh, so they are found once per mesh and kept, keyed by the model and checked
// against the mesh and the serial of its data block (a model loaded later at a reused address
// is read again). Drawing an item then projects each vertex once and draws the kept edges in
// triangle order.
#include "mapview/outline.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "gamedata/model.h"
#include "mapview/render.h"

namespace {

struct OUTLINE {
  const MODEL_MESH* mesh = nullptr;
  uint32_t serial = 0;
  float reach = 0;              // unscaled, in vertex units
  std::vector<float> vx, vy;    // every vertex of the mesh
  std::vector<uint32_t> edges;  // pairs of vertex indices, in drawing order
};

std::unordered_map<const MODEL*, OUTLINE>& Cache() {
  static std::unordered_map<const MODEL*, OUTLINE> cache;
  return cache;
}

float ScaleOf(int32_t scale) { return scale == 0 ? 1.0f : static_cast<float>(scale) / 65536.0f; }

void Build(OUTLINE& o, const MODEL_MESH* mesh) {
  o.mesh = mesh;
  o.serial = mesh->data_serial;
  o.vx.clear();
  o.vy.clear();
  o.edges.clear();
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
}

const OUTLINE* OutlineOf(const MODEL* model) {
  const MODEL_MESH* mesh = model_Mesh(model, 0);
  if (!mesh) return nullptr;
  OUTLINE& o = Cache()[model];
  if (o.mesh != mesh || o.serial != mesh->data_serial) Build(o, mesh);
  return &o;
}

}  // namespace

int32_t outline_SizeValue(const MODEL* model) { return model_SizeValue(model); }

float outline_Reach(const MODEL* model, int32_t scale) {
  const OUTLINE* o = OutlineOf(model);
  return o ? o->reach * std::fabs(ScaleOf(scale)) : 0.0f;
}

void outline_Draw(MAP_IMAGE& img, const PROJ& p, const MODEL* model, int32_t scale, float x0,
                  float y0, float ca, float sa, uint32_t color) {
  const OUTLINE* o = OutlineOf(model);
  if (!o || o->edges.empty()) return;
  const float s = ScaleOf(scale);
  thread_local std::vector<int> sx, sy;
  const size_t n = o->vx.size();
  sx.resize(n);
  sy.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const float vx = o->vx[i], vy = o->vy[i];
    sx[i] = map_PX(p, x0 + s * (vx * ca - vy * sa));
    sy[i] = map_PY(p, y0 + s * (vx * sa + vy * ca));
  }
  const uint32_t* e = o->edges.data();
  for (size_t k = 0; k < o->edges.size(); k += 2) {
    const uint32_t a = e[k], b = e[k + 1];
    if (sx[a] == sx[b] && sy[a] == sy[b]) continue;  // a point: nothing to draw
    map_DrawScreenLine(img, sx[a], sy[a], sx[b], sy[b], color);
  }
}
