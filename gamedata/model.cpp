// model.cpp -- the 3DI model cache and the mesh table.
//
// A model file is read from its start in order: the 160-byte header, its 20-byte records (kept
// in a "3di" block), the texture entries (skipped), then per level of detail a 232-byte mesh
// header and its data block. Every read is checked against the file's size first (an archive
// entry would otherwise run into the next entry), and a mesh's nine array counts must fit its
// data block and the parts' vertex and triangle counts must fit the mesh's arrays: a file that
// ends early or whose counts do not add up is refused as a whole, and what was allocated for it
// is released. A mesh whose data block cannot be had leaves its slot empty; its data is skipped
// so the following meshes are read from their right place.
//
// The loader keeps the headers as read, except the fields it fills: the model header's mesh
// slots (bytes 80-95) are cleared (MODEL::meshes holds the meshes), and the mesh header's
// position fields (24, 132, ..., 196) get the byte offsets of the block and of its arrays.
// Inside the block it fills each part's first vertex and first triangle, and for a mesh whose
// positions are absolute the part offsets from the parents and the part-relative vertices.
#include "gamedata/model.h"

#include <cstring>

#include "foundation/asciiparse.h"
#include "foundation/bytes.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "gamedata/items.h"

namespace {

MODEL g_models[MODEL_MAX_MODELS];
int g_model_count = 0;
MODEL_MESH g_meshes[MODEL_MAX_MESHES];
int g_mesh_count = 0;

constexpr int kPathSize = 128;
constexpr int kMeshArrays = 9;
// Count field and record size of the nine arrays, in their order inside the data block, and
// the header field that gets the array's position.
struct MESH_ARRAY {
  int count_at;
  int record_size;
  int position_at;
};
constexpr MESH_ARRAY kArrays[kMeshArrays] = {
    {128, 8, 132},    // vertices
    {136, 8, 140},    // second array
    {144, 80, 148},   // triangles
    {152, 12, 156},   // fourth array
    {160, 120, 164},  // parts
    {168, 12, 172},   // sixth array
    {184, 8, 188},    // seventh array
    {192, 80, 196},   // eighth array
    {176, 128, 180},  // faces
};
constexpr int kVertexArray = 0, kTriangleArray = 2, kPartArray = 4;
constexpr const char* kLodSuffix[MODEL_MESH_SLOTS] = {"-H", "-M", "-L", "-T"};

void Put32(uint8_t* p, int32_t v) { bytes_PutU32(p, static_cast<uint32_t>(v)); }
void Put16(uint8_t* p, int16_t v) { bytes_PutU16(p, static_cast<uint16_t>(v)); }

// A main-pool block with its serial, so that a release never frees a block of a pool that was
// set up anew in between.
uint8_t* GetBlock(size_t size, const char* name, uint32_t* serial) {
  void* p = mem_GetMemEx(size, 16, name);
  *serial = 0;
  MEM_BLOCK h;
  if (p && mem_ReadHeader(p, &h)) *serial = h.serial;
  return static_cast<uint8_t*>(p);
}

void FreeBlock(uint8_t*& p, uint32_t serial) {
  MEM_BLOCK h;
  if (p && mem_ReadHeader(p, &h) && h.serial == serial) mem_FreeMem(p);
  p = nullptr;
}

// Sequential reads of the current file, each checked against the file's size.
struct READER {
  long size;
  long position;
  bool Read(void* out, long count) {
    if (count < 0 || count > size - position) return false;
    if (count > 0 && file_Read(out, static_cast<int>(count)) != count) return false;
    position += count;
    return true;
  }
  bool Skip(int64_t count) {
    if (count < 0 || count > size - position) return false;
    if (file_Seek(static_cast<long>(count), FILE_SEEK_CUR) != 0) return false;
    position += static_cast<long>(count);
    return true;
  }
};

void FreeMesh(MODEL_MESH& m) {
  FreeBlock(m.data, m.data_serial);
  m = MODEL_MESH{};
}

void FreeModel(MODEL& m) {
  for (MODEL_MESH*& mesh : m.meshes) {
    if (mesh) FreeMesh(*mesh);
    mesh = nullptr;
  }
  FreeBlock(m.records, m.records_serial);
  m = MODEL{};
}

// Lays out the arrays of a mesh whose header and block are read, links the parts and makes
// absolute positions part-relative. False when the counts do not fit the block or the parts'
// counts do not fit the vertex and triangle arrays.
bool LayOutMesh(MODEL_MESH& m) {
  int64_t at = 0;
  int64_t offsets[kMeshArrays];
  for (int k = 0; k < kMeshArrays; ++k) {
    const int32_t count = bytes_GetI32(m.header + kArrays[k].count_at);
    if (count < 0) return false;
    offsets[k] = at;
    at += int64_t{count} * kArrays[k].record_size;
    if (at > m.data_size) return false;
  }
  Put32(m.header + 24, 0);
  for (int k = 0; k < kMeshArrays; ++k)
    Put32(m.header + kArrays[k].position_at, static_cast<int32_t>(offsets[k]));
  m.flags = bytes_GetI32(m.header + 16);
  m.vertex_count = bytes_GetI32(m.header + kArrays[kVertexArray].count_at);
  m.triangle_count = bytes_GetI32(m.header + kArrays[kTriangleArray].count_at);
  m.part_count = bytes_GetI32(m.header + kArrays[kPartArray].count_at);
  m.vertex_offset = static_cast<int32_t>(offsets[kVertexArray]);
  m.triangle_offset = static_cast<int32_t>(offsets[kTriangleArray]);
  m.part_offset = static_cast<int32_t>(offsets[kPartArray]);

  // part k's vertices and triangles follow those of parts 0 ... k - 1
  int64_t first_vertex = 0, first_triangle = 0;
  for (int k = 0; k < m.part_count; ++k) {
    uint8_t* part = m.data + m.part_offset + static_cast<size_t>(k) * MODEL_PART_SIZE;
    const int32_t vertices = bytes_GetI32(part + 4);
    const int32_t triangles = bytes_GetI32(part + 12);
    if (vertices < 0 || triangles < 0) return false;
    if (first_vertex + vertices > m.vertex_count) return false;
    if (first_triangle + triangles > m.triangle_count) return false;
    Put32(part + 8, static_cast<int32_t>(first_vertex));
    Put32(part + 16, static_cast<int32_t>(first_triangle));
    first_vertex += vertices;
    first_triangle += triangles;
  }

  if (m.flags & 1) {
    auto part_at = [&m](int k) {
      return m.data + m.part_offset + static_cast<size_t>(k) * MODEL_PART_SIZE;
    };
    // vertices of a part index outside the parts are left as they are
    for (int i = 0; i < m.vertex_count; ++i) {
      uint8_t* v = m.data + m.vertex_offset + static_cast<size_t>(i) * MODEL_VERTEX_SIZE;
      const int part = bytes_GetI16(v + 6);
      if (part < 0 || part >= m.part_count) continue;
      const uint8_t* p = part_at(part);
      for (int axis = 0; axis < 3; ++axis) {
        const int32_t shift = bytes_GetI32(p + 60 + axis * 4) >> 8;
        Put16(v + axis * 2, static_cast<int16_t>(bytes_GetI16(v + axis * 2) - shift));
      }
    }
    // a part whose parent is outside the parts is offset from the origin
    for (int k = 0; k < m.part_count; ++k) {
      uint8_t* p = part_at(k);
      const int32_t parent = bytes_GetI32(p + 44);
      const bool has_parent = parent >= 0 && parent < m.part_count;
      for (int axis = 0; axis < 3; ++axis) {
        const int32_t pos = bytes_GetI32(p + 60 + axis * 4);
        const int32_t base = has_parent ? bytes_GetI32(part_at(parent) + 60 + axis * 4) : 0;
        Put32(p + 48 + axis * 4,
              static_cast<int32_t>(static_cast<uint32_t>(pos) - static_cast<uint32_t>(base)));
      }
    }
  }
  return true;
}

enum MESH_READ : int { MESH_READ_OK, MESH_READ_SKIPPED, MESH_READ_BAD };

// Reads the next mesh of the file into a fresh mesh table record.
MESH_READ ReadMesh(READER& r, const char* file_name, int lod, MODEL_MESH** out) {
  *out = nullptr;
  MODEL_MESH& m = g_meshes[g_mesh_count];
  m = MODEL_MESH{};
  if (!r.Read(m.header, MODEL_MESH_HEADER_SIZE)) return MESH_READ_BAD;
  m.data_size = bytes_GetI32(m.header + 20);
  if (m.data_size < 0 || m.data_size > r.size - r.position) return MESH_READ_BAD;

  char block_name[kPathSize];
  str_Copy(block_name, file_name);
  path_SetExtension(block_name, kLodSuffix[lod]);
  if (m.data_size > 0) {
    m.data = GetBlock(static_cast<size_t>(m.data_size), block_name, &m.data_serial);
    if (!m.data) {
      const int32_t skip = m.data_size;
      m = MODEL_MESH{};
      return r.Skip(skip) ? MESH_READ_SKIPPED : MESH_READ_BAD;
    }
    if (!r.Read(m.data, m.data_size)) {
      FreeMesh(m);
      return MESH_READ_BAD;
    }
  }
  if (!LayOutMesh(m)) {
    FreeMesh(m);
    return MESH_READ_BAD;
  }
  ++g_mesh_count;
  *out = &m;
  return MESH_READ_OK;
}

// Reads a whole model file into m (a free cache record). False when refused; then nothing of it
// stays allocated.
bool ReadModel(const char* file_name, MODEL& m) {
  long size = file_FileSizeEx(file_name);
  if (size < 0 || file_OpenEx(file_name) != 0) return false;
  READER r{size, 0};
  m = MODEL{};
  const int mesh_mark = g_mesh_count;
  bool ok = r.Read(m.header, MODEL_HEADER_SIZE) && m.header[0] == '3' && m.header[1] == 'D' &&
            m.header[2] == 'I' && m.header[3] >= MODEL_MIN_VERSION;
  if (ok) {
    m.record_count = bytes_GetI32(m.header + 120);
    ok = m.record_count >= 0 && int64_t{m.record_count} * MODEL_RECORD_SIZE <= r.size - r.position;
  }
  if (ok && m.record_count > 0) {
    const long bytes = static_cast<long>(m.record_count) * MODEL_RECORD_SIZE;
    m.records = GetBlock(static_cast<size_t>(bytes), "3di", &m.records_serial);
    ok = m.records && r.Read(m.records, bytes);
  }
  if (ok) {
    uint8_t count[4];
    ok = r.Read(count, 4) && bytes_GetI32(count) >= 0 &&
         r.Skip(int64_t{bytes_GetI32(count)} * MODEL_TEXTURE_SIZE);
  }
  if (ok) {
    std::memset(m.header + 80, 0, 16);
    m.mesh_count = bytes_GetI32(m.header + 20);
    const int meshes = m.mesh_count < 0                  ? 0
                       : m.mesh_count > MODEL_MESH_SLOTS ? MODEL_MESH_SLOTS
                                                         : m.mesh_count;
    for (int i = 0; i < meshes && ok; ++i) {
      if (g_mesh_count >= MODEL_MAX_MESHES) break;  // the remaining slots stay empty
      MODEL_MESH* mesh = nullptr;
      ok = ReadMesh(r, file_name, i, &mesh) != MESH_READ_BAD;
      m.meshes[i] = mesh;
    }
  }
  file_Close();
  if (!ok) {
    FreeModel(m);
    g_mesh_count = mesh_mark;  // the refused model's meshes were the last ones added
    return false;
  }
  std::memcpy(m.name, m.header + 4, MODEL_NAME_SIZE - 1);
  m.name[MODEL_NAME_SIZE - 1] = '\0';
  m.size_value = bytes_GetI32(m.header + 100);
  return true;
}

const uint8_t* Record(const MODEL_MESH* mesh, int32_t offset, int index, int count, int size) {
  if (!mesh || !mesh->data || index < 0 || index >= count) return nullptr;
  return mesh->data + offset + static_cast<size_t>(index) * size;
}

}  // namespace

// ==== tables ====

void model_Reset() {
  for (int i = 0; i < g_model_count; ++i) FreeModel(g_models[i]);
  for (int i = 0; i < g_mesh_count; ++i) FreeMesh(g_meshes[i]);
  g_model_count = 0;
  g_mesh_count = 0;
}

int model_CachedCount() { return g_model_count; }
int model_MeshTableCount() { return g_mesh_count; }

// ==== loading ====

MODEL* model_Find(const char* name) {
  if (!name || !name[0]) return nullptr;
  for (int i = 0; i < g_model_count; ++i)
    if (str_EqualNoCase(g_models[i].name, name)) return &g_models[i];
  if (g_model_count >= MODEL_MAX_MODELS) return nullptr;
  char file_name[kPathSize];
  str_Copy(file_name, name);
  path_SetExtension(file_name, "3di");
  if (!file_Exists(file_name)) return nullptr;
  MODEL& m = g_models[g_model_count];
  if (!ReadModel(file_name, m)) return nullptr;
  ++g_model_count;
  return &m;
}

void model_LoadMissing(std::span<const int> def_indices, const MODEL_PROGRESS& progress) {
  for (int index : def_indices) {
    const ITEM_DEF* def = items_Get(index);
    if (!def || def->model || !def->graphic[0] || def->kind == ITEM_KIND_PERSON) continue;
    char graphic[ITEM_FILE_SIZE];
    str_Copy(graphic, std::string_view(def->graphic, strnlen(def->graphic, ITEM_FILE_SIZE)));
    if (progress) progress(graphic);
    items_SetModel(index, model_Find(graphic));
  }
}

// ==== read access ====

int32_t model_SizeValue(const MODEL* model) { return model ? model->size_value : 0; }
const char* model_Name(const MODEL* model) { return model ? model->name : ""; }

const MODEL_MESH* model_Mesh(const MODEL* model, int lod) {
  if (!model || lod < 0 || lod >= MODEL_MESH_SLOTS) return nullptr;
  return model->meshes[lod];
}

int model_VertexCount(const MODEL_MESH* mesh) { return mesh ? mesh->vertex_count : 0; }
int model_TriangleCount(const MODEL_MESH* mesh) { return mesh ? mesh->triangle_count : 0; }
int model_PartCount(const MODEL_MESH* mesh) { return mesh ? mesh->part_count : 0; }

bool model_GetVertex(const MODEL_MESH* mesh, int index, MODEL_VERTEX* vertex) {
  const uint8_t* p = Record(mesh, mesh ? mesh->vertex_offset : 0, index, model_VertexCount(mesh),
                            MODEL_VERTEX_SIZE);
  if (!p || !vertex) return false;
  vertex->x = bytes_GetI16(p);
  vertex->y = bytes_GetI16(p + 2);
  vertex->z = bytes_GetI16(p + 4);
  vertex->part = bytes_GetI16(p + 6);
  return true;
}

bool model_GetPart(const MODEL_MESH* mesh, int index, MODEL_PART* part) {
  const uint8_t* p =
      Record(mesh, mesh ? mesh->part_offset : 0, index, model_PartCount(mesh), MODEL_PART_SIZE);
  if (!p || !part) return false;
  part->vertex_count = bytes_GetI32(p + 4);
  part->first_vertex = bytes_GetI32(p + 8);
  part->triangle_count = bytes_GetI32(p + 12);
  part->first_triangle = bytes_GetI32(p + 16);
  part->parent = bytes_GetI32(p + 44);
  for (int axis = 0; axis < 3; ++axis) {
    part->offset[axis] = bytes_GetI32(p + 48 + axis * 4);
    part->position[axis] = bytes_GetI32(p + 60 + axis * 4);
  }
  return true;
}

bool model_GetTriangle(const MODEL_MESH* mesh, int index, MODEL_TRIANGLE* triangle) {
  const uint8_t* p = Record(mesh, mesh ? mesh->triangle_offset : 0, index,
                            model_TriangleCount(mesh), MODEL_TRIANGLE_SIZE);
  if (!p || !triangle) return false;
  triangle->flags = bytes_GetI16(p);
  for (int k = 0; k < 3; ++k) triangle->vertex[k] = bytes_GetI16(p + 28 + k * 2);
  return true;
}

bool model_GetPartTriangle(const MODEL_MESH* mesh, const MODEL_PART& part, int t,
                           MODEL_TRIANGLE* triangle, MODEL_VERTEX corners[3]) {
  if (t < 0 || t >= part.triangle_count) return false;
  MODEL_TRIANGLE tri;
  if (!model_GetTriangle(mesh, part.first_triangle + t, &tri)) return false;
  MODEL_VERTEX v[3];
  for (int k = 0; k < 3; ++k)
    if (!model_GetVertex(mesh, part.first_vertex + tri.vertex[k], &v[k])) return false;
  if (triangle) *triangle = tri;
  if (corners)
    for (int k = 0; k < 3; ++k) corners[k] = v[k];
  return true;
}
