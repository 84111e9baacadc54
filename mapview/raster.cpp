// raster.cpp -- the map image, and the line primitive every line of the map goes through.
//
// Clipping: the first end, then the second end against the already clipped first end, first in
// x, then in y; interpolation in 64 bits, product first, division truncating toward zero. Then
// the segment is stepped from its smaller end along its longer side in 16.16, starting at the
// centre of the first pixel. A band only limits which of those pixels are written: the stepped
// coordinate of the k-th pixel is the start plus k steps however far the walk begins, so a band's
// pixels are those of the whole line.
#include "mapview/raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/parallel.h"

namespace {
constexpr int kMinBandRows = 16;
// Bands per thread: where the items crowd into a few rows, several threads still share them.
constexpr int kBandsPerThread = 4;
}  // namespace

bool map_InitImage(MAP_IMAGE& image, int width, int height) {
  if (width < 1 || height < 1 || width > MAP_IMAGE_MAX_SIDE || height > MAP_IMAGE_MAX_SIDE) {
    image = MAP_IMAGE{};
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

bool map_InitImageForClient(MAP_IMAGE& image, int client_w, int client_h) {
  if (client_w < 0) client_w = 0;
  int w = MAP_IMAGE_WIDTH_STEP * (client_w / MAP_IMAGE_WIDTH_STEP + 1);
  return map_InitImage(image, w, client_h);
}

int map_BandCount(const MAP_IMAGE& image) {
  const int threads = parallel_Threads();
  return std::clamp(image.height / kMinBandRows, 1, threads == 1 ? 1 : threads * kBandsPerThread);
}

MAP_BAND map_BandOf(MAP_IMAGE& image, int k, int count) {
  const int64_t h = image.height;
  return MAP_BAND{&image, static_cast<int>(h * k / count), static_cast<int>(h * (k + 1) / count)};
}

void map_DrawBandLine(const MAP_BAND& band, int x0, int y0, int x1, int y1, uint32_t color) {
  // Coinciding ends draw nothing, inside the image or beyond one of its edges.
  if (x0 == x1 && y0 == y1) return;
  MAP_IMAGE& img = *band.image;
  const int xmax = img.width - 1, ymax = img.height - 1;
  if (xmax < 0 || ymax < 0) return;
  const auto inside = [](int v, int max) {
    return static_cast<unsigned>(v) <= static_cast<unsigned>(max);
  };
  if (!(inside(x0, xmax) && inside(x1, xmax) && inside(y0, ymax) && inside(y1, ymax))) {
    if ((x0 < 0 && x1 < 0) || (x0 > xmax && x1 > xmax) || (y0 < 0 && y1 < 0) ||
        (y0 > ymax && y1 > ymax))
      return;
    auto lerp = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1, int64_t b) {
      return static_cast<int>(a0 + (a1 - a0) * (b - b0) / (b1 - b0));
    };
    if (x0 < 0)
      y0 = lerp(y0, y1, x0, x1, 0), x0 = 0;
    else if (x0 > xmax)
      y0 = lerp(y0, y1, x0, x1, xmax), x0 = xmax;
    if (x1 < 0)
      y1 = lerp(y1, y0, x1, x0, 0), x1 = 0;
    else if (x1 > xmax)
      y1 = lerp(y1, y0, x1, x0, xmax), x1 = xmax;
    if ((y0 < 0 && y1 < 0) || (y0 > ymax && y1 > ymax)) return;
    if (y0 < 0)
      x0 = lerp(x0, x1, y0, y1, 0), y0 = 0;
    else if (y0 > ymax)
      x0 = lerp(x0, x1, y0, y1, ymax), y0 = ymax;
    if (y1 < 0)
      x1 = lerp(x1, x0, y1, y0, 0), y1 = 0;
    else if (y1 > ymax)
      x1 = lerp(x1, x0, y1, y0, ymax), y1 = ymax;
    if (x0 == x1 && y0 == y1) return;
  }
  const int lo = band.first_row, hi = band.end_row - 1;  // the band's rows, inclusive
  if (std::max(y0, y1) < lo || std::min(y0, y1) > hi) return;

  // Both ends now lie in the image, so |dx| and |dy| are below 16,384 and d * 65,536 fits in
  // 32 bits. The stepped coordinate starts at the centre of its pixel and never leaves the
  // span between the two ends (the step is truncated toward zero).
  uint32_t* px = img.pixels.data();
  const int w = img.width;
  const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
  if (adx <= 1 && ady <= 1) {
    // Neighbouring ends: the stepping below draws exactly these two pixels.
    if (map_BandHasRow(band, y0)) px[static_cast<size_t>(y0) * w + x0] = color;
    if (map_BandHasRow(band, y1)) px[static_cast<size_t>(y1) * w + x1] = color;
    return;
  }
  if (ady < adx) {
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    const int32_t inc = (y1 - y0) * 65536 / (x1 - x0);
    int32_t yf = (y0 << 16) | 0x8000;
    if (std::min(y0, y1) >= lo && std::max(y0, y1) <= hi) {
      for (int x = x0; x <= x1; ++x, yf += inc) px[(yf >> 16) * w + x] = color;
    } else {
      for (int x = x0; x <= x1; ++x, yf += inc) {
        const int y = yf >> 16;
        if (y >= lo && y <= hi) px[y * w + x] = color;
      }
    }
  } else {
    if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
    const int32_t inc = (x1 - x0) * 65536 / (y1 - y0);
    const int first = std::max(y0, lo), last = std::min(y1, hi);
    int32_t xf = ((x0 << 16) | 0x8000) + inc * (first - y0);
    uint32_t* row = px + static_cast<size_t>(first) * w;
    for (int y = first; y <= last; ++y, xf += inc, row += w) row[xf >> 16] = color;
  }
}

void map_DrawScreenLine(MAP_IMAGE& image, int x0, int y0, int x1, int y1, uint32_t color) {
  map_DrawBandLine(map_WholeImage(image), x0, y0, x1, y1, color);
}
