// The chain view through the real widgets: opened by F7 and by its button, read while its
// progress shows, photographed, and a double click on a store's row loading the product there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/store_directory.h"
#include "desktop_view/desktop_fixture.h"
#include "desktop_view/qt_driver.h"

namespace {

using desktoptest::DesktopChain;
using desktoptest::PressKey;
using testing::HasSubstr;

// Acts on the chain view once it has read every store, from inside its modal loop; meanwhile
// notes each progress text it sees, as the clerk would. The boxes of a load (the product's
// origin) get their default button.
class ChainViewWatch {
 public:
  explicit ChainViewWatch(std::function<void(QWidget& view)> act = nullptr) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(0);
  }

  bool Opened() const { return opened_; }
  bool LeftOpen() const { return left_open_; }
  const std::set<std::string>& Progress() const { return progress_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (qobject_cast<QMessageBox*>(modal) != nullptr) {
      QTest::keyClick(modal, Qt::Key_Return);
      return;
    }
    if (modal->objectName() != "TFrmRede") return;
    opened_ = true;
    const std::string progress = modal->findChild<QLabel*>("lblProgresso")->text().toStdString();
    progress_.insert(progress);
    if (progress != "Lojas lidas: 13") return;
    if (act_) {
      std::exchange(act_, nullptr)(*modal);
    } else {
      // Still open after the test's action, or open without one: closed, so that nothing hangs.
      left_open_ = true;
      QTest::keyClick(modal, Qt::Key_Escape);
    }
  }

  QTimer timer_;
  std::function<void(QWidget&)> act_;
  bool opened_ = false;
  bool left_open_ = false;
  std::set<std::string> progress_;
};

class DesktopChainView : public DesktopChain {
 protected:
  void SetUp() override {
    SeedFamily("MIRAVE");
    SeedFamily("GIROBELA");
    db::Connection store = Connect(StorePath("GIROBELA"));
    store.Execute("update Produtos set Mirave1 = 131.9 where Codigo = 1000123");
    // A gain at the head store and a loss at the other, for the chart's two colours.
    Seed("MIRAVE", "Calculo",
         {{"Codigo", 1000123}, {"Lucro", 18.5}, {"Custo_Saida", 81.5}, {"Usuario", "CAIXA"}});
    Seed("GIROBELA", "Calculo",
         {{"Codigo", 1000123}, {"Lucro", -3.2}, {"Custo_Saida", 136.1}, {"Usuario", "CAIXA"}});
    // Every store of the chain, DUNEL's database missing; the stores without the family have
    // no such product.
    std::ofstream settings(Folder() / "dbconfig.ini", std::ios::binary);
    settings << "[DB]\r\nSUPORTE=" << support << "\r\n";
    for (const db::StoreEntry& entry : db::StoreDirectory) {
      const std::string key(entry.key);
      settings << entry.ini_key << '='
               << (key == "DUNEL" ? (Folder() / "nada.fdb").string() : StorePath(key)) << "\r\n";
    }
  }

  void LoadFamily() {
    const ChainViewWatch boxes;
    PressKey(Qt::Key_Escape);
    desktoptest::TypeText("1000123");
    PressKey(Qt::Key_Return);
  }

  static std::string Cell(QTableView& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString().toStdString();
  }

  static int StoreRow(const char* key) {
    return static_cast<int>(db::FindStore(key) - db::StoreDirectory.data());
  }
};

TEST_F(DesktopChainView, F7ShowsEveryStoreAndADoubleClickLoadsTheProductAtOne) {
  window::TFormPrincipal& window = StartOnDesktop();
  {
    const ChainViewWatch none;
    PressKey(Qt::Key_F7);
    EXPECT_FALSE(none.Opened()) << "no product loaded";
  }
  LoadFamily();
  ASSERT_EQ(window.Sections().header.lblCodigo.Caption(), "1000123 ");

  std::vector<std::vector<std::string>> rows;
  ChainViewWatch watch([&rows](QWidget& view) {
    view.grab().save(QString::fromStdString(desktoptest::ScreenshotPath("chain-view.png")));
    auto* grid = view.findChild<QTableView*>("gridRede");
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      auto& cells = rows.emplace_back();
      for (int column = 0; column < grid->model()->columnCount(); ++column) {
        cells.push_back(Cell(*grid, row, column));
      }
    }
    const QRect cell = grid->visualRect(grid->model()->index(StoreRow("GIROBELA"), 0));
    // The events of a double click as a mouse sends them.
    QWidget* cells = grid->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(cells, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cell.center());
  });
  PressKey(Qt::Key_F7);

  ASSERT_TRUE(watch.Opened());
  EXPECT_FALSE(watch.LeftOpen()) << "the double click closes the view";
  // The progress was seen while the stores were read.
  EXPECT_TRUE(std::ranges::any_of(
      watch.Progress(), [](const std::string& text) { return text.starts_with("Lendo loja "); }));
  ASSERT_EQ(rows.size(), db::kStoreCount);
  const auto& mirave = rows[static_cast<std::size_t>(StoreRow("MIRAVE"))];
  const auto& girobela = rows[static_cast<std::size_t>(StoreRow("GIROBELA"))];
  const auto& dunel = rows[static_cast<std::size_t>(StoreRow("DUNEL"))];
  const auto& verenda = rows[static_cast<std::size_t>(StoreRow("VERENDA"))];
  EXPECT_EQ(mirave[0], "MIRAVE");
  EXPECT_EQ(girobela[1], "131,90");
  EXPECT_EQ(girobela[7], "-3,20");
  EXPECT_EQ(mirave[7], "18,50");
  EXPECT_NE(mirave[1], girobela[1]);
  EXPECT_EQ(mirave.back(), "");
  EXPECT_THAT(dunel.back(), HasSubstr("nada.fdb"));
  EXPECT_EQ(dunel[1], "");
  EXPECT_EQ(verenda.back(), "Produto não encontrado na loja");

  // Back on the main window, at the store picked, with the product loaded there.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(window.Sections().header.eLojas.Text(), "GIROBELA");
  EXPECT_EQ(static_cast<QComboBox*>(WidgetNamed("eLojas"))->currentText().toStdString(),
            "GIROBELA");
  EXPECT_EQ(window.Sections().header.lblCodigo.Caption(), "1000123 ");
  EXPECT_EQ(window.AIBKOA.Path(), StorePath("GIROBELA"));
}

TEST_F(DesktopChainView, TheButtonOpensItAndFecharLeavesTheStoreAsItWas) {
  window::TFormPrincipal& window = StartOnDesktop();
  EXPECT_FALSE(WidgetNamed("btRede")->isEnabled());
  LoadFamily();
  ASSERT_TRUE(WidgetNamed("btRede")->isEnabled());
  ChainViewWatch watch([](QWidget& view) {
    QTest::mouseClick(view.findChild<QWidget*>("btFechar"), Qt::LeftButton);
  });
  QTest::mouseClick(WidgetNamed("btRede"), Qt::LeftButton);
  EXPECT_TRUE(watch.Opened());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(window.Sections().header.eLojas.Text(), "MIRAVE");
  EXPECT_EQ(window.AIBKOA.Path(), host);
}

}  // namespace
