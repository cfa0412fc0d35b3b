// One QApplication for a GUI test program, on the offscreen platform unless a display is
// asked for, created once the tests run (not while they are only listed).
#include <gtest/gtest.h>
#include <QApplication>

#include "gui/application.h"

namespace {

class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "korvex-gui-test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    korvex::gui::SetUpApplication(*app_);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
