// The Qt backend: settings kept between runs, in QSettings' native format for the user, which on
// Linux is the file missioned/missioned.conf in the XDG configuration folder.
#include <QSettings>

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
  if (value)
    settings().setValue(k, QByteArray(value));
  else
    settings().remove(k);
  settings().sync();
}
