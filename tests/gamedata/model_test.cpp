// The 3DI model cache: file layout, part links, absolute positions, the cache and mesh table
// capacities, refusal of damaged files, and the lazy pass over the placed items.
#include "gamedata/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "gamedata/items.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Writes the value little-endian whatever the host's byte order. The cast to unsigned comes before
// the shift, so a negative count such as -8 keeps its two's complement bytes (F8 FF FF FF). There
// is no bounds check: the buffer must already hold four bytes from that offset.
void Put32(Bytes& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}
// Keeps the low 16 bits only, so -200 is stored as 38 FF and reads back as a negative 16-bit
// number.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Coordinates are whole units, and part is the number of the part the vertex says it belongs to.
// The loader goes by this field, not by the part's vertex range, when it makes positions relative.
struct VERT {
  int x, y, z, part;
};
// Corners a, b and c count from the first vertex of the triangle's part, not from the start of the
// mesh.
struct TRI {
  int flags, a, b, c;
};
// The first two fields are counts. Where a part's vertices and triangles begin follows from the
// counts of the parts before it. A parent of -1 means none, and px, py and pz are in 1/256 of a
// vertex unit.
struct PART {
  int vertices, triangles, parent, px, py, pz;
};
struct MESH {
  int flags = 0;
  std::vector<VERT> vertices;
  std::vector<TRI> triangles;
  std::vector<PART> parts;
  int extra[6] = {0, 0, 0, 0, 0, 0};  // counts of the arrays the editor does not use
};

// A 232-byte mesh header and its data block.
Bytes MeshBytes(const MESH& m) {
  // Record sizes of the nine arrays, in the order their data follows the header. This table,
  // counts and count_at share one index, so an entry must move in all three at once.
  const int sizes[9] = {8, 8, 80, 12, 120, 12, 8, 80, 128};
  const int counts[9] = {static_cast<int>(m.vertices.size()),
                         m.extra[0],
                         static_cast<int>(m.triangles.size()),
                         m.extra[1],
                         static_cast<int>(m.parts.size()),
                         m.extra[2],
                         m.extra[3],
                         m.extra[4],
                         m.extra[5]};
  // Header offsets of the counts, in data order rather than ascending: the last three are 184, 192
  // and 176.
  const int count_at[9] = {128, 136, 144, 152, 160, 168, 184, 192, 176};
  Bytes data;
  for (const VERT& v : m.vertices) {
    Bytes r(8);
    Put16(r, 0, v.x), Put16(r, 2, v.y), Put16(r, 4, v.z), Put16(r, 6, v.part);
    data.insert(data.end(), r.begin(), r.end());
  }
  data.insert(data.end(), static_cast<size_t>(m.extra[0]) * 8, 0x11);
  for (const TRI& t : m.triangles) {
    // Only the flags and the three corner indexes carry meaning here. The 0x22 filler makes a read
    // from a wrong offset show up as a wrong value instead of a harmless zero.
    Bytes r(80, 0x22);
    Put16(r, 0, t.flags), Put16(r, 28, t.a), Put16(r, 30, t.b), Put16(r, 32, t.c);
    data.insert(data.end(), r.begin(), r.end());
  }
  data.insert(data.end(), static_cast<size_t>(m.extra[1]) * 12, 0x33);
  for (const PART& p : m.parts) {
    Bytes r(120, 0);
    // The 0x7777 words match no expected result, so a loader that took a part's first vertex or
    // first triangle from them would fail the test of the part links.
    Put32(r, 4, p.vertices), Put32(r, 8, 0x7777), Put32(r, 12, p.triangles);
    Put32(r, 16, 0x7777), Put32(r, 44, p.parent);
    Put32(r, 60, p.px), Put32(r, 64, p.py), Put32(r, 68, p.pz);
    data.insert(data.end(), r.begin(), r.end());
  }
  // Starts at 5 because arrays 0 to 4 are already written above. Nothing looks into these four,
  // but their bytes count towards the data size.
  for (int k = 5; k < 9; ++k)
    data.insert(data.end(), static_cast<size_t>(counts[k]) * sizes[k], 0x44);
  Bytes h(232, 0x55);
  Put32(h, 16, m.flags);
  // The block size is taken from the bytes really written. For TwoParts it is 56 + 56 + 240 + 36 +
  // 240 + 24 + 128 = 780.
  Put32(h, 20, static_cast<int32_t>(data.size()));
  for (int k = 0; k < 9; ++k) Put32(h, count_at[k], counts[k]);
  h.insert(h.end(), data.begin(), data.end());
  return h;
}

// Builds a whole file: a 160-byte header, 20-byte records, a texture count with its 80-byte
// entries, then the meshes. Record and texture counts must not be negative here, since they also
// size the inserted filler; tests of negative counts patch the finished bytes instead.
Bytes ModelFile(const std::string& name, const std::vector<MESH>& meshes, int version = 10,
                int records = 2, int textures = 1, int size_value = 0x1234) {
  Bytes f(160, 0x66);
  f[0] = '3', f[1] = 'D', f[2] = 'I', f[3] = static_cast<uint8_t>(version);
  // The name field is the 16 bytes from 4 to 19. It is zeroed first so that a name of up to 15
  // characters ends in a zero.
  std::fill(f.begin() + 4, f.begin() + 20, 0);
  std::copy(name.begin(), name.end(), f.begin() + 4);
  Put32(f, 20, static_cast<int32_t>(meshes.size()));
  Put32(f, 100, size_value);
  Put32(f, 120, records);
  f.insert(f.end(), static_cast<size_t>(records) * 20, 0x77);
  Bytes t(4);
  Put32(t, 0, textures);
  f.insert(f.end(), t.begin(), t.end());
  f.insert(f.end(), static_cast<size_t>(textures) * 80, 0x88);
  for (const MESH& m : meshes) {
    Bytes b = MeshBytes(m);
    f.insert(f.end(), b.begin(), b.end());
  }
  return f;
}

// Two parts: a triangle of part 0 and two triangles of part 1.
MESH TwoParts() {
  MESH m;
  m.vertices = {{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}, {5, 5, 1, 1},
                {6, 5, 1, 1}, {5, 6, 1, 1},  {6, 6, 1, 1}};
  // Both parts use corner numbers from 0: in part 1, corners 1, 3, 2 are mesh vertices 4, 6, 5,
  // because part 0 owns the first three.
  m.triangles = {{0x2, 0, 1, 2}, {0, 0, 1, 2}, {0x8, 1, 3, 2}};
  // The part counts add up to the array sizes, 3 + 4 = 7 vertices and 1 + 2 = 3 triangles. The
  // refusal test breaks exactly this rule.
  m.parts = {{3, 1, -1, 0, 0, 0}, {4, 2, 0, 256, 512, 0}};
  m.extra[0] = 7;
  m.extra[1] = 3;
  m.extra[2] = 2;
  m.extra[5] = 1;
  return m;
}

// The model cache, the item table and the mounted archives outlive a test, so the fixture empties
// them to keep counts and lookups of one test out of the next.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { model_Reset(); }
  void TearDown() override {
    model_Reset();
    items_Free();
    file_UnmountAll();
  }
  void Write(const std::string& name, const Bytes& b) { test::WriteFile(dir / name, b); }

  test::TempDir dir;
  // Models are looked up by bare name, so the test runs inside its own directory. It is built from
  // dir and must stay declared after it; destruction then runs in reverse, in_dir before dir.
  test::InDir in_dir{dir.path};
};

TEST_F(ModelTest, LoadsHeaderMeshesAndLinksParts) {
  Write("tank.3di", ModelFile("tank", {TwoParts()}));
  const MODEL* m = model_Find("tank");
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(model_Name(m), "tank");
  EXPECT_EQ(model_SizeValue(m), 0x1234);
  EXPECT_EQ(m->mesh_count, 1);
  EXPECT_EQ(m->record_count, 2);
  ASSERT_NE(m->records, nullptr);
  // The last byte of the two 20-byte records, which shows that the whole array was read.
  EXPECT_EQ(m->records[39], 0x77);
  EXPECT_STREQ(mem_BlockName(m->records), "3di");
  const MODEL_MESH* mesh = model_Mesh(m, 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(model_Mesh(m, 1), nullptr);
  // Index 1 is an empty slot, while 4 lies past the last slot; both give null.
  EXPECT_EQ(model_Mesh(m, 4), nullptr);
  EXPECT_STREQ(mem_BlockName(mesh->data), "tank.-H");
  EXPECT_EQ(model_VertexCount(mesh), 7);
  EXPECT_EQ(model_TriangleCount(mesh), 3);
  EXPECT_EQ(model_PartCount(mesh), 2);
  // The triangles follow 7 vertices and 7 unused records of 8 bytes each: 56 + 56 = 112. The parts
  // come after 3 * 80 + 3 * 12 more, at 388.
  EXPECT_EQ(mesh->triangle_offset, 7 * 8 + 7 * 8);
  EXPECT_EQ(mesh->part_offset, 7 * 8 + 7 * 8 + 3 * 80 + 3 * 12);

  MODEL_PART p0, p1;
  ASSERT_TRUE(model_GetPart(mesh, 0, &p0));
  ASSERT_TRUE(model_GetPart(mesh, 1, &p1));
  // The refused call is handed p1 on purpose: the checks of p1 below also show that a failure
  // leaves the output as it was.
  EXPECT_FALSE(model_GetPart(mesh, 2, &p1));
  EXPECT_EQ(p0.first_vertex, 0);
  EXPECT_EQ(p0.first_triangle, 0);
  EXPECT_EQ(p1.first_vertex, 3);
  EXPECT_EQ(p1.first_triangle, 1);
  EXPECT_EQ(p1.position[0], 256);
  EXPECT_EQ(p1.parent, 0);

  MODEL_TRIANGLE t;
  MODEL_VERTEX c[3];
  ASSERT_TRUE(model_GetPartTriangle(mesh, p0, 0, &t, c));
  EXPECT_EQ(t.flags, MODEL_HIDE_EDGE_01);
  EXPECT_EQ(c[1].x, 10);
  ASSERT_TRUE(model_GetPartTriangle(mesh, p1, 1, &t, c));
  EXPECT_EQ(t.flags, MODEL_HIDE_EDGE_20);
  EXPECT_EQ(c[0].x, 6);  // vertex 1 of part 1 = mesh vertex 4
  EXPECT_EQ(c[1].y, 6);  // vertex 3 of part 1 = mesh vertex 6
  EXPECT_EQ(c[1].part, 1);
  EXPECT_FALSE(model_GetPartTriangle(mesh, p1, 2, &t, c));
  // relative positions: part offsets are kept as read (0 here)
  EXPECT_EQ(p1.offset[0], 0);
}

TEST_F(ModelTest, AbsolutePositionsBecomePartRelative) {
  MESH m;
  m.flags = 1;
  // The part numbers differ from the parts' vertex ranges: vertex 0 lies in part 0's range but
  // names part 1. Its x becomes 300 - 25600 / 256 = 200.
  m.vertices = {{300, -200, 0, 1}, {7, 7, 7, 0}, {50, 60, 70, 9}};
  m.triangles = {};
  m.parts = {{1, 0, -1, 256, -512, 1024}, {2, 0, 0, 25600, 0, 0}};
  Write("abs.3di", ModelFile("abs", {m}));
  const MODEL_MESH* mesh = model_Mesh(model_Find("abs"), 0);
  ASSERT_NE(mesh, nullptr);
  MODEL_VERTEX v;
  ASSERT_TRUE(model_GetVertex(mesh, 0, &v));
  EXPECT_EQ(v.x, 200);
  EXPECT_EQ(v.y, -200);
  EXPECT_EQ(v.z, 0);
  ASSERT_TRUE(model_GetVertex(mesh, 1, &v));
  // Part 0 stands at (256, -512, 1024), which is (1, -2, 4) in vertex units, so (7, 7, 7) becomes
  // (6, 9, 3).
  EXPECT_EQ(v.x, 6);
  EXPECT_EQ(v.y, 9);
  EXPECT_EQ(v.z, 3);
  ASSERT_TRUE(model_GetVertex(mesh, 2, &v));  // part 9 does not exist: left alone
  EXPECT_EQ(v.x, 50);
  MODEL_PART p;
  ASSERT_TRUE(model_GetPart(mesh, 1, &p));
  // A part's offset is its position less its parent's, still in 1/256 units: 25600 - 256, 0 + 512
  // and 0 - 1024.
  EXPECT_EQ(p.offset[0], 25600 - 256);
  EXPECT_EQ(p.offset[1], 512);
  EXPECT_EQ(p.offset[2], -1024);
  ASSERT_TRUE(model_GetPart(mesh, 0, &p));  // no parent: offset from the origin
  EXPECT_EQ(p.offset[1], -512);
}

TEST_F(ModelTest, CacheIsKeyedByTheHeaderName) {
  Write("tank.3di", ModelFile("Tank", {TwoParts()}));
  const MODEL* a = model_Find("tank");
  ASSERT_NE(a, nullptr);
  // Names are compared without regard to case: the header says Tank, and both spellings find the
  // one record.
  EXPECT_EQ(model_Find("TANK"), a);
  EXPECT_EQ(model_CachedCount(), 1);
  // a file whose header names another model is read again on every lookup
  Write("jeep.3di", ModelFile("other", {TwoParts()}));
  const MODEL* b = model_Find("jeep");
  const MODEL* c = model_Find("jeep");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(b, c);
  // One Tank and two records named other. Loading does not look for an earlier record with the
  // same header name, and the lookup below returns the first of the two.
  EXPECT_EQ(model_CachedCount(), 3);
  EXPECT_EQ(model_Find("other"), b);
  EXPECT_EQ(model_Find("missing"), nullptr);
  EXPECT_EQ(model_Find(""), nullptr);
}

TEST_F(ModelTest, CacheAndMeshTableCapacities) {
  Write("four.3di", ModelFile("x4", {TwoParts(), TwoParts(), TwoParts(), TwoParts()}));
  // The file is four but its header says x4, so no lookup hits the cache and each one adds a
  // record. 150 loads of 4 meshes offer 600, which must be enough to fill the mesh table.
  for (int i = 0; i < 150; ++i) ASSERT_NE(model_Find("four"), nullptr);
  EXPECT_EQ(model_MeshTableCount(), MODEL_MAX_MESHES);
  const MODEL* full = model_Find("four");  // the mesh table is full: no meshes
  ASSERT_NE(full, nullptr);
  for (int lod = 0; lod < 4; ++lod) EXPECT_EQ(model_Mesh(full, lod), nullptr);
  // The first record loaded still has its four meshes. The block is named after the file, not the
  // header, and its last letter differs by mesh: T for mesh 3, H for mesh 0 in the tank test.
  EXPECT_STREQ(mem_BlockName(model_Mesh(model_Find("x4"), 3)->data), "four.-T");
  while (model_CachedCount() < MODEL_MAX_MODELS) ASSERT_NE(model_Find("four"), nullptr);
  // A full cache refuses a new model outright, unlike a full mesh table, which still gives a model
  // without meshes.
  EXPECT_EQ(model_Find("four"), nullptr);
  EXPECT_NE(model_Find("x4"), nullptr);  // cached models are still found
}

TEST_F(ModelTest, RefusedFiles) {
  // Two meshes, so that damage near the end is met after the first mesh has been read and the
  // loader has something to give back.
  Bytes good = ModelFile("m", {TwoParts(), TwoParts()});
  struct Case {
    const char* what;
    Bytes file;
  };
  auto with = [&good](size_t at, int32_t v) {
    Bytes b = good;
    Put32(b, at, v);
    return b;
  };
  // 160 header bytes, two records of 20, the texture count of 4 and one texture of 80: 284.
  const size_t mesh0 = 160 + 40 + 4 + 80;  // first mesh header
  MESH too_many_vertices = TwoParts();
  too_many_vertices.parts[1].vertices = 5;
  MESH too_many_triangles = TwoParts();
  too_many_triangles.parts[0].triangles = 3;
  // The sum -1 + 4 = 3 is below the 7 vertices present, so checking the total alone would let this
  // file through; each count has to be tested too.
  MESH negative_part = TwoParts();
  negative_part.parts[0].vertices = -1;
  // Each case breaks one rule. For the huge count, 0x7FFFFFFF * 128 wraps to -128 in 32 bits, so
  // sizes must be summed in a wider type or the total would seem to fit the block.
  std::vector<Case> cases = {
      {"version 9", ModelFile("m", {TwoParts()}, 9)},
      {"wrong signature",
       [&] {
         Bytes b = good;
         b[2] = 'X';
         return b;
       }()},
      {"header cut short", Bytes(good.begin(), good.begin() + 100)},
      {"records past the end", with(120, 1000000)},
      {"negative record count", with(120, -1)},
      {"textures past the end", with(160 + 40, 100000)},
      {"negative texture count", with(160 + 40, -2)},
      {"mesh header cut short", Bytes(good.begin(), good.begin() + mesh0 + 100)},
      {"mesh data cut short", Bytes(good.begin(), good.end() - 1)},
      {"mesh data size past the end", with(mesh0 + 20, 0x7FFFFFFF)},
      {"negative mesh data size", with(mesh0 + 20, -8)},
      {"array counts beyond the block", with(mesh0 + 128, 1000)},
      {"negative array count", with(mesh0 + 192, -1)},
      {"huge array count", with(mesh0 + 176, 0x7FFFFFFF)},
      {"parts claim more vertices", ModelFile("m", {too_many_vertices})},
      {"parts claim more triangles", ModelFile("m", {too_many_triangles})},
      {"negative part count", ModelFile("m", {negative_part})},
  };
  Write("ok.3di", good);
  ASSERT_NE(model_Find("ok"), nullptr);  // sets up the pool before counting its blocks
  const int blocks = mem_BlockCount(MEM_POOL_MAIN);
  const int meshes = model_MeshTableCount();
  for (const Case& c : cases) {
    Write("bad.3di", c.file);
    EXPECT_EQ(model_Find("bad"), nullptr) << c.what;
    EXPECT_EQ(model_CachedCount(), 1) << c.what;
    EXPECT_EQ(model_MeshTableCount(), meshes) << c.what;
    // A refused file must free all it had allocated; equal block counts before and after show that
    // nothing leaked.
    EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), blocks) << c.what;
  }
}

TEST_F(ModelTest, ArchiveEntryThatEndsEarlyIsRefused) {
  Bytes good = ModelFile("arch", {TwoParts()});
  // The cut falls in the mesh data, while the mesh header still promises the full 780 bytes.
  Bytes cut(good.begin(), good.end() - 10);
  // the next entry holds the missing bytes, but reads stop at the entry's end
  std::vector<PFF_SOURCE_ENTRY> entries = {{"arch.3di", cut, false}, {"whole.3di", good, false}};
  test::WriteFile(dir / "m.pff", file_BuildArchive(entries));
  ASSERT_NE(file_Mount((dir / "m.pff").string().c_str()), nullptr);
  EXPECT_EQ(model_Find("arch"), nullptr);
  EXPECT_EQ(model_CachedCount(), 0);
  const MODEL* m = model_Find("whole");  // header name "arch"
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(model_VertexCount(model_Mesh(m, 0)), 7);
}

TEST_F(ModelTest, MoreThanFourMeshesKeepsTheFirstFour) {
  MESH small;
  small.vertices = {{1, 2, 3, 0}};
  small.parts = {{1, 0, -1, 0, 0, 0}};
  Write("five.3di", ModelFile("five", {TwoParts(), small, small, small, small}));
  const MODEL* m = model_Find("five");
  ASSERT_NE(m, nullptr);
  // mesh_count stays as the file gives it, so it can exceed the number of slots. Loops over meshes
  // must stop at the smaller of the two, as the sample data test does.
  EXPECT_EQ(m->mesh_count, 5);
  EXPECT_EQ(model_VertexCount(model_Mesh(m, 3)), 1);
  EXPECT_EQ(model_MeshTableCount(), 4);
}

// ---- the lazy pass ----

class LoadMissingTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Items are numbered in file order from 0, and the tests use those numbers, not the ids. TANK2
    // spells its graphic in capitals, and no hut.3di is written at first.
    std::string defs =
        "begin TANK\r\nid 100001\r\ntype vehicle\r\ngraphic tank\r\nend\r\n"
        "begin TANK2\r\nid 100002\r\ntype vehicle\r\ngraphic TANK\r\nend\r\n"
        "begin SOLDIER\r\nid 100003\r\ntype person\r\ngraphic tank\r\nend\r\n"
        "begin ROCK\r\nid 100004\r\ntype decoration\r\nend\r\n"
        "begin HUT\r\nid 100005\r\ntype building\r\ngraphic hut\r\nend\r\n";
    test::WriteText(dir / "items.def", defs);
    ASSERT_TRUE(items_LoadDefs("items.def", 0));
    ASSERT_EQ(items_Count(), 5);
    Write("tank.3di", ModelFile("tank", {TwoParts()}));
  }
  // The graphic names the pass told its progress of, in order.
  std::vector<std::string> Pass(std::span<const int> items) {
    std::vector<std::string> told;
    model_LoadMissing(items, [&told](const char* graphic) { told.push_back(graphic); });
    return told;
  }
};

TEST_F(LoadMissingTest, SharesModelsSkipsPersonsAndRetriesFailures) {
  // Item 0 loads tank, 2 is a person, 3 has no graphic, 4 fails on hut and 1 finds TANK in the
  // cache. The second 0 already has its model, and 99 and -1 are no items; all three pass
  // silently.
  const std::vector<int> items = {0, 2, 3, 4, 1, 0, 99, -1};
  EXPECT_EQ(Pass(items), (std::vector<std::string>{"tank", "hut", "TANK"}));
  const MODEL* tank = items_Get(0)->model;
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(items_Get(1)->model, tank);     // same model, one cache record
  EXPECT_EQ(items_Get(2)->model, nullptr);  // person
  EXPECT_EQ(items_Get(3)->model, nullptr);  // no graphic
  EXPECT_EQ(items_Get(4)->model, nullptr);  // hut.3di is missing
  EXPECT_EQ(model_CachedCount(), 1);

  // the next pass tries the missing model again
  Write("hut.3di", ModelFile("hut", {TwoParts()}));
  // Only the hut is reported, because the other items that can have a model got theirs in the
  // first pass.
  EXPECT_EQ(Pass(items), std::vector<std::string>{"hut"});
  EXPECT_NE(items_Get(4)->model, nullptr);

  // nothing left to load: no progress (the editor opens no status window)
  EXPECT_TRUE(Pass(items).empty());
  model_LoadMissing(items);  // without a progress
}

// ---- the sample data ----

TEST_F(ModelTest, EverySampleModelLoadsAndResolves) {
  const fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "small.pff")) GTEST_SKIP() << "no sample data";
  ASSERT_NE(file_Mount((data / "small.pff").string().c_str()), nullptr);
  // the kit's model list: one name per line, # starts a comment
  std::string list = test::ReadText(test::SourceDir() / "data/models/models.txt");
  std::vector<std::string> names;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(at, end - at);
    // Without a final newline this steps past the end of the list, which ends the loop.
    at = end + 1;
    size_t word = line.find_first_not_of(" \t\r");
    if (word == std::string::npos || line[word] == '#') continue;
    // When nothing follows the name, the search gives npos and the length is far too large; substr
    // cuts it at the end of the line.
    names.push_back(line.substr(word, line.find_first_of(" \t\r", word) - word));
  }
  // Keeps an empty or misread list from passing, since the loop below would then check nothing.
  ASSERT_GT(names.size(), 10u);
  for (const std::string& name : names) {
    const MODEL* m = model_Find(name.c_str());
    ASSERT_NE(m, nullptr) << name;
    EXPECT_STREQ(model_Name(m), name.c_str());
    EXPECT_GT(model_SizeValue(m), 0) << name;
    for (int lod = 0; lod < std::min(m->mesh_count, MODEL_MESH_SLOTS); ++lod) {
      const MODEL_MESH* mesh = model_Mesh(m, lod);
      ASSERT_NE(mesh, nullptr) << name << " " << lod;
      int resolved = 0;
      for (int k = 0; k < model_PartCount(mesh); ++k) {
        MODEL_PART p;
        ASSERT_TRUE(model_GetPart(mesh, k, &p));
        for (int t = 0; t < p.triangle_count; ++t)
          resolved += model_GetPartTriangle(mesh, p, t, nullptr, nullptr);
      }
      // The parts' triangles together must make up the whole mesh, and each must resolve to valid
      // corners; one that fails adds 0 and leaves the sum short.
      EXPECT_EQ(resolved, model_TriangleCount(mesh)) << name << " " << lod;
    }
  }
}

}  // namespace
