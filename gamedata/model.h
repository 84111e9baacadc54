// model.h -- the map models: a cache of 3DI model files read for their top-down outlines, the
// shared mesh table, the lazy pass that attaches models to catalogue entries, and read access
// for the renderer (size value, level-of-detail meshes, parts, vertices, triangles).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

// ==== capacities and file layout ====

constexpr int MODEL_MAX_MODELS = 500;  // cache records; a full cache loads nothing more
constexpr int MODEL_MAX_MESHES = 600;  // mesh table shared by all models; a full table leaves
                                       // further mesh slots empty
constexpr int MODEL_MESH_SLOTS = 4;    // levels of detail per model
constexpr int MODEL_HEADER_SIZE = 160;
constexpr int MODEL_MESH_HEADER_SIZE = 232;
constexpr int MODEL_NAME_SIZE = 16;
constexpr int MODEL_MIN_VERSION = 10;
constexpr int MODEL_RECORD_SIZE = 20;   // the records that follow the header
constexpr int MODEL_TEXTURE_SIZE = 80;  // texture entries (skipped)
constexpr int MODEL_VERTEX_SIZE = 8;
constexpr int MODEL_TRIANGLE_SIZE = 80;
constexpr int MODEL_PART_SIZE = 120;

// Triangle flag bits that hide an edge from the outline.
enum MODEL_TRIANGLE_FLAG : int16_t {
  MODEL_HIDE_EDGE_01 = 0x0002,  // vertex 0 to 1
  MODEL_HIDE_EDGE_12 = 0x0004,  // vertex 1 to 2
  MODEL_HIDE_EDGE_20 = 0x0008,  // vertex 2 to 0
};

// One level of detail: the mesh header as read and its data block, in which the vertex, part
// and triangle arrays (and six arrays the editor does not use) follow one another.
struct MODEL_MESH {
  uint8_t header[MODEL_MESH_HEADER_SIZE];  // as read
  uint8_t* data;                           // main-pool block of data_size bytes, or none
  uint32_t data_serial;                    // serial of the block (guards its release)
  int32_t data_size;
  int32_t flags;           // bit 0: positions were absolute and were made part-relative
  int32_t vertex_count;    // 8-byte records at vertex_offset
  int32_t triangle_count;  // 80-byte records at triangle_offset
  int32_t part_count;      // 120-byte records at part_offset
  int32_t vertex_offset;
  int32_t triangle_offset;
  int32_t part_offset;
};

// One loaded model: the file header as read (mesh slots of the file ignored) and its meshes.
struct MODEL {
  uint8_t header[MODEL_HEADER_SIZE];     // as read
  char name[MODEL_NAME_SIZE];            // the cache key (terminated copy of the header's name)
  int32_t size_value;                    // >> 8: the radius in world units used for culling
  int32_t mesh_count;                    // meshes named by the header (slots hold at most 4)
  MODEL_MESH* meshes[MODEL_MESH_SLOTS];  // none for an empty slot
  uint8_t* records;                      // the "3di" block of record_count × 20 bytes, or none
  uint32_t records_serial;
  int32_t record_count;
};

// ==== renderer's view of a mesh ====

struct MODEL_VERTEX {
  int16_t x, y, z;
  int16_t part;  // index of the part the vertex belongs to
};

struct MODEL_PART {
  int32_t vertex_count;
  int32_t first_vertex;  // index into the mesh's vertices
  int32_t triangle_count;
  int32_t first_triangle;  // index into the mesh's triangles
  int32_t parent;          // parent part index
  int32_t offset[3];       // position minus the parent's position
  int32_t position[3];     // x, y, z in 1/256 of a vertex unit
};

struct MODEL_TRIANGLE {
  int16_t flags;      // MODEL_TRIANGLE_FLAG bits
  int16_t vertex[3];  // counted from the part's first vertex
};

// ==== tables ====

// Frees every loaded model and mesh and empties both tables. Start-up calls it just before
// reading the item catalogue; catalogue entries loaded earlier would keep stale model
// references, so the catalogue must be (re)read after it.
void model_Reset();
// Models in the cache and meshes in the table.
int model_CachedCount();
int model_MeshTableCount();

// ==== loading ====

// The cached model whose name equals name without regard to case; otherwise, when the cache
// holds fewer than MODEL_MAX_MODELS, the model read from name.3di (extension set to 3di) through
// the file layer and added to the cache. None when the file is missing, has a wrong signature
// or version below 10, ends early, or its counts do not fit its data blocks.
MODEL* model_Find(const char* name);

// Told the graphic name of each model the lazy pass is about to load, before its file is read
// (the editor shows it in its status window).
using MODEL_PROGRESS = std::function<void(const char* graphic)>;

// The lazy pass: for the catalogue index of every placed item of page 1 and then page 2, in
// item order, gives the entry a model when it has none, a non-empty graphic and is not a person,
// telling progress (when given) of each first. A failed load leaves the entry without a model
// so the next pass tries again. Indices naming no catalogue record are skipped.
void model_LoadMissing(std::span<const int> def_indices, const MODEL_PROGRESS& progress = {});

// ==== read access (renderer, tools) ====

// The size value of the header; 0 for none.
int32_t model_SizeValue(const MODEL* model);
// The model's name; "" for none.
const char* model_Name(const MODEL* model);
// Mesh of a level of detail 0 ... 3; none for an empty slot, a bad level or no model.
const MODEL_MESH* model_Mesh(const MODEL* model, int lod);

// Counts of a mesh; 0 for none.
int model_VertexCount(const MODEL_MESH* mesh);
int model_TriangleCount(const MODEL_MESH* mesh);
int model_PartCount(const MODEL_MESH* mesh);

// Records by index; false (record untouched) when the index is out of range or mesh is none.
bool model_GetVertex(const MODEL_MESH* mesh, int index, MODEL_VERTEX* vertex);
bool model_GetPart(const MODEL_MESH* mesh, int index, MODEL_PART* part);
bool model_GetTriangle(const MODEL_MESH* mesh, int index, MODEL_TRIANGLE* triangle);

// Triangle t (0 ... triangle_count - 1 of the part) of part and its three corners, the
// triangle's vertex indices counted from the part's first vertex. False when the triangle or a
// corner lies outside the mesh (a damaged model: skip the triangle). Either output may be none.
bool model_GetPartTriangle(const MODEL_MESH* mesh, const MODEL_PART& part, int t,
                           MODEL_TRIANGLE* triangle, MODEL_VERTEX corners[3]);
