// model_fuzz.cpp -- the 3DI model reader on any bytes: load through the cache, then read every
// level of detail's vertices, parts and triangles through the renderer's accessors.
#include <string>

#include "fuzz/fuzz_support.h"
#include "gamedata/model.h"

namespace {

void WalkMesh(const MODEL_MESH* mesh) {
  int vertices = model_VertexCount(mesh);
  int triangles = model_TriangleCount(mesh);
  int parts = model_PartCount(mesh);
  MODEL_VERTEX v;
  MODEL_TRIANGLE t;
  MODEL_PART p;
  for (int i = 0; i < vertices && i < 4096; ++i) model_GetVertex(mesh, i, &v);
  for (int i = 0; i < triangles && i < 4096; ++i) model_GetTriangle(mesh, i, &t);
  model_GetVertex(mesh, vertices, &v);
  model_GetVertex(mesh, -1, &v);
  model_GetTriangle(mesh, triangles, &t);
  model_GetPart(mesh, parts, &p);
  int walked = 0;
  for (int i = 0; i < parts && i < 256; ++i) {
    if (!model_GetPart(mesh, i, &p)) continue;
    MODEL_VERTEX corners[3];
    // a damaged part may claim any count: the accessor must refuse what lies outside
    int n = p.triangle_count < 0 ? 4 : p.triangle_count;
    for (int k = -1; k <= n && walked < 8192; ++k, ++walked)
      model_GetPartTriangle(mesh, p, k, &t, corners);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  if (!fuzz_WriteFile("input.3di", data, size)) return 0;
  model_Reset();
  std::string name = fuzz_Path("input");  // model_Find sets the extension
  if (MODEL* model = model_Find(name.c_str())) {
    model_SizeValue(model);
    model_Name(model);
    for (int lod = 0; lod < MODEL_MESH_SLOTS; ++lod) WalkMesh(model_Mesh(model, lod));
    model_Find(model_Name(model));  // found in the cache
  }
  model_Reset();
  fuzz_CheckPools("model_fuzz", before);
  fuzz_EndInput();
  return 0;
}
