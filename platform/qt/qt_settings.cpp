// The Qt backend: settings kept between runs, in QSettings' native format for the user, which on
// Linux is the file missioned/missioned.conf in the XDG configuration folder. Values read back as
// the bytes they were set to; text is kept as text, so the file reads as paths.
//
// Changes are kept in memory and written to the file together, once, when the event loop turns
// again after the command that made them (and at the end of the main loop): a File Open, which
// changes the open dialog's folder and the recent files, writes once after it is done instead of
// once per key with a lock file and a flush to the disk on its way. A value set to what it is
// already changes nothing and writes nothing. So a crash loses at most the changes of the
// command it happens in, and those are conveniences (folders, places, recent files), never
// the designer's work. Without an event loop (a tool, a test without the application) each
// change is written at once.
//
// QSettings opens that file to read it and locks missioned.conf.lock beside it to write it: a
// pipe in the file's place holds its open for good, and a lock file that is a folder holds its
// lock for good, so the editor would never start. The file and the lock are looked at first;
// when they cannot serve, the run starts with the default settings, keeps changes in memory
// only and says so once on standard error.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/qt_internal.h"
#include "platform/qt/qt_private.h"

namespace {

// QSettings writes its changes by itself at the next turn of the event loop; this one leaves
// that out, so that every write is one of WriteNow's.
class BatchedSettings : public QSettings {
 public:
  using QSettings::QSettings;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest) return true;
    return QSettings::event(e);
  }
};

struct SETTINGS_STORE {
  std::unique_ptr<BatchedSettings> file;      // none when the user's file cannot serve
  std::map<std::string, std::string> memory;  // the settings of this run when it cannot
  bool pending = false;                       // changes not written yet
  int writes = 0;                             // writes of the file so far
};

// Why the settings file at conf (and its lock file) cannot serve, or "" when they can.
std::string Unusable(const std::string& conf) {
  struct stat st;
  if (::stat(conf.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (::access(conf.c_str(), R_OK) != 0) return std::strerror(errno);
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  const std::string lock = conf + ".lock";
  if (::lstat(lock.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return "its lock file " + lock + " is not a regular file";
  return "";
}

SETTINGS_STORE& Store() {
  static SETTINGS_STORE store = [] {
    SETTINGS_STORE s;
    const std::string conf =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
        "/missioned/missioned.conf";
    const std::string why = Unusable(conf);
    if (why.empty()) {
      s.file =
          std::make_unique<BatchedSettings>(QString::fromStdString(conf), QSettings::IniFormat);
    } else {
      std::fprintf(stderr,
                   "missioned: the settings in %s could not be read (%s); starting with the "
                   "default settings, kept only until the program ends\n",
                   conf.c_str(), why.c_str());
    }
    return s;
  }();
  return store;
}

void WriteNow() {
  SETTINGS_STORE& s = Store();
  if (!s.pending || !s.file) return;
  s.pending = false;
  s.file->sync();
  ++s.writes;
}

// Asks for the write at the next turn of the event loop, or writes at once without one.
void WriteSoon() {
  SETTINGS_STORE& s = Store();
  if (s.pending) return;
  s.pending = true;
  if (QCoreApplication* app = QCoreApplication::instance())
    QTimer::singleShot(0, app, WriteNow);
  else
    WriteNow();
}

}  // namespace

void qtb_WriteSettings() { WriteNow(); }

int qt_SettingsWriteCount() { return Store().writes; }

bool plat_SettingGet(const char* key, std::string* value) {
  QString k = QString::fromLatin1(key ? key : "");
  if (k.isEmpty()) return false;
  SETTINGS_STORE& s = Store();
  if (!s.file) {
    auto at = s.memory.find(key);
    if (at == s.memory.end()) return false;
    if (value) *value = at->second;
    return true;
  }
  if (!s.file->contains(k)) return false;
  QByteArray v = s.file->value(k).toByteArray();
  if (value) value->assign(v.constData(), v.size());
  return true;
}

void plat_SettingSet(const char* key, const char* value) {
  QString k = QString::fromLatin1(key ? key : "");
  if (k.isEmpty()) return;
  SETTINGS_STORE& s = Store();
  if (!s.file) {
    if (value)
      s.memory[key] = value;
    else
      s.memory.erase(key);
    return;
  }
  const bool present = s.file->contains(k);
  if (value) {
    const QByteArray v(value);
    if (present && s.file->value(k).toByteArray() == v) return;
    // Text as text, so the file reads as paths ("/home/u/a.mis", not "@ByteArray(...)"); only
    // bytes that are not UTF-8 (a file name in another encoding) are kept as bytes.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(QByteArrayView(v));
    if (decode.hasError())
      s.file->setValue(k, v);
    else
      s.file->setValue(k, text);
  } else {
    if (!present) return;
    s.file->remove(k);
  }
  WriteSoon();
}
