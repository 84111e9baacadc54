// cmd_gamedata.cpp -- the commands over the game data readers: decode (one image file to PPM or
// PGM), terrain (one plane of a loaded terrain) and model (a model's meshes and counts).
//
// Images and planes are written as binary PPM (P6: red from bits 16-23, green from bits 8-15,
// blue from bits 0-7 of each 32-bit cell) or, for indexed images and the character map, as
// binary PGM (P5) of the raw indices.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"
#include "gamedata/image.h"
#include "gamedata/jpeg.h"
#include "gamedata/model.h"
#include "gamedata/terrain.h"

namespace fs = std::filesystem;

namespace {

// Saves head and body to the file named on the command line; false when it cannot be written.
bool WriteBytes(const std::string& given, const std::string& head,
                const std::vector<uint8_t>& body) {
  // Head and body are joined because tool_WriteOutput takes the whole content in one call. The
  // string carries its length, so zero bytes in the body survive.
  std::string bytes = head;
  bytes.append(body.begin(), body.end());
  return tool_WriteOutput(given, bytes);
}

// cells must hold width x height entries, because the header states those sizes and the body is
// written from the cells alone. A cell 0x00FF8040 becomes the bytes FF 80 40; its top byte is
// dropped.
bool WritePpm(const std::string& path, std::span<const uint32_t> cells, int width, int height) {
  std::vector<uint8_t> body(cells.size() * 3);
  for (size_t i = 0; i < cells.size(); ++i) {
    body[i * 3] = static_cast<uint8_t>(cells[i] >> 16);
    body[i * 3 + 1] = static_cast<uint8_t>(cells[i] >> 8);
    body[i * 3 + 2] = static_cast<uint8_t>(cells[i]);
  }
  return WriteBytes(path, fmt_String("P6\n%d %d\n255\n", {width, height}), body);
}

// One byte per cell, copied unchanged, so the grey levels are palette or character indices, not
// brightness.
bool WritePgm(const std::string& path, std::span<const uint8_t> cells, int width, int height) {
  return WriteBytes(path, fmt_String("P5\n%d %d\n255\n", {width, height}),
                    std::vector<uint8_t>(cells.begin(), cells.end()));
}

// The name an image file is read under: the path as given when it exists from where the tool
// was started, otherwise the name itself through the file layer (the data folder's loose files,
// then its archives).
std::string ReadName(const std::string& given) {
  // With the error code form a failed test counts as "not there" and does not throw. A folder of
  // that name is not a regular file either, so the name goes on to the file layer.
  std::error_code ec;
  std::string user = tool_UserPath(given);
  if (fs::is_regular_file(user, ec)) return user;
  return given;
}

const char* ReaderResultText(int r) {
  switch (r) {
    case IMAGE_NOT_FOUND: return "not found";
    case IMAGE_NO_MEMORY: return "out of memory";
    case IMAGE_UNSUPPORTED: return "not a supported or intact image";
    default: return "refused";
  }
}

// Where decoded rows go: P6 bytes appended to a save under way, or gathered in memory for
// standard output (so that a damaged image prints nothing there).
struct PPM_ROWS {
  SAVE_FILE* save;
  std::string* memory;
  int width;
  std::vector<uint8_t> rgb;  // one band of rows
};

bool WritePpmRows(void* context, int, int count, const uint32_t* pixels) {
  PPM_ROWS& out = *static_cast<PPM_ROWS*>(context);
  const size_t n = static_cast<size_t>(count) * static_cast<size_t>(out.width);
  out.rgb.resize(n * 3);
  uint8_t* rgb = out.rgb.data();
  for (size_t i = 0; i < n; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  if (out.memory) {
    out.memory->append(reinterpret_cast<const char*>(rgb), n * 3);
    return true;
  }
  return save_Write(*out.save, rgb, n * 3);
}

// Decodes the JPEG row band by row band straight into the output file: no image of the whole
// picture is made. A damaged image leaves the output as it was.
int DecodeJpeg(const std::string& name, const std::string& given, const std::string& out) {
  if (!file_Exists(name.c_str())) return tool_Fail("cannot read '" + given + "': not found");
  uint8_t* data = file_LoadFileEx(name.c_str());
  if (!data) return tool_Fail("cannot read '" + given + "'");
  std::span<const uint8_t> bytes(data, file_LastLoadedSize());
  const std::string refused = "cannot decode '" + given + "': not a supported or intact JPEG";
  int width = 0, height = 0;
  if (!jpeg_GetSize(bytes, &width, &height) || width <= 0 || height <= 0) {
    mem_FreeMem(data);
    return tool_Fail(refused);
  }
  const std::string head = fmt_String("P6\n%d %d\n255\n", {width, height});
  SAVE_FILE save;
  std::string memory;
  PPM_ROWS rows{&save, nullptr, width, {}};
  if (out == "-") {
    memory = head;
    rows.memory = &memory;
  } else if (!save_Begin(save, tool_UserPath(out).c_str()) ||
             !save_Write(save, head.data(), head.size())) {
    mem_FreeMem(data);
    return tool_FailWriteError(out, save.error);
  }
  const bool decoded = jpeg_DecodeRows(bytes, width, height, WritePpmRows, &rows);
  mem_FreeMem(data);
  if (!decoded && save.error == 0) return tool_Fail(refused);  // the save is dropped
  if (rows.memory) return tool_WriteOutput(out, memory) ? TOOL_OK : tool_FailWrite(out);
  if (!decoded || !save_Finish(save)) return tool_FailWriteError(out, save.error);
  return TOOL_OK;
}

}  // namespace

int tool_Decode(const TOOL_ARGS& a) {
  const std::vector<std::string>& files = a.args;
  const bool green = tool_Has(a, "green"), bands = tool_Has(a, "bands");
  std::string ext = fs::path(files[0]).extension().string();
  str_ToLower(ext.data());
  if (ext != ".jpg" && ext != ".jpeg" && ext != ".pcx" && ext != ".tga" && ext != ".r16")
    return tool_Fail("'" + files[0] + "' is not a .jpg, .pcx, .tga or .r16 image");
  const std::string& out = files[1];
  if (!tool_MountData(a)) return TOOL_FAILED;
  const std::string name = ReadName(files[0]);

  if (ext == ".jpg" || ext == ".jpeg") return DecodeJpeg(name, files[0], out);

  IMAGE image{};
  int r;
  if (ext == ".pcx") {
    r = green ? image_LoadPcxGreen(image, name.c_str()) : image_LoadPcx(image, name.c_str());
  } else if (ext == ".tga") {
    r = image_LoadTga(image, name.c_str());
  } else {
    image_SetOption16BitBands(bands);
    r = image_LoadR16(image, name.c_str());
  }
  if (r != IMAGE_OK) {
    image_Free(image);
    return tool_Fail("cannot read '" + files[0] + "': " + ReaderResultText(r));
  }
  bool written = image.form == IMAGE_FORM_INDEXED
                     ? WritePgm(out, image_Indices(image), image.width, image.height)
                     : WritePpm(out, image_Pixels32(image), image.width, image.height);
  image_Free(image);
  if (!written) return tool_FailWrite(files[1]);
  return TOOL_OK;
}

int tool_Terrain(const TOOL_ARGS& a) {
  const std::vector<std::string>& words = a.args;
  if (!tool_Has(a, "plane")) return tool_Usage(a, "--plane is needed");
  const std::string plane = cmdline_Value(a.parsed, "plane");
  if (plane != "color" && plane != "elevation" && plane != "first-order" && plane != "characters")
    return tool_Usage(a, "--plane wants color, elevation, first-order or characters");
  const std::string& out = words[1];
  if (!tool_MountData(a)) return TOOL_FAILED;

  char desc_name[FILE_PATH_SIZE];
  str_Copy(desc_name, words[0]);
  path_SetExtension(desc_name, "trn");
  const std::string desc = desc_name;
  if (!file_Exists(desc_name))
    return tool_Fail("no terrain description '" + desc + "' in the data folder");
  auto terrain = std::make_unique<TERRAIN>();
  int detail = 0, modified = 0, water = 0;
  if (!terrain_Load(words[0].c_str(), *terrain, detail, modified, water)) {
    terrain_Release(*terrain);
    return tool_Fail("cannot parse the terrain description '" + desc + "'");
  }
  // a plane whose image is missing or refused stays empty in the editor; here it fails
  const TERRAIN& t = *terrain;
  const bool have = plane == "color"         ? t.color.get() != nullptr
                    : plane == "elevation"   ? t.elevation.get() != nullptr
                    : plane == "first-order" ? t.first_order.get() != nullptr
                                             : t.char_map.get() != nullptr;
  if (!have) {
    const char* image = plane == "color"        ? t.desc.color_map
                        : plane == "characters" ? t.desc.detail_map
                                                : t.desc.elev_map;
    terrain_Release(*terrain);
    return tool_Fail("the terrain '" + words[0] + "' has no " + plane + " plane: its image '" +
                     image + "' is missing or cannot be read");
  }
  bool written;
  if (plane == "characters") {
    written = WritePgm(out, terrain_CharMap(*terrain), TERRAIN_SIZE, TERRAIN_SIZE);
  } else {
    std::span<const uint32_t> cells = plane == "color"       ? terrain_ColorPlane(*terrain)
                                      : plane == "elevation" ? terrain_ElevationPlane(*terrain)
                                                             : terrain_FirstOrderPlane(*terrain);
    written = WritePpm(out, cells, TERRAIN_SIZE, TERRAIN_SIZE);
  }
  terrain_Release(*terrain);
  if (!written) return tool_FailWrite(words[1]);
  return TOOL_OK;
}

int tool_Model(const TOOL_ARGS& a) {
  if (!tool_MountData(a)) return TOOL_FAILED;
  model_Reset();
  const MODEL* m = model_Find(a.args[0].c_str());
  if (!m) return tool_Fail("cannot load the model '" + a.args[0] + "' (missing or damaged)");
  std::printf("name %s\n", model_Name(m));
  std::printf("size_value %d (radius %d)\n", model_SizeValue(m), model_SizeValue(m) >> 8);
  std::printf("meshes %d\n", m->mesh_count);
  for (int lod = 0; lod < MODEL_MESH_SLOTS; ++lod) {
    const MODEL_MESH* mesh = model_Mesh(m, lod);
    if (!mesh) {
      if (lod < m->mesh_count) std::printf("mesh %d: not loaded\n", lod);
      continue;
    }
    std::printf("mesh %d: parts %d, vertices %d, triangles %d%s\n", lod, model_PartCount(mesh),
                model_VertexCount(mesh), model_TriangleCount(mesh),
                (mesh->flags & 1) ? ", absolute positions" : "");
    for (int k = 0; k < model_PartCount(mesh); ++k) {
      MODEL_PART p;
      if (!model_GetPart(mesh, k, &p)) continue;
      std::printf("  part %d: vertices %d, triangles %d, parent %d\n", k, p.vertex_count,
                  p.triangle_count, p.parent);
    }
  }
  model_Reset();
  return TOOL_OK;
}
