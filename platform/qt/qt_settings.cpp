// The Qt backend: settings kept between runs, in QSettings' native format for the user, which on
// Linux is the file missioned/missioned.conf in the XDG configuration folder. Values read back as
// the bytes they were set to.
#include <QSettings>
#include <QStringDecoder>

#include "platform/qt/qt_private.h"

namespace {

QSettings& settings() {
  static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("missioned"),
                     QStringLiteral("missioned"));
  return s;
}

}  // namespace

bool plat_SettingGet(const char* key, std::string* value) {
  QString k = QString::fromLatin1(key ? key : "");
  if (k.isEmpty() || !settings().contains(k)) return false;
  QByteArray v = settings().value(k).toByteArray();
  if (value) value->assign(v.constData(), v.size());
  return true;
}

void plat_SettingSet(const char* key, const char* value) {
  QString k = QString::fromLatin1(key ? key : "");
  if (k.isEmpty()) return;
  if (!value) {
    settings().remove(k);
  } else {
    // Text as text, so the file reads as paths ("/home/u/a.mis", not "@ByteArray(...)"); only
    // bytes that are not UTF-8 (a file name in another encoding) are kept as bytes.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(QByteArrayView(value));
    if (decode.hasError())
      settings().setValue(k, QByteArray(value));
    else
      settings().setValue(k, text);
  }
  settings().sync();
}
