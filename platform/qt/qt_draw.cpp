// The Qt backend: drawing into the surface image of plain windows.
#include "platform/qt/qt_private.h"

// Each drawing call here takes the same path: it fetches the window's surface image, paints into
// it, then reports the rectangle through touched(). qtb_SurfaceOf runs Ensure() before it hands
// out the image, so callers must come through here rather than read the field. A dead window or
// one without a surface yields one shared null image, and callers test isNull() before they open a
// painter on it.
QImage& qtb_SurfaceOf(PLAT_WINDOW w) {
  static QImage none;
  if (!qtb_Alive(w) || !w->surface) return none;
  w->surface->Ensure();
  return w->surface->image;
}

namespace {

// The liveness test is repeated because plat_DrawImage gets here even when there was no image to
// draw on. The rectangle is passed on as asked for, not clipped to the image.
void touched(PLAT_WINDOW w, const QRect& r) {
  if (qtb_Alive(w) && w->surface) w->surface->Touched(r);
}

// Copies the part that falls inside dst. The pitch counts pixels, not bytes. With x = -3, width =
// 10 and a wide dst, x0 is 0 and x1 is 7, and each row is read from source column 3.
void copy_image(QImage& dst, const uint32_t* pixels, int width, int height, int pitch, int x,
                int y) {
  if (dst.isNull() || !pixels || width <= 0 || height <= 0) return;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(dst.width(), x + width), y1 = std::min(dst.height(), y + height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int r = y0; r < y1; ++r) {
    const uint32_t* src = pixels + (size_t)(r - y) * pitch + (x0 - x);
    auto* out = reinterpret_cast<uint32_t*>(dst.scanLine(r)) + x0;
    // The source's top byte is dropped and the pixel is made opaque.
    for (int c = 0, n = x1 - x0; c < n; ++c) out[c] = src[c] | 0xFF000000u;
  }
}

// Pixels outside the image are skipped, so lines may run off any edge. XOR leaves the top byte
// alone, and a second plot in the same colour restores the pixel: 0xFF123456 with 0xFFFFFF becomes
// 0xFFEDCBA9, then 0xFF123456 again.
void plot(QImage& img, int x, int y, uint32_t color, int pen) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y)) + x;
  if (pen == PLAT_PEN_XOR)
    *p ^= (color & 0xFFFFFFu);
  else
    *p = (color & 0xFFFFFFu) | 0xFF000000u;
}

}  // namespace

// ---- 2D drawing ----

void plat_DrawImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                    int x, int y) {
  QImage& img = qtb_SurfaceOf(window);
  copy_image(img, pixels, width, height, pitch, x, y);
  touched(window, QRect(x, y, width, height));
}

void plat_StretchImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                       int x, int y, int w, int h) {
  QImage& img = qtb_SurfaceOf(window);
  if (img.isNull() || !pixels || width <= 0 || height <= 0) return;
  // Wraps the caller's pixels without copying them, so they must stay valid until drawImage is
  // done. QImage wants the row length in bytes, hence the pitch times 4.
  QImage src(reinterpret_cast<const uchar*>(pixels), width, height, pitch * 4,
             QImage::Format_RGB32);
  QPainter p(&img);
  p.drawImage(QRect(x, y, w, h), src);
  touched(window, QRect(x, y, w, h));
}

void plat_PresentImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height,
                       int pitch) {
  plat_DrawImage(window, pixels, width, height, pitch, 0, 0);
}

void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen) {
  QImage& img = qtb_SurfaceOf(window);
  if (img.isNull()) return;
  // Bresenham's algorithm for all directions, with dy kept negative so that one error term serves
  // both axes. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the pixels are (0,0), (1,0),
  // (2,1), (3,1).
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // Long lines far outside the surface are cut to it first would be faster; the editor's lines
  // are short (the rubber band and the strip grid).
  for (int guard = 0; guard < 1 << 16; ++guard) {
    plot(img, x, y, color, pen);
    // Tested after the plot, so the end point is drawn and a line of zero length gives one pixel.
    // The guard stops the loop after 65536 plots.
    if (x == x1 && y == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // A QRect made from two points includes both corners, so no 1 is added; min and max put them in
  // order whichever way the line ran.
  touched(window, QRect(QPoint(std::min(x0, x1), std::min(y0, y1)),
                        QPoint(std::max(x0, x1), std::max(y0, y1))));
}

void plat_FillRect(PLAT_WINDOW window, int x, int y, int w, int h, uint32_t color) {
  QImage& img = qtb_SurfaceOf(window);
  if (img.isNull()) return;
  QPainter p(&img);
  p.fillRect(QRect(x, y, w, h), QColor::fromRgb(color & 0xFFFFFF));
  touched(window, QRect(x, y, w, h));
}

void plat_DrawText(PLAT_WINDOW window, int x, int y, const char* text, int align) {
  QImage& img = qtb_SurfaceOf(window);
  if (img.isNull() || !window->surface) return;
  QPainter p(&img);
  // A copy, so enlarging it below leaves the surface's own font unchanged. A font sized in pixels
  // reports a point size of -1 and is not scaled.
  QFont f = window->surface->font();
  // a window in device pixels draws its text at the size the others show it
  if (const double k = window->surface->Scale(); k != 1.0 && f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * k);
  p.setFont(f);
  p.setPen(Qt::black);
  QFontMetrics fm(f, &img);
  QString t = qtb_Latin1(text);
  int w = fm.horizontalAdvance(t);
  // For right alignment x is the right edge: x = 100 and a width of 30 start the text at 70.
  int left = align == PLAT_TEXT_RIGHT ? x - w : x;
  // y is the top of the text, but Qt draws from the baseline, so the ascent is added.
  p.drawText(left, y + fm.ascent(), t);
  touched(window, QRect(left, y, w + 1, fm.height()));
}
