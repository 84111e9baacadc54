// Starting from the desktop, end to end on the Qt backend: started in a folder that is no game
// data folder, with none named or remembered, the editor offers the folder chooser with its
// sentence; a wrong folder is explained and asked for again, the right one is remembered and
// start-up runs in it; Escape in the chooser ends cleanly. A display that cannot be reached
// ends the program with exit code 2 and one line naming the display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/datafolder.h"
#include "shell/startup.h"
#include "tests/qt/e2e.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class FromTheDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::SampleDataDir();
    if (!fs::exists(data_ / "text.bin")) GTEST_SKIP() << "no sample data";
    setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
    fs::create_directories(tmp_ / "home");
    fs::create_directories(tmp_ / "wrong");
    old_ = fs::current_path();
    fs::current_path(tmp_ / "home");  // as the desktop starts it: in the home folder
    std::string error;
    ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;
    plat_SettingSet(DATAFOLDER_SETTING, nullptr);  // none remembered
  }
  void TearDown() override {
    for (int n = 0; n < 8 && e2e::Modal(); ++n) e2e::Dismiss(e2e::Modal());
    if (PLAT_WINDOW w = plat_MainWindow()) plat_DestroyWindow(w);
    qtfix::Pump();
    if (!old_.empty()) fs::current_path(old_);
  }
  // In the folder chooser d: types folder into its name box, closes the completion list that
  // lists the folder typed with Escape, and presses Return.
  static void ChooseFolder(QWidget* d, const fs::path& folder) {
    QLineEdit* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    e2e::TypeInto(edit, folder.string());
    if (QApplication::activePopupWidget()) {
      e2e::Key(Qt::Key_Escape);
      ASSERT_TRUE(e2e::WaitFor([] { return !QApplication::activePopupWidget(); }));
    }
    ASSERT_TRUE(d->isVisible());
    e2e::Key(Qt::Key_Return);
  }

  fs::path data_, old_;
  test::TempDir tmp_;
};

TEST_F(FromTheDesktop, TheChooserAsksExplainsAWrongFolderAndRemembersTheRightOne) {
  // The user's part, step by step, as each window comes.
  int step = 0;
  QString note, title, why;
  bool gave_up = false;
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* m = e2e::Modal();
    if (!m || !m->isVisible()) return;
    if (gave_up) {
      e2e::Key(Qt::Key_Escape);
      return;
    }
    auto* chooser = qobject_cast<QFileDialog*>(m);
    if (step == 0 && chooser) {
      title = m->windowTitle();
      if (auto* label = m->findChild<QLabel*>("md_note"); label && label->isVisible())
        note = label->text();
      step = 1;
      ChooseFolder(m, tmp_ / "wrong");
    } else if (step == 1 && qobject_cast<QMessageBox*>(m)) {
      why = static_cast<QMessageBox*>(m)->text();
      step = 2;
      e2e::ClickButton(m, "OK");
    } else if (step == 2 && chooser) {
      step = 3;
      ChooseFolder(m, data_);
    }
  });
  user.start();
  // Once the wait runs out, every window that is open or comes is closed, so a failure ends
  // (a window that came only after the wait would otherwise wait for the user for ever).
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [&] { gave_up = true; });
  give_up.start(3 * e2e::WAIT_MS);  // three windows come one after the other
  SHELL_ARGS args;
  ASSERT_TRUE(datafolder_Settle(args));
  user.stop();
  EXPECT_EQ(step, 3);
  EXPECT_EQ(title.toStdString(), "Game Data Folder");
  EXPECT_NE(note.indexOf("text.bin"), -1) << note.toStdString();
  EXPECT_NE(why.indexOf(QString::fromStdString((tmp_ / "wrong").string())), -1)
      << why.toStdString();
  EXPECT_NE(why.indexOf("text.bin, wpn.bin"), -1) << why.toStdString();
  EXPECT_EQ(fs::current_path(), data_);
  // remembered in the user's settings file (written when the event loop turns), as a path that
  // reads as one
  qtfix::Pump();
  const std::string conf = test::ReadText(tmp_ / "config" / "missioned" / "missioned.conf");
  EXPECT_NE(conf.find("folder=" + data_.string()), std::string::npos) << conf;
  // and start-up finds what it needs there
  ASSERT_TRUE(shell_Startup(""));
  EXPECT_NE(plat_MainWindow(), nullptr);
}

TEST_F(FromTheDesktop, EscapeInTheChooserEndsCleanly) {
  bool asked = false;
  e2e::OnModal chooser([&](QWidget* d) {
    asked = qobject_cast<QFileDialog*>(d) != nullptr;
    e2e::Key(Qt::Key_Escape);
  });
  SHELL_ARGS args;
  EXPECT_FALSE(datafolder_Settle(args));
  EXPECT_TRUE(asked);
  EXPECT_EQ(fs::current_path(), tmp_ / "home");
  EXPECT_EQ(plat_MainWindow(), nullptr);
  EXPECT_FALSE(fs::exists(tmp_ / "config" / "missioned" / "missioned.conf") &&
               test::ReadText(tmp_ / "config" / "missioned" / "missioned.conf").find("folder=") !=
                   std::string::npos);
}

// The program itself, on displays that are not there: exit code 2 and one line that names the
// display, never Qt's abort.
TEST(Display, AnUnreachableDisplayEndsWithOneLineAndExitCode2) {
  const fs::path program = test::BinDir() / "missioned";
  ASSERT_TRUE(fs::exists(program)) << program;
  const struct {
    const char* env;
    const char* named;
  } cases[] = {
      {"env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:379", "':379'"},
      {"env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=unix:382", "'unix:382'"},
      {"env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=md-none", "'md-none'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    const std::string command = std::string(c.env) + " '" + program.string() + "' --data '" +
                                test::SampleDataDir().string() + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << out;
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.rfind("missioned: cannot reach ", 0), 0u) << out;
    EXPECT_NE(out.find(c.named), std::string::npos) << out;
  }
}

}  // namespace
