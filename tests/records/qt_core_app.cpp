// One QCoreApplication for a test program (Qt SQL loads its drivers through it), created once
// the tests run.
#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class QtCoreApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "korvex-records-test";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QCoreApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtCoreApplication);

}  // namespace
