// missiontool's game data commands run as a user runs them on the sample data: decode of each
// image kind (with --green and --bands), terrain with each --plane, and model, with their exit
// statuses. Each output is compared with what the same readers give in this process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"
#include "gamedata/image.h"
#include "gamedata/jpeg.h"
#include "gamedata/model.h"
#include "gamedata/terrain.h"
#include "tests/missiontool/tool_run.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using tool_run::RUN_RESULT;

// The binary PPM (P6) of 32-bit cells 0x00RRGGBB.
std::vector<uint8_t> Ppm(std::span<const uint32_t> cells, int width, int height) {
  const std::string head = fmt_String("P6\n%d %d\n255\n", {width, height});
  std::vector<uint8_t> out(head.begin(), head.end());
  for (uint32_t c : cells) {
    // The casts keep the low 8 bits after each shift and the top byte of the cell is never
    // written: 0x00FF8040 gives FF, 80, 40.
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

// The binary PGM (P5) of 8-bit cells.
std::vector<uint8_t> Pgm(std::span<const uint8_t> cells, int width, int height) {
  const std::string head = fmt_String("P5\n%d %d\n255\n", {width, height});
  std::vector<uint8_t> out(head.begin(), head.end());
  // Cells are copied unchanged, one byte each, so the indices of an indexed image become the grey
  // values and its palette does not appear in the file.
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

class GamedataCommands : public tool_run::SampleData {
 protected:
  // The option belongs to the whole test process. A failed ASSERT in the decode loop returns
  // before the loop switches it off again, and the tests that follow would then read .r16 files as
  // colour bands.
  void TearDown() override { image_SetOption16BitBands(false); }

  // A file of the archives, as its bytes.
  std::vector<uint8_t> Entry(const char* name) {
    // The buffer belongs to the caller and its length comes from a separate call about the latest
    // load. The copy is therefore made before anything else is loaded, and then the buffer is
    // released. A file that cannot be loaded gives an empty vector.
    uint8_t* data = file_LoadFileEx(name);
    if (!data) return {};
    std::vector<uint8_t> bytes(data, data + file_LastLoadedSize());
    mem_FreeMem(data);
    return bytes;
  }
  // What decode writes for an image the readers give.
  std::vector<uint8_t> Decoded(const IMAGE& image) {
    // The form of the image chooses the format: an indexed image gives a PGM with one byte per
    // cell, any other a PPM with three.
    return image.form == IMAGE_FORM_INDEXED ? Pgm(image_Indices(image), image.width, image.height)
                                            : Ppm(image_Pixels32(image), image.width, image.height);
  }
};

TEST_F(GamedataCommands, DecodeWritesEachImageKind) {
  using LOADER = int (*)(IMAGE&, const char*);
  struct CASE {
    const char* name;
    const char* options;
    LOADER load;
    // Sets the option for the reader in this process; the tool gets the same choice through
    // --bands in its options.
    bool bands;
  };
  // The order matters at the end of the test: entries 4 and 5 are the same .r16 file without and
  // with --bands.
  const CASE cases[] = {
      {"valley_e.pcx", "", image_LoadPcx, false},            // indexed: PGM of the indices
      {"marsh.pcx", " --green", image_LoadPcxGreen, false},  // green shades: PPM
      {"desert.tga", "", image_LoadTga, false},
      {"valley_d.tga", "", image_LoadTga, false},  // a tile column, not square
      {"desert_e.r16", "", image_LoadR16, false},
      {"desert_e.r16", " --bands", image_LoadR16, true},
  };
  std::vector<std::vector<uint8_t>> written;
  for (const CASE& c : cases) {
    image_SetOption16BitBands(c.bands);
    IMAGE image{};
    ASSERT_EQ(c.load(image, c.name), IMAGE_OK) << c.name;
    // The expected bytes are copied out before image_Free, because Decoded reads the cells of the
    // image.
    const std::vector<uint8_t> expected = Decoded(image);
    image_Free(image);
    image_SetOption16BitBands(false);

    RUN_RESULT r = Run(std::string("decode ") + c.name + " out.img" + c.options);
    EXPECT_EQ(r.status, 0) << c.name << c.options << ": " << r.err;
    // Every case writes to the same out.img, so its bytes are kept here before the next run
    // replaces them.
    written.push_back(test::ReadFile(work_ / "out.img"));
    EXPECT_EQ(written.back(), expected) << c.name << c.options;
  }
  // --bands gives the colour ramp, not the heights
  EXPECT_NE(written[4], written[5]);
}

TEST_F(GamedataCommands, DecodeJpegAndAFileOfTheStartFolder) {
  const std::vector<uint8_t> jpg = Entry("valley.jpg");
  int width = 0, height = 0;
  // The size has to be known before the decode, since the caller provides the pixel buffer, one
  // 32-bit cell per pixel.
  ASSERT_TRUE(jpeg_GetSize(jpg, &width, &height));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  ASSERT_TRUE(jpeg_Decode(jpg, width, height, pixels));
  const std::vector<uint8_t> expected = Ppm(pixels, width, height);

  RUN_RESULT r = Run("decode valley.jpg out.ppm");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFile(work_ / "out.ppm"), expected);

  // a file in the folder the tool starts in is read from there, under any name case
  test::WriteFile(work_ / "Local.JPG", jpg);
  r = Run("decode Local.JPG local.ppm");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFile(work_ / "local.ppm"), expected);
}

// The decode streams its rows into the output: a scan that breaks off half way leaves an
// existing file as it was and no temporary file behind; to standard output nothing is printed.
TEST_F(GamedataCommands, DecodeOfADamagedScanLeavesTheOutputAsItWas) {
  std::vector<uint8_t> jpg = Entry("valley.jpg");
  // Half of the file keeps its beginning, so the decode starts and breaks off later. The message
  // below is accordingly "cannot decode" and not "cannot read".
  jpg.resize(jpg.size() / 2);
  test::WriteFile(work_ / "half.jpg", jpg);
  // The old content shows whether the output was touched: a file opened for writing in place would
  // have lost these three bytes.
  test::WriteFile(work_ / "out.ppm", {'o', 'l', 'd'});
  RUN_RESULT r = Run("decode half.jpg out.ppm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("missiontool: cannot decode 'half.jpg': ", 0), 0u) << r.err;
  EXPECT_EQ(test::ReadFile(work_ / "out.ppm"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Looks through the whole work folder for names that begin with the prefix of temporary save
  // files; one left behind fails the test and is named.
  for (const fs::directory_entry& e : fs::directory_iterator(work_.path))
    EXPECT_NE(e.path().filename().string().rfind(SAVE_TEMP_PREFIX, 0), 0u) << e.path();
  r = Run("decode half.jpg -");
  EXPECT_EQ(r.status, 1);
  // Rows decoded before the break must not reach standard output either, so a program reading from
  // it never gets part of a picture.
  EXPECT_TRUE(r.out.empty());
}

TEST_F(GamedataCommands, DecodeRefusesWhatItCannotRead) {
  struct CASE {
    const char* words;
    int status;
    const char* err;  // the start of stderr
  };
  test::WriteFile(work_ / "bad.pcx", {10, 5, 1, 4, 0, 0});
  test::WriteFile(work_ / "bad.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
  test::WriteFile(work_ / "bad.r16", {'R', '1', '6', 'a', 0, 0, 0, 0, 0, 0, 0, 0});
  // Input that is missing, damaged or of an unsupported kind gives 1, and a wrong command line
  // gives 2 with the usage text. Damaged .pcx and .r16 files are reported as "cannot read", a
  // damaged .jpg as "cannot decode".
  const CASE cases[] = {
      {"decode bad.pcx out.img", 1, "missiontool: cannot read 'bad.pcx': "},
      {"decode bad.r16 out.img", 1, "missiontool: cannot read 'bad.r16': "},
      {"decode bad.jpg out.img", 1, "missiontool: cannot decode 'bad.jpg': "},
      {"decode missing.tga out.img", 1, "missiontool: cannot read 'missing.tga': not found"},
      {"decode missing.jpg out.img", 1, "missiontool: cannot read 'missing.jpg': not found"},
      {"decode picture.bmp out.img", 1, "missiontool: 'picture.bmp' is not a"},
      {"decode", 2, "missiontool: too few operands\nusage: missiontool"},
      {"decode valley.jpg", 2, "missiontool: too few operands\nusage: missiontool"},
      {"decode valley.jpg a b", 2, "missiontool: too many operands\nusage: missiontool"},
      {"decode valley.jpg out.img --grey", 2,
       "missiontool: unknown option '--grey'\nusage: missiontool"},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = Run(c.words);
    EXPECT_EQ(r.status, c.status) << c.words << ": " << r.err;
    // Only the beginning is compared, because some messages go on with the reader's own reason and
    // the usage text is longer than the part given here.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.words << ": " << r.err;
    // No case may create out.img. The check relies on that for all of them, so a case that
    // succeeds in writing it would make the later ones fail.
    EXPECT_FALSE(fs::exists(work_ / "out.img")) << c.words;
  }
}

TEST_F(GamedataCommands, TerrainWritesEachPlane) {
  struct CASE {
    const char* terrain;
    const char* plane;
  };
  // every plane of one terrain, and the colour planes of the other two (TGA and green PCX)
  const CASE cases[] = {
      {"valley", "color"},      {"valley", "elevation"}, {"valley", "first-order"},
      {"valley", "characters"}, {"desert", "color"},     {"marsh", "color"},
  };
  auto terrain = std::make_unique<TERRAIN>();
  std::string loaded;
  for (const CASE& c : cases) {
    // The cases are grouped by terrain, so the four planes of valley share one load and the six
    // cases need three loads in all.
    if (loaded != c.terrain) {
      int detail = 0, modified = 0, water = 0;
      ASSERT_EQ(terrain_Load(c.terrain, *terrain, detail, modified, water), 1) << c.terrain;
      loaded = c.terrain;
    }
    const std::string plane = c.plane;
    // The character map has 8-bit cells and is written as PGM; the other planes have 32-bit cells
    // and are written as PPM. A plane name not tested for here falls through to the first-order
    // plane, so a new plane needs its own branch.
    const std::vector<uint8_t> expected =
        plane == "characters" ? Pgm(terrain_CharMap(*terrain), TERRAIN_SIZE, TERRAIN_SIZE)
                              : Ppm(plane == "color"       ? terrain_ColorPlane(*terrain)
                                    : plane == "elevation" ? terrain_ElevationPlane(*terrain)
                                                           : terrain_FirstOrderPlane(*terrain),
                                    TERRAIN_SIZE, TERRAIN_SIZE);

    RUN_RESULT r = Run(std::string("terrain ") + c.terrain + " plane.img --plane " + c.plane);
    EXPECT_EQ(r.status, 0) << c.terrain << " " << c.plane << ": " << r.err;
    EXPECT_EQ(test::ReadFile(work_ / "plane.img"), expected) << c.terrain << " " << c.plane;
  }
  terrain_Release(*terrain);
}

TEST_F(GamedataCommands, TerrainFailuresAndWrongUsage) {
  struct CASE {
    const char* words;
    int status;
    // The whole of stderr, or null where only the usage text is expected.
    const char* err;
  };
  const CASE cases[] = {
      {"terrain nowhere out.img --plane color", 1,
       "missiontool: no terrain description 'nowhere.trn' in the data folder\n"},
      {"terrain valley out.img", 2, nullptr},
      {"terrain valley out.img --plane", 2, nullptr},
      {"terrain valley out.img --plane height", 2, nullptr},
      {"terrain valley --plane color", 2, nullptr},
      {"terrain valley a b --plane color", 2, nullptr},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = Run(c.words);
    EXPECT_EQ(r.status, c.status) << c.words << ": " << r.err;
    if (c.err)
      EXPECT_EQ(r.err, c.err) << c.words;
    else
      EXPECT_NE(r.err.find("\nusage: missiontool"), std::string::npos) << c.words << ": " << r.err;
    EXPECT_FALSE(fs::exists(work_ / "out.img")) << c.words;
  }
}

// A plane that could not be read fails the command: no all-zero plane is written for an
// empty or garbage description or for images that are not there.
TEST_F(GamedataCommands, TerrainWithoutItsImagesFails) {
  const fs::path data = work_ / "data";
  fs::create_directory(data);
  test::WriteText(data / "empty.trn", "");
  test::WriteText(data / "garbage.trn", "\x01\x02 garbage {{ here\r\n\xff\xfe\r\n");
  // This description is well formed, but none of the images it names exists, unlike the empty and
  // the garbage one, which name no image at all.
  test::WriteText(data / "gone.trn", "color_map gone_c.jpg\r\nelev_map gone_e.pcx\r\n"
                                     "detail_map gone_m.pcx\r\n");
  for (const char* name : {"empty", "garbage", "gone"}) {
    for (const char* plane : {"color", "elevation", "first-order", "characters"}) {
      std::string words = std::string("--data data terrain ") + name + " out.img --plane " + plane;
      SCOPED_TRACE(words);
      // Calls the runner directly because the words bring their own --data, a path relative to the
      // work folder the tool starts in.
      RUN_RESULT r = tool_run::Run(words, work_.path, work_.path);
      EXPECT_EQ(r.status, 1);
      // All twelve pairs of description and plane must give this message, which names both the
      // terrain and the plane asked for.
      EXPECT_EQ(r.err.rfind(std::string("missiontool: the terrain '") + name + "' has no " +
                                plane + " plane",
                            0),
                0u)
          << r.err;
      EXPECT_FALSE(fs::exists(work_ / "out.img"));
    }
  }
}

TEST_F(GamedataCommands, ModelPrintsItsMeshesAndParts) {
  model_Reset();
  const MODEL* m = model_Find("hmmwv");
  ASSERT_NE(m, nullptr);
  // The radius is the size value divided by 256 and rounded down: 640 >> 8 is 2.
  std::string expected =
      fmt_String("name %s\nsize_value %d (radius %d)\nmeshes %d\n",
                 {model_Name(m), model_SizeValue(m), model_SizeValue(m) >> 8, m->mesh_count});
  int parts = 0;
  for (int lod = 0; lod < MODEL_MESH_SLOTS; ++lod) {
    const MODEL_MESH* mesh = model_Mesh(m, lod);
    // An empty slot prints nothing, but lod still counts it, so the mesh numbers are slot numbers
    // and can have gaps.
    if (!mesh) continue;
    expected +=
        fmt_String("mesh %d: parts %d, vertices %d, triangles %d%s\n",
                   {lod, model_PartCount(mesh), model_VertexCount(mesh), model_TriangleCount(mesh),
                    (mesh->flags & 1) ? ", absolute positions" : ""});
    // k starts from 0 for each mesh and is the number printed, while parts runs on over all
    // meshes.
    for (int k = 0; k < model_PartCount(mesh); ++k, ++parts) {
      MODEL_PART p;
      ASSERT_TRUE(model_GetPart(mesh, k, &p));
      expected += fmt_String("  part %d: vertices %d, triangles %d, parent %d\n",
                             {k, p.vertex_count, p.triangle_count, p.parent});
    }
  }
  // The expected text is complete by now; m and its meshes are not used after this reset.
  model_Reset();
  // A model without parts would leave the part lines of the output untested.
  ASSERT_GT(parts, 0);

  // The name is given in capitals here and in small letters above; both must find the same model
  // and print the same name line.
  RUN_RESULT r = Run("model HMMWV");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
}

TEST_F(GamedataCommands, ModelFailuresAndWrongUsage) {
  // a damaged model among the loose files of a data folder of its own
  test::TempDir data;
  // The file exists but ends right after its first few bytes. The message is the same as for a
  // model that is not there, as the second run shows.
  test::WriteFile(data / "broken.3di", {'3', 'D', 'I', 0, 1, 2});
  const std::string in_data = "--data '" + data.path.string() + "' ";
  RUN_RESULT r = tool_run::Run(in_data + "model broken", work_.path, work_.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missiontool: cannot load the model 'broken' (missing or damaged)\n");
  EXPECT_EQ(r.out, "");

  r = Run("model nosuchmodel");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missiontool: cannot load the model 'nosuchmodel' (missing or damaged)\n");
  // One operand too few and one too many: both are wrong usage and give 2, unlike the model that
  // cannot be loaded.
  for (const char* words : {"model", "model hmmwv m35"}) {
    r = Run(words);
    EXPECT_EQ(r.status, 2) << words;
    EXPECT_NE(r.err.find("\nusage: missiontool"), std::string::npos) << words << ": " << r.err;
  }
}

}  // namespace
