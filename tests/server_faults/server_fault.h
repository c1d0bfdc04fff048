#pragma once

#include <string>

#include "db/connection.h"
#include "save_server/store_on_server.h"

namespace faulttest {

// The window's store and support databases on a server of the test's own, which the tests
// kill and start again.
class ServerFaultTest : public savetest::StoreOnServerTest {
 protected:
  ServerFaultTest() { UseOwnServer(); }

  // The store's connection string on the server.
  std::string Store() const { return OnServer(StoreFile()); }
  // Points the host's settings at the store and returns the script line that starts the
  // window on it.
  std::string StartWindow() const {
    WriteSettings(Folder(), Store());
    return savetest::CallProc(Store(), Server().user, Server().password);
  }
  // The cash price the store holds for the product.
  double StoredCashPrice(int code) {
    db::Connection store = ConnectAsUser(Store());
    return store.Query("select Mirave1 from Produtos where Codigo = :codigo", {{"codigo", code}})
        .at(0)
        .Double("Mirave1");
  }
};

}  // namespace faulttest
