// The Qt backend: message boxes, modal dialogs and modeless windows from templates, file dialogs,
// the clipboard.
#include <QClipboard>
#include <QCompleter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWindow>

#include "platform/qt/qt_private.h"
#include "platform/resfile.h"

namespace {

// Dialog units are a quarter of the character width across and an eighth of its height down.
// Multiplying first keeps the fraction until the end: at a width of 10, 50 units are 125 pixels,
// and 3 units are 7, rounded down.
int du_x(int v) { return v * qtb_State().char_width / 4; }
int du_y(int v) { return v * qtb_State().char_height / 8; }

PLAT_WINDOW build_dialog(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                         void* user) {
  const RES_DIALOG* d = res_FindDialog(template_name ? template_name : "");
  if (!d) return nullptr;
  PLAT_WINDOW w = qtb_NewWindow();
  w->class_name = d->name;
  w->proc = proc;
  w->user = user;
  // The owner places it, as qtb_OwnerWidget chooses it.
  w->owner = qtb_Alive(owner)                     ? owner
             : qtb_Alive(qtb_State().main_window) ? qtb_State().main_window
                                                  : nullptr;
  w->dialog = new PlatDialog(w, qtb_OwnerWidget(owner));
  w->outer = w->dialog;
  w->client = w->dialog;
  w->dialog->setWindowTitle(qtb_Latin1(d->caption.c_str()));
  const QSize size(du_x(d->w), du_y(d->h));
  w->dialog->setFixedSize(size);
  // A template larger than the screen (a scaled screen, a large font) scrolls inside a dialog
  // that fits, so every control can still be reached; the layout keeps its proportions.
  QScreen* screen = w->dialog->screen();
  const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : size;
  if (size.width() > room.width() || size.height() > room.height()) {
    auto* scroll = new QScrollArea(w->dialog);
    auto* content = new QWidget;
    content->setFixedSize(size);
    scroll->setWidget(content);
    scroll->setFrameShape(QFrame::NoFrame);
    const QSize shown = size.boundedTo(room);
    w->dialog->setFixedSize(shown);
    scroll->setGeometry(QRect(QPoint(0, 0), shown));
    w->client = content;
  }
  for (const RES_CONTROL& rc : d->controls)
    qtb_MakeControl(w, rc.kind, rc.id, rc.text.c_str(), du_x(rc.x), du_y(rc.y), du_x(rc.w),
                    du_y(rc.h), rc.flags, true);
  return w;
}

}  // namespace

// ---- message boxes ----

int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags) {
  if (!qtb_State().app) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return PLAT_IDOK;
  }
  QMessageBox box(qtb_OwnerWidget(owner));
  box.setWindowTitle(qtb_Shown(caption ? caption : plat_Text("PLAT_CAPTION", "Mission Editor")));
  box.setText(qtb_Shown(text));
  switch (flags & PLAT_MB_ICONS) {
    case PLAT_MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case PLAT_MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case PLAT_MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case PLAT_MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (flags & PLAT_MB_BUTTONS) {
    case PLAT_MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case PLAT_MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  int answer = 0;
  if (qtb_TakeBoxAnswer(text, &answer)) {
    QTimer::singleShot(50, &box, [&box, answer] {
      box.done(answer == PLAT_IDYES      ? QMessageBox::Yes
               : answer == PLAT_IDNO     ? QMessageBox::No
               : answer == PLAT_IDCANCEL ? QMessageBox::Cancel
                                         : QMessageBox::Ok);
    });
  }
  int r = box.exec();
  switch (r) {
    case QMessageBox::Yes: return PLAT_IDYES;
    case QMessageBox::No: return PLAT_IDNO;
    case QMessageBox::Cancel: return PLAT_IDCANCEL;
    default:
      // A Yes/No box closed by the window manager answers No.
      return (flags & PLAT_MB_BUTTONS) == PLAT_MB_YESNO         ? PLAT_IDNO
             : (flags & PLAT_MB_BUTTONS) == PLAT_MB_YESNOCANCEL ? PLAT_IDCANCEL
                                                                : PLAT_IDOK;
  }
}

// ---- dialogs ----

int plat_DialogBox(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc, void* user) {
  // Returns -1 without an application or template, otherwise the result given to plat_EndDialog.
  // The record is filled, initialised, run until it ends and then stripped of its widgets before
  // the return.
  if (!qtb_State().app) return -1;
  PLAT_WINDOW w = build_dialog(owner, template_name, proc, user);
  if (!w) return -1;
  // Set before the procedure first runs, because plat_EndDialog closes the widget only when it is
  // modal.
  w->dialog->setModal(true);
  qtb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  std::string shot;
  if (!w->ended && qtb_TakeDialogShot(&shot)) {
    // End-to-end tests: a picture of the dialog, then it is closed as a user would close it.
    PLAT_WINDOW self = w;
    // Fires inside the event loop that exec starts below, so it has to be set up first.
    QTimer::singleShot(60, w->dialog, [self, shot] {
      if (!shot.empty()) self->dialog->grab().save(QString::fromLocal8Bit(shot.c_str()), "PNG");
      // Cancel is tried first, then OK for a dialog that doesn't end on Cancel. The state is
      // tested before each command, since the one before may have ended the dialog; if neither
      // does, plat_EndDialog closes it.
      for (int command : {PLAT_ID_CANCEL, PLAT_ID_OK})
        if (qtb_Alive(self) && !self->ended)
          qtb_Send(self, PLAT_MSG_COMMAND, command, PLAT_NOTIFY_CLICKED);
      if (qtb_Alive(self) && !self->ended) plat_EndDialog(self, PLAT_IDCANCEL);
    });
  }
  void (*script)(PLAT_WINDOW, void*) = nullptr;
  void* script_user = nullptr;
  if (!w->ended && qtb_TakeDialogScript(&script, &script_user)) {
    // End-to-end tests: a script plays the user in the dialog once it is on screen.
    PLAT_WINDOW self = w;
    QTimer::singleShot(60, w->dialog, [self, script, script_user] {
      if (qtb_Alive(self) && !self->ended) script(self, script_user);
      if (qtb_Alive(self) && !self->ended) plat_EndDialog(self, PLAT_IDCANCEL);
    });
  }
  // The procedure may end the dialog while handling PLAT_MSG_INITDIALOG. Calling exec then would
  // show it again and wait for a second end.
  if (!w->ended) {
    w->dialog->exec();
  }
  int result = w->result;
  // PLAT_MSG_DESTROY goes out while the widgets and the control map still exist, so the procedure
  // can still read its controls. Only afterwards is the window marked dead.
  if (w->alive) {
    qtb_Send(w, PLAT_MSG_DESTROY, 0, 0);
    w->alive = false;
  }
  // The record lets go of its pointers before the widget is deleted, so code that runs during the
  // deletion finds no half-destroyed dialog through it.
  PlatDialog* d = w->dialog;
  w->dialog = nullptr;
  w->outer = nullptr;
  w->client = nullptr;
  w->controls.clear();
  delete d;
  return result;
}

// The first call decides; later ones are ignored. The result is stored before done, because
// plat_DialogBox returns the stored value and not the one from exec.
void plat_EndDialog(PLAT_WINDOW dialog, int result) {
  if (!dialog || dialog->ended) return;
  dialog->ended = true;
  dialog->result = result;
  if (dialog->dialog && dialog->dialog->isModal()) dialog->dialog->done(result);
}

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  if (!qtb_State().app) return nullptr;
  PLAT_WINDOW w = build_dialog(owner, template_name, proc, user);
  if (!w) return nullptr;
  w->dialog->setModal(false);
  qtb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  // The procedure may have destroyed the window during initialisation; then nothing is shown and
  // the caller gets null.
  if (qtb_Alive(w) && w->dialog) w->dialog->show();
  return qtb_Alive(w) ? w : nullptr;
}

// ---- file dialogs ----

namespace {

// "Mission Files (*.mis)": the description, with the patterns in parentheses unless it names
// them so already (the sample table's descriptions do).
QString filter_string(const PLAT_FILE_FILTER& f) {
  QString pattern = qtb_Latin1(f.pattern);
  pattern.replace(';', ' ');
  const QString description = qtb_Latin1(f.description);
  if (description.contains(QStringLiteral("(%1)").arg(pattern))) return description;
  return QStringLiteral("%1 (%2)").arg(description, pattern);
}

std::string folder_key(const PLAT_FILE_FILTER& f, bool save) {
  return std::string("dialogs/") + (save ? "save " : "open ") + (f.pattern ? f.pattern : "");
}

// Copies bytes into path when they fit (with the NUL).
bool copy_path(const QByteArray& bytes, char* path, int size) {
  if (bytes.size() >= size) return false;
  std::memcpy(path, bytes.constData(), bytes.size());
  path[bytes.size()] = 0;
  return true;
}

// The open and the save dialog, each made on its first use and kept, hidden and without an
// owner, until the main loop ends. Qt's file dialog writes its state (history, places, view) to
// Qt's own settings file (QtProject.conf, with a lock file and a flush to the disk) when it is
// destroyed, so a dialog destroyed as it closes would write on the way of every Open and Save;
// kept, it writes once, when the windows go at the end (and keeps its state in between, as a
// dialog read from that file would). Deleting the dialog later instead (when the event loop
// turns again) left the keyboard with the hidden dialog, away from the message box a command
// shows next; a kept dialog gives up its window as it closes, as a destroyed one does.
class KeptFileDialog : public QFileDialog {
 public:
  KeptFileDialog() : QFileDialog(nullptr) { setOption(QFileDialog::DontUseNativeDialog, true); }
  // Takes the closed dialog off its owner (which may be a dialog that goes before the program
  // ends) and gives up its focus and its windows on the screen, its own and those of its pop-ups
  // (the file name's completion list), made again when they are shown: the keyboard goes where
  // it goes when a dialog is destroyed, not to a hidden window of it.
  void KeepHidden() {
    // an empty name box leaves its completion nothing to show when the folder's list comes in
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this) focus->clearFocus();
    for (QCompleter* c : findChildren<QCompleter*>()) {
      // A completion that found nothing while the folder was being read comes back when the
      // folder's list arrives, with the dialog closed: it is given nothing to complete.
      c->setCompletionPrefix(QString());
      QWidget* list = c->popup();
      if (!list) continue;
      list->hide();  // still up when Return closed the dialog with it open
      if (list->windowHandle()) list->windowHandle()->destroy();
    }
    destroy();
    setParent(nullptr, windowFlags() | Qt::Dialog);
  }
};

KeptFileDialog& kept_dialog(bool save, QWidget* owner) {
  static QPointer<KeptFileDialog> kept[2];
  QPointer<KeptFileDialog>& dlg = kept[save ? 1 : 0];
  if (!dlg) dlg = new KeptFileDialog;
  dlg->setParent(owner, dlg->windowFlags() | Qt::Dialog);
  return *dlg;
}

// Runs a kept dialog: KeepHidden whichever way the dialog is left.
struct KEPT_RUN {
  KeptFileDialog& dlg;
  ~KEPT_RUN() { dlg.KeepHidden(); }
};

bool run_file_dialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& f, bool save, char* path,
                     int size) {
  if (!qtb_State().app || !path || size <= 0) return false;
  // each dialog (open or save, by its pattern) starts where its last file was used
  std::string folder;
  KeptFileDialog& dlg = kept_dialog(save, qtb_OwnerWidget(owner));
  KEPT_RUN run{dlg};
  const QString proposed = QFile::decodeName(f.name ? f.name : "");
  if (proposed.contains('/'))
    dlg.setDirectory(QFileInfo(proposed).absolutePath());
  else if (plat_SettingGet(folder_key(f, save).c_str(), &folder) &&
           QFileInfo(QFile::decodeName(folder.c_str())).isDir())
    dlg.setDirectory(QFile::decodeName(folder.c_str()));
  else if (f.folder && QFileInfo(QFile::decodeName(f.folder)).isDir())
    dlg.setDirectory(QFile::decodeName(f.folder));
  else
    dlg.setDirectory(QDir::currentPath());
  dlg.setNameFilter(filter_string(f));
  dlg.setDefaultSuffix(f.default_ext && *f.default_ext ? qtb_Latin1(f.default_ext) : QString());
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setWindowTitle(qtb_Latin1(f.title ? f.title
                                : save  ? plat_Text("PLAT_SAVE_AS", "Save As")
                                        : plat_Text("PLAT_OPEN", "Open")));
  if (!proposed.isEmpty()) dlg.selectFile(QFileInfo(proposed).fileName());
  for (;;) {
    std::string answer;
    if (qtb_TakeFileAnswer(&answer)) {
      // A scripted answer (end-to-end tests) stands for the user's choice in the dialog.
      return !answer.empty() && copy_path(QByteArray::fromStdString(answer), path, size);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    QString chosen = dlg.selectedFiles().first();
    if (!save && !QFileInfo::exists(chosen)) {
      const QString q =
          QFileInfo(chosen).fileName() + QStringLiteral("\n") +
          qtb_Latin1(plat_Text("PLAT_FILE_CREATE", "This file does not exist.\nCreate the file?"));
      if (QMessageBox::question(&dlg, dlg.windowTitle(), q) != QMessageBox::Yes) continue;
    }
    // the file system's bytes, so that a name outside Latin-1 opens too
    if (copy_path(QFile::encodeName(QDir::toNativeSeparators(chosen)), path, size)) return true;
    QMessageBox::warning(&dlg, dlg.windowTitle(),
                         qtb_Latin1(plat_Text("PLAT_PATH_TOO_LONG", "The path is too long.")));
  }
}

}  // namespace

void plat_KeepFileFolder(const PLAT_FILE_FILTER& filter, int save, const char* path) {
  if (!path || !*path) return;
  const QString folder = QFileInfo(QFile::decodeName(path)).absolutePath();
  plat_SettingSet(folder_key(filter, save != 0).c_str(), QFile::encodeName(folder).constData());
}

bool plat_FolderDialog(PLAT_WINDOW owner, const char* title, const char* note, const char* start,
                       char* path, int size) {
  if (!qtb_State().app || !path || size <= 0) return false;
  std::string answer;
  if (qtb_TakeFileAnswer(&answer))
    return !answer.empty() && copy_path(QByteArray::fromStdString(answer), path, size);
  QFileDialog dlg(qtb_OwnerWidget(owner));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setWindowTitle(qtb_Shown(title));
  const QString from = start && *start ? QFile::decodeName(start) : QDir::currentPath();
  dlg.setDirectory(QFileInfo(from).isDir() ? from : QDir::homePath());
  // The note goes under the dialog's own rows, across its whole width.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()); grid && note && *note) {
    auto* label = new QLabel(qtb_Shown(note), &dlg);
    label->setObjectName(QStringLiteral("md_note"));
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
  }
  for (;;) {
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    const QString chosen = QDir::cleanPath(dlg.selectedFiles().first());
    if (copy_path(QFile::encodeName(chosen), path, size)) return true;
    QMessageBox::warning(&dlg, dlg.windowTitle(),
                         qtb_Latin1(plat_Text("PLAT_PATH_TOO_LONG", "The path is too long.")));
  }
}

bool plat_OpenFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return run_file_dialog(owner, filter, false, path, size);
}

bool plat_SaveFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return run_file_dialog(owner, filter, true, path, size);
}

// ---- clipboard ----

void plat_SetClipboardText(const char* text) {
  if (QClipboard* c = QGuiApplication::clipboard())
    c->setText(QString::fromLatin1(text ? text : ""));
}
