// e2e_editor.h -- the editor started afresh for each end-to-end case, in the sample data's
// folder, with the helpers a case uses to reach a known state through the user's own ways
// (File > Open with a typed path).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mission/mission.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/e2e.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace e2e {

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::SampleDataDir();
    if (!std::filesystem::exists(data_ / "text.bin")) GTEST_SKIP() << "no sample data";
    std::string error;
    static bool started = qtfix::Start("missioned", &error);
    ASSERT_TRUE(started) << error;
    std::filesystem::copy_file(data_ / "missions" / "valley_patrol.mis", Mission());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(data_);
    ASSERT_TRUE(shell_Startup(""));
    main_ = Widget(plat_MainWindow());
    ASSERT_NE(main_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return main_->isVisible() && main_->windowHandle()->isExposed(); }));
    QApplication::setActiveWindow(main_);
  }
  void TearDown() override {
    for (int n = 0; n < 8 && Modal(); ++n) Dismiss(Modal());
    if (PLAT_WINDOW w = plat_MainWindow()) plat_DestroyWindow(w);
    qtfix::Pump();
    if (!old_.empty()) std::filesystem::current_path(old_);
  }

  // Opens path into the current page with File > Open, typing the path into the file dialog.
  // False (with a failure recorded) when the dialog did not come or did not take it.
  bool OpenByMenu(const std::filesystem::path& path) {
    bool typed = false;
    OnModal dialog([&](QWidget* d) { typed = TypeFileName(d, path.string()); });
    std::string why;
    EXPECT_TRUE(ChooseInBar(135, Route::MOUSE, &why)) << why;
    EXPECT_TRUE(dialog.Wait()) << "no file dialog";
    WaitFor([] { return !Modal(); });
    return typed;
  }
  // In a file dialog d: types name into its file name box and presses Return.
  static bool TypeFileName(QWidget* d, const std::string& name) {
    QLineEdit* edit = d->findChild<QLineEdit*>("fileNameEdit");
    EXPECT_NE(edit, nullptr) << "the file dialog has no file name box";
    if (!edit) return false;
    TypeInto(edit, name);
    Key(Qt::Key_Return);
    return WaitFor([&] { return !d->isVisible(); });
  }
  // The case's own copy of the sample mission (a save must never touch the sample data).
  std::filesystem::path Mission() const { return tmp_ / "valley_patrol.mis"; }

  std::filesystem::path data_, old_;
  test::TempDir tmp_;  // the case's own folder
  QWidget* main_ = nullptr;
};

}  // namespace e2e
