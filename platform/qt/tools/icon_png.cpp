// icon_png: makes the PNG icons of the desktop install from the program's XPM icon resource.
// usage: icon_png ICON.xpm SIZE OUT.png -- exit 0 done, 1 failed, 2 wrong usage.
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png ICON.xpm SIZE OUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[2]);
  QImage icon(QString::fromLocal8Bit(argv[1]), "XPM");
  if (icon.isNull() || size < 1 || size > 1024) {
    std::fprintf(stderr, "icon_png: cannot read '%s' or bad size '%s'\n", argv[1], argv[2]);
    return 1;
  }
  // an enlargement keeps the pixels square and sharp; a reduction is smoothed
  Qt::TransformationMode mode = size >= icon.width() ? Qt::FastTransformation
                                                     : Qt::SmoothTransformation;
  QImage out = icon.convertToFormat(QImage::Format_ARGB32).scaled(size, size,
                                                                  Qt::IgnoreAspectRatio, mode);
  if (!out.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write '%s'\n", argv[3]);
    return 1;
  }
  return 0;
}
