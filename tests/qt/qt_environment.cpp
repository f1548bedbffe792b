// Every Qt test runs against real widgets on the offscreen platform, inside one QApplication
// that a global test environment makes before the first test and removes after the last.
// FENRIK_QT_TEST_PLATFORM names another platform (xcb under Xvfb) for a run by hand; leaks
// inside the desktop libraries it loads are listed in lsan.supp.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const QByteArray platform = qgetenv("FENRIK_QT_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    application_ = new QApplication(argc_, argv_);
  }
  void TearDown() override {
    delete application_;
    application_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[9] = "qt_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* application_ = nullptr;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
