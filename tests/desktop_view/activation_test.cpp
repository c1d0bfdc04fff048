// The window reads its settings, standard prices and rights again whenever the clerk comes back
// to it, so that a change made meanwhile counts without a new window.
#include <gtest/gtest.h>

#include <QWidget>

#include "desktop_view/desktop_fixture.h"
#include "desktop_view/qt_driver.h"
#include "window/library_state.h"

namespace {

using Prices = std::vector<double>;

class DesktopActivation : public desktoptest::DesktopChain {};

TEST_F(DesktopActivation, ComingBackToTheWindowActivatesItAgain) {
  SetStandardPrices({10});
  StartOnDesktop();
  EXPECT_EQ(window::Shared().StandardPrices, Prices{10});

  SetStandardPrices({20, 30});
  QWidget other;
  other.resize(200, 100);
  desktoptest::Activate(other);
  EXPECT_EQ(window::Shared().StandardPrices, Prices{10}) << "activated while in another window";
  desktoptest::Activate(Root());
  EXPECT_EQ(window::Shared().StandardPrices, (Prices{20, 30}));

  // The host hides the window's page and shows it again.
  SetStandardPrices({40});
  Root().hide();
  Root().show();
  EXPECT_EQ(window::Shared().StandardPrices, Prices{40});
}

}  // namespace
