// kit_3di.cpp -- the 3DI model writer.
//
// File: a 160-byte header ("3DI", version, name, mesh count, size value, count of 20-byte
// records), the 20-byte records, a count and the 80-byte texture entries, then per mesh a
// 232-byte header and its data block. The block holds, in order: vertices (8 bytes), vertex
// normals (8), triangles (80), triangle planes (12), parts (120), part bounds (12), and three
// arrays the kit leaves empty (8, 80 and 128 bytes).
#include <cmath>

#include <algorithm>

#include "tools/datakit/kit.h"

namespace {

constexpr size_t HEADER_SIZE = 160;
constexpr size_t MESH_HEADER_SIZE = 232;
constexpr int RECORD_COUNT = 2;
constexpr int TEXTURE_COUNT = 1;

uint16_t S16(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

std::vector<uint8_t> BuildMesh(const KIT_MESH& mesh) {
  size_t vertex_count = 0, triangle_count = 0;
  for (const KIT_PART& p : mesh.parts) {
    vertex_count += p.vertices.size();
    triangle_count += p.triangles.size();
  }
  KIT_BYTES data;
  // vertices: stored model-space (absolute) or relative to the part's position
  for (size_t k = 0; k < mesh.parts.size(); ++k) {
    const KIT_PART& p = mesh.parts[k];
    for (const KIT_VERTEX& v : p.vertices) {
      const int dx = mesh.absolute ? 0 : p.px, dy = mesh.absolute ? 0 : p.py,
                dz = mesh.absolute ? 0 : p.pz;
      data.U16(S16(v.x - dx));
      data.U16(S16(v.y - dy));
      data.U16(S16(v.z - dz));
      data.U16(S16(static_cast<int>(k)));
    }
  }
  // vertex normals: straight up, packed as three 16-bit values and a pad
  for (size_t i = 0; i < vertex_count; ++i) {
    data.U16(0);
    data.U16(0);
    data.U16(S16(16384));
    data.U16(0);
  }
  // triangles
  for (const KIT_PART& p : mesh.parts) {
    for (const KIT_TRIANGLE& t : p.triangles) {
      const size_t at = data.data.size();
      data.Zeros(80);
      data.Put16(at + 0, static_cast<uint32_t>(t.hidden & 0x0E));
      data.Put16(at + 2, 0x0100);  // material
      for (int i = 0; i < 3; ++i) data.Put16(at + 28 + 2 * i, S16(t.v[i]));
    }
  }
  // triangle planes: the normal of each triangle's plane, 16-bit fixed point
  for (const KIT_PART& p : mesh.parts) {
    for (const KIT_TRIANGLE& t : p.triangles) {
      const KIT_VERTEX& a = p.vertices[t.v[0]];
      const KIT_VERTEX& b = p.vertices[t.v[1]];
      const KIT_VERTEX& c = p.vertices[t.v[2]];
      const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
      double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (len > 0) nx /= len, ny /= len, nz /= len;
      data.U32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(nx * 16384))));
      data.U32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(ny * 16384))));
      data.U32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(nz * 16384))));
    }
  }
  // parts
  for (const KIT_PART& p : mesh.parts) {
    const size_t at = data.data.size();
    data.Zeros(120);
    data.Put32(at + 4, static_cast<uint32_t>(p.vertices.size()));
    data.Put32(at + 12, static_cast<uint32_t>(p.triangles.size()));
    data.Put32(at + 44, static_cast<uint32_t>(p.parent));
    data.Put32(at + 60, static_cast<uint32_t>(p.px * 256));
    data.Put32(at + 64, static_cast<uint32_t>(p.py * 256));
    data.Put32(at + 68, static_cast<uint32_t>(p.pz * 256));
  }
  // part bounds: the largest extent of each part from its position
  for (const KIT_PART& p : mesh.parts) {
    int ex = 0, ey = 0, ez = 0;
    for (const KIT_VERTEX& v : p.vertices) {
      ex = std::max(ex, std::abs(v.x - p.px));
      ey = std::max(ey, std::abs(v.y - p.py));
      ez = std::max(ez, std::abs(v.z - p.pz));
    }
    data.U32(static_cast<uint32_t>(ex));
    data.U32(static_cast<uint32_t>(ey));
    data.U32(static_cast<uint32_t>(ez));
  }

  KIT_BYTES head;
  head.Zeros(MESH_HEADER_SIZE);
  head.Put32(0, 0x4D455348u);  // "HSEM"
  head.Put32(16, mesh.absolute ? 1u : 0u);
  head.Put32(20, static_cast<uint32_t>(data.data.size()));
  head.Put32(128, static_cast<uint32_t>(vertex_count));
  head.Put32(136, static_cast<uint32_t>(vertex_count));
  head.Put32(144, static_cast<uint32_t>(triangle_count));
  head.Put32(152, static_cast<uint32_t>(triangle_count));
  head.Put32(160, static_cast<uint32_t>(mesh.parts.size()));
  head.Put32(168, static_cast<uint32_t>(mesh.parts.size()));
  head.Put32(176, 0);
  head.Put32(184, 0);
  head.Put32(192, 0);
  head.Bytes(data.data);
  return head.data;
}

}  // namespace

std::vector<uint8_t> kit_Build3di(const KIT_MODEL& model) {
  // size value: the radius of the outline in world units, shifted left by 8
  double radius = 0;
  int min_z = 0, max_z = 0;
  for (const KIT_MESH& m : model.meshes)
    for (const KIT_PART& p : m.parts)
      for (const KIT_VERTEX& v : p.vertices) {
        radius = std::max(radius, std::sqrt(double(v.x) * v.x + double(v.y) * v.y));
        min_z = std::min(min_z, v.z);
        max_z = std::max(max_z, v.z);
      }
  const int meshes = static_cast<int>(std::min<size_t>(model.meshes.size(), KIT_3DI_MAX_MESHES));

  KIT_BYTES out;
  out.U8('3');
  out.U8('D');
  out.U8('I');
  out.U8(KIT_3DI_VERSION);
  out.Fixed(model.name, 16);
  out.U32(static_cast<uint32_t>(meshes));
  out.U32(static_cast<uint32_t>(min_z));  // kept, not used: height range
  out.U32(static_cast<uint32_t>(max_z));
  out.Zeros(HEADER_SIZE - out.data.size());
  out.Put32(100, static_cast<uint32_t>(std::lround(std::ceil(radius))) << 8);
  out.Put32(120, RECORD_COUNT);

  // 20-byte records: level-of-detail switch distances in metres
  for (int i = 0; i < RECORD_COUNT; ++i) {
    out.U32(static_cast<uint32_t>(i));
    out.U32(static_cast<uint32_t>(50 * (i + 1)));
    out.Zeros(12);
  }
  // texture entries: a name and a size
  out.U32(TEXTURE_COUNT);
  for (int i = 0; i < TEXTURE_COUNT; ++i) {
    const size_t at = out.data.size();
    out.Fixed(model.name + ".pcx", 64);
    out.U32(64);
    out.U32(64);
    out.Zeros(at + 80 - out.data.size());
  }
  for (int i = 0; i < meshes; ++i) out.Bytes(BuildMesh(model.meshes[i]));
  return out.data;
}
