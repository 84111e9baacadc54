// The Qt 6 widgets backend of platform.h.
//
// Every window is a PLAT_WINDOW_s record that owns its widgets. A plain window (the main window,
// a pane, the character strip) draws into a surface image of its client size: the plat_Draw*
// functions write there at any time, inside or outside a paint, and the widget shows the surface
// when Qt paints it. A paint requested with plat_InvalidateWindow calls the window's procedure
// with PLAT_MSG_PAINT from the widget's paint event first. Exclusive-or lines are written pixel
// by pixel, so drawing the same line twice restores the picture exactly.
//
// Pointer moves are coalesced: the widget keeps the newest position and delivers it once the
// events already queued have been handled, so a slow handler never lags behind the pointer.
// Presses and releases deliver a waiting move first, so the order of events is kept.
//
// Controls are placed in pixels of the client area; dialog templates in dialog units of the
// fixed-pitch font. Texts cross as Latin-1.
//
// The backend is split along the banners of platform.h: this file holds the state and start-up,
// qt_windows.cpp windows and input, qt_controls.cpp controls, qt_dialogs.cpp dialogs, message
// boxes, file dialogs and the clipboard, qt_menus.cpp menus, qt_draw.cpp drawing;
// qt_internal.cpp (linked by the tests only) the hooks of qt_internal.h for the end-to-end tests
// with their scripted answers. qt_private.h is shared.
#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QSessionManager>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/qt/qt_internal.h"
#include "platform/qt/qt_private.h"
#include "platform/qt/qt_resources.h"
#include "platform/resfile.h"

// ---- the scripted answers: none in the editor ----
// The end-to-end tests' hooks (qt_internal.cpp) define these again; their definitions win at link.

[[gnu::weak]] bool qtb_TakeBoxAnswer(const char*, int*) { return false; }
[[gnu::weak]] bool qtb_TakeFileAnswer(std::string*) { return false; }
[[gnu::weak]] bool qtb_TakeDialogShot(std::string*) { return false; }
[[gnu::weak]] bool qtb_TakeDialogScript(void (**)(PLAT_WINDOW, void*), void**) { return false; }
[[gnu::weak]] bool qtb_TakePopupAnswer(const std::string&, int*) { return false; }

bool qt_GrabWindow(PLAT_WINDOW window, const char* png_path) {
  if (!qtb_Alive(window) || !window->outer) return false;
  QPixmap pm = window->outer->grab();
  return pm.save(QString::fromLocal8Bit(png_path), "PNG");
}

QT_STATE& qtb_State() {
  static QT_STATE s;
  return s;
}

bool qtb_Alive(PLAT_WINDOW w) { return w && w->alive; }

intptr_t qtb_Send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!qtb_Alive(w) || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

QString qtb_Latin1(const char* s) { return QString::fromLatin1(s ? s : ""); }

namespace {

constexpr const char* kShownBytes = "md_shown_bytes";

// What Qt says while it starts, shown once it has started.
QStringList g_start_messages;

// The display the window system would be reached through, for the line that names it.
std::string display_name() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string platform = qpa && *qpa ? qpa : "";
  if (platform.empty() || platform.rfind("xcb", 0) == 0) {
    if (display && *display) return "the X display '" + std::string(display) + "' (DISPLAY)";
    if (wayland && *wayland)
      return "the Wayland display '" + std::string(wayland) + "' (WAYLAND_DISPLAY)";
  }
  if (platform.rfind("wayland", 0) == 0)
    return "the Wayland display '" + std::string(wayland && *wayland ? wayland : "wayland-0") +
           "' (WAYLAND_DISPLAY)";
  return "the window system '" + platform + "' (QT_QPA_PLATFORM)";
}

void on_start_message(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    g_start_messages.push_back(text);
    return;
  }
  std::fprintf(stderr, "missioned: cannot reach %s\n", display_name().c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

// Text with non-ASCII bytes that all decode as UTF-8 is UTF-8 (a file name); a Latin-1 text
// rarely decodes, since its accented letters stand alone, which UTF-8 forbids.
QString qtb_Shown(const char* s, QObject* object) {
  const QByteArrayView text(s ? s : "");
  bool utf8 = false;
  QString shown;
  if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
    QStringDecoder decode(QStringDecoder::Utf8);
    shown = decode(text);
    utf8 = !decode.hasError();
  }
  if (!utf8) shown = QString::fromLatin1(text);
  if (object) object->setProperty(kShownBytes, utf8 ? QVariant(text.toByteArray()) : QVariant());
  return shown;
}

QByteArray qtb_ShownBytes(const QObject* object, const QString& shown) {
  if (object) {
    QByteArray kept = object->property(kShownBytes).toByteArray();
    if (!kept.isEmpty() && QString::fromUtf8(kept) == shown) return kept;
  }
  return shown.toLatin1();
}

PLAT_WINDOW qtb_NewWindow() {
  qtb_State().windows.push_back(std::make_unique<PLAT_WINDOW_s>());
  return qtb_State().windows.back().get();
}

QWidget* qtb_OwnerWidget(PLAT_WINDOW owner) {
  if (qtb_Alive(owner)) return owner->outer;
  if (qtb_Alive(qtb_State().main_window)) return qtb_State().main_window->outer;
  return nullptr;
}

// ---- start-up and main loop ----

bool plat_Init(int argc, char** argv, std::string* error) {
  if (qtb_State().app) return true;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!qpa || !*qpa) && (!display || !*display) && (!wayland || !*wayland)) {
    if (error)
      *error =
          "no display: run under a desktop session, under xvfb-run, or set "
          "QT_QPA_PLATFORM=offscreen";
    return false;
  }
  qtb_State().argc = argc;
  qtb_State().argv.assign(argv, argv + argc);
  qtb_State().argv.push_back(nullptr);
  {
    // A display that cannot be reached ends Qt's start with a fatal message and an abort: the
    // program ends with one line naming the display instead, and Qt's own lines are held back.
    QtMessageHandler previous = qInstallMessageHandler(on_start_message);
    g_start_messages.clear();
    qtb_State().app = std::make_unique<QApplication>(qtb_State().argc, qtb_State().argv.data());
    qInstallMessageHandler(previous);
    for (const QString& m : g_start_messages) std::fprintf(stderr, "%s\n", qPrintable(m));
    g_start_messages.clear();
  }
  QApplication::setApplicationName(QStringLiteral("missioned"));
  for (const QT_EMBEDDED_RESOURCE* r = qt_embedded_resources; r->kind; ++r) {
    if (!std::strcmp(r->kind, "xpm")) {
      QPixmap pm;
      if (pm.loadFromData(reinterpret_cast<const uchar*>(r->text), std::strlen(r->text), "XPM"))
        qtb_State().icon = QIcon(pm);
    } else {
      res_Add(r->kind, r->name, r->text);
    }
  }
  if (!qtb_State().icon.isNull()) QApplication::setWindowIcon(qtb_State().icon);
  // Logging off or shutting down asks the main window as its close box does; when it stays
  // open the session's end is cancelled.
  QObject::connect(qtb_State().app.get(), &QGuiApplication::commitDataRequest,
                   qtb_State().app.get(), [](QSessionManager& manager) {
                     PLAT_WINDOW main = qtb_State().main_window;
                     if (!qtb_Alive(main)) return;
                     if (!qtb_Send(main, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(main);
                     if (qtb_Alive(main)) manager.cancel();
                   });
  // The layout unit: the system's fixed-pitch font a third larger than the text of the controls,
  // so the captions the layout gives a few characters fit their buttons.
  qtb_State().fixed_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  {
    QFont ui = QApplication::font();
    double pt = ui.pointSizeF() > 0 ? ui.pointSizeF() : 9.0;
    qtb_State().fixed_font.setPointSizeF(pt * 4.0 / 3.0);
  }
  QFontMetrics fm(qtb_State().fixed_font);
  qtb_State().char_width = std::max(1, fm.averageCharWidth());
  qtb_State().char_height = std::max(1, fm.height() + std::max(0, fm.leading()));
  return true;
}

int plat_RunMainLoop() {
  if (!qtb_State().app) return 1;
  if (qtb_State().quit) {
    qtb_WriteSettings();
    return qtb_State().quit_code;
  }
  qtb_State().running = true;
  // MD_SCREENSHOT=file.png saves a picture of the main window once it has been shown for
  // MD_SCREENSHOT_DELAY ms (default 500); MD_SCREENSHOT_QUIT=1 then ends the program.
  if (const char* shot = std::getenv("MD_SCREENSHOT")) {
    const char* delay = std::getenv("MD_SCREENSHOT_DELAY");
    std::string path = shot;
    bool quit = std::getenv("MD_SCREENSHOT_QUIT") != nullptr;
    QTimer::singleShot(delay ? std::atoi(delay) : 500, qtb_State().app.get(), [path, quit] {
      if (!qt_GrabWindow(qtb_State().main_window, path.c_str()))
        std::fprintf(stderr, "missioned: could not write %s\n", path.c_str());
      if (quit) QCoreApplication::exit(0);
    });
  }
  int code = QApplication::exec();
  qtb_State().running = false;
  // Windows still open go now, while the platform plugin is still there.
  for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qtb_WriteSettings();  // what the last commands and the closing windows changed
  return qtb_State().quit ? qtb_State().quit_code : code;
}

void plat_PostQuit(int code) {
  qtb_State().quit = true;
  qtb_State().quit_code = code;
  if (qtb_State().app) QCoreApplication::exit(code);
}

PLAT_WINDOW plat_MainWindow() { return qtb_State().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { qtb_State().main_window = window; }
