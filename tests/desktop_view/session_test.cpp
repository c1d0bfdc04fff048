// A clerk's session typed through the real Qt widgets writes what the same keys write through
// the headless driver's program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "desktop_view/desktop_fixture.h"
#include "desktop_view/qt_driver.h"

namespace {

using desktoptest::DesktopChain;
using desktoptest::ModalAnswers;
using desktoptest::PressKey;

// One step of the session, for both drivers.
struct Step {
  enum Kind { Key, Type, TabTo, PickStore, Answer } kind;
  std::string value;
};

const std::vector<Step> kSession = {
    {Step::Key, "Esc"},
    {Step::Key, "ShiftTab"},
    {Step::PickStore, "DUNEL"},
    {Step::Key, "Tab"},
    {Step::Type, "1000123"},
    {Step::Key, "Enter"},
    {Step::TabTo, "VlCalculado1"},
    {Step::Type, "123.45"},
    {Step::Key, "Tab"},
    {Step::TabTo, "ePromoNumerica"},
    {Step::Type, "5"},
    {Step::Answer, "Yes"},
    {Step::Key, "Tab"},
    {Step::Key, "F5"},
    {Step::Key, "Esc"},
};

Qt::Key QtKey(const std::string& name) {
  if (name == "Esc") return Qt::Key_Escape;
  if (name == "Tab") return Qt::Key_Tab;
  if (name == "Enter") return Qt::Key_Return;
  if (name == "F5") return Qt::Key_F5;
  throw std::invalid_argument(name);
}

class DesktopSession : public DesktopChain {
 protected:
  void SetUp() override {
    SeedFamily("DUNEL");
    // The same store twice: one copy for each driver.
    db_before_ = StorePath("DUNEL") + ".qt.fdb";
    std::filesystem::copy_file(StorePath("DUNEL"), db_before_);
  }

  void Settings(const std::string& store) {
    std::ofstream(Folder() / "dbconfig.ini", std::ios::binary)
        << "[DB]\r\nSUPORTE=" << support << "\r\nMIRAVE=" << head << "\r\nDUNEL=" << store
        << "\r\n";
  }

  // Runs the session through the real widgets on the copy of the store, writing down the same
  // keys as a script of the headless driver.
  std::vector<std::string> RunOnDesktop() {
    Settings(db_before_);
    window::TFormPrincipal& window = StartOnDesktop();
    script_ = Fill("callproc \"Cálculos de Produtos\" {host} CAIXA x\n");
    // The question's default button is Yes: Enter answers it.
    ModalAnswers answers({desktoptest::Press(Qt::Key_Return)});
    answers.Photograph(desktoptest::ScreenshotPath("message-box.png"));
    for (const Step& step : kSession) {
      switch (step.kind) {
        case Step::Key:
          script_ += "key " + step.value + "\n";
          if (step.value == "ShiftTab") {
            PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
          } else {
            if (step.value == "F5") {
              Root().grab().save(
                  QString::fromStdString(desktoptest::ScreenshotPath("main-window-loaded.png")));
            }
            PressKey(QtKey(step.value));
          }
          break;
        case Step::Type:
          for (const char character : step.value) script_ += std::string("key ") + character + "\n";
          desktoptest::TypeText(QString::fromStdString(step.value));
          break;
        case Step::TabTo:
          for (int i = TabsTo(window, step.value); i > 0; --i) {
            script_ += "key Tab\n";
            PressKey(Qt::Key_Tab);
          }
          break;
        case Step::PickStore:
          // The store box finds a store by its name typed; the driver selects it.
          script_ += "select eLojas " + step.value + "\n";
          desktoptest::TypeText(QString::fromStdString(step.value));
          break;
        case Step::Answer:
          script_ += "answer " + step.value + "\n";  // on the desktop: queued above
          break;
      }
    }
    return answers.Seen();
  }

  std::string db_before_;
  std::string script_;
};

TEST_F(DesktopSession, KeysThroughTheWidgetsWriteWhatTheSameKeysWriteThroughTheDriver) {
  const std::vector<std::string> boxes = RunOnDesktop();
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Confirmação: Confirma a altaração da promoção numérica? [Sim* Não]"}));
  // The session ended as it began: the focus in the code field, Qt's with it.
  EXPECT_EQ(QApplication::focusWidget(), WidgetNamed("eCodigo"));
  desktop_window.reset();  // the databases free for the driver's process
  const std::vector<std::string> desktop = Snapshot(db_before_);

  Settings(StorePath("DUNEL"));
  std::ofstream(Folder() / "session.txt") << script_;
  const std::string driver = RunDriver((Folder() / "session.txt").string());
  EXPECT_TRUE(driver.ends_with("exit 0\n")) << driver;
  EXPECT_NE(driver.find("message [Confirmação] Question YesNo: Confirma a altaração da promoção "
                        "numérica? -> Yes"),
            std::string::npos)
      << driver;
  EXPECT_EQ(desktop, Snapshot(StorePath("DUNEL")));

  // Not two empty saves: the price typed reached the product's row at the store.
  const auto saved = std::ranges::find_if(desktop, [](const std::string& line) {
    return line.starts_with("PRODUTOS CODIGO=1000123 ");
  });
  ASSERT_NE(saved, desktop.end());
  EXPECT_NE(saved->find(" MIRAVE1=123.45 "), std::string::npos) << *saved;
  EXPECT_TRUE(std::ranges::any_of(desktop, [](const std::string& line) {
    return line.starts_with("CALCULO ") && line.find("=1000123") != std::string::npos;
  }));
  EXPECT_TRUE(std::ranges::any_of(
      desktop, [](const std::string& line) { return line.starts_with("N_PROMOCAO "); }));
}

}  // namespace
