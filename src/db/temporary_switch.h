#pragma once

#include <string>

#include "db/connection.h"

namespace db {

// Points a connection at another database for the length of a scope:
//
//   db::TemporarySwitch to_support(connection, support_path, home_path);
//   ... statements on the support database ...
//   to_support.Return();
//
// The constructor closes the connection, points it at the path and opens it. On the way back
// the connection is closed, pointed at the return path (given, or the path in use before the
// switch) and opened again. That happens on every way out of the scope, also when the work
// or the switch's own opening throws.
//
// Returning can fail too (the return database gone, the server down). Return() reports that
// with its exception; the destructor, which may run while another exception unwinds, returns
// as best it can and keeps quiet. Call Return() at the end of the work to see the failure.
// Either way a failed return leaves the connection closed and pointed at the return path, so
// the next statement fails plainly instead of reaching the wrong database.
class TemporarySwitch {
 public:
  TemporarySwitch(Connection& connection, std::string path);
  TemporarySwitch(Connection& connection, std::string path, std::string return_path);
  ~TemporarySwitch();
  TemporarySwitch(const TemporarySwitch&) = delete;
  TemporarySwitch& operator=(const TemporarySwitch&) = delete;

  // Returns now; later calls and the destructor do nothing.
  void Return();

 private:
  Connection& connection_;
  std::string return_path_;
  bool returned_ = false;
};

}  // namespace db
