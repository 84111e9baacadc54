// The headless backend: drawing, recorded per window for the tests to read back.
#include "platform/headless/headless_private.h"

// ---- drawing ----

namespace {

constexpr size_t kMaxDrawOps = 200000;  // the oldest half is dropped beyond this

void Record(PLAT_WINDOW w, HEADLESS_DRAW d) {
  if (!hlb_Alive(w)) return;
  if (w->draws.size() >= kMaxDrawOps)
    w->draws.erase(w->draws.begin(), w->draws.begin() + kMaxDrawOps / 2);
  w->draws.push_back(std::move(d));
}

// Records an image drawn at (x, y) in a w x h box from a width x height source.
void RecordImage(PLAT_WINDOW window, HEADLESS_DRAW::KIND kind, const uint32_t* pixels, int width,
                 int height, int x, int y, int w, int h) {
  HEADLESS_DRAW d;
  d.kind = kind;
  d.x0 = x;
  d.y0 = y;
  d.x1 = w;
  d.y1 = h;
  d.src_w = width;
  d.src_h = height;
  d.first_pixel = (pixels && width > 0 && height > 0) ? pixels[0] : 0;
  Record(window, d);
}
}  // namespace

void plat_DrawImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int, int x,
                    int y) {
  RecordImage(window, HEADLESS_DRAW::IMAGE, pixels, width, height, x, y, width, height);
}

void plat_StretchImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int,
                       int x, int y, int w, int h) {
  RecordImage(window, HEADLESS_DRAW::STRETCH, pixels, width, height, x, y, w, h);
}

void plat_PresentImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int) {
  RecordImage(window, HEADLESS_DRAW::PRESENT, pixels, width, height, 0, 0, width, height);
}

void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::LINE;
  d.x0 = x0;
  d.y0 = y0;
  d.x1 = x1;
  d.y1 = y1;
  d.color = color;
  d.pen = pen;
  Record(window, d);
}

void plat_FillRect(PLAT_WINDOW window, int x, int y, int w, int h, uint32_t color) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::FILL;
  d.x0 = x;
  d.y0 = y;
  d.x1 = w;
  d.y1 = h;
  d.color = color;
  Record(window, d);
}

void plat_DrawText(PLAT_WINDOW window, int x, int y, const char* text, int align) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::TEXT;
  d.x0 = x;
  d.y0 = y;
  d.text = text ? text : "";
  d.align = align;
  Record(window, d);
}
