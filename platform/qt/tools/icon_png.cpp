// icon_png: makes the PNG icons of the desktop install from the program's scalable SVG icon.
// usage: icon_png ICON.svg SIZE OUT.png -- exit 0 done, 1 failed, 2 wrong usage.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png ICON.svg SIZE OUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[2]);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid() || size < 1 || size > 1024) {
    std::fprintf(stderr, "icon_png: cannot read '%s' or bad size '%s'\n", argv[1], argv[2]);
    return 1;
  }
  // the drawing is rendered at the size asked for, so every size is sharp
  QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  painter.end();
  if (!out.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write '%s'\n", argv[3]);
    return 1;
  }
  return 0;
}
