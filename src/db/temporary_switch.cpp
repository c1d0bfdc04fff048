#include "db/temporary_switch.h"

#include <utility>

namespace db {

TemporarySwitch::TemporarySwitch(Connection& connection, std::string path)
    : TemporarySwitch(connection, std::move(path), connection.Path()) {}

TemporarySwitch::TemporarySwitch(Connection& connection, std::string path, std::string return_path)
    : connection_(connection), return_path_(std::move(return_path)) {
  connection_.Close();
  connection_.SetPath(std::move(path));
  try {
    connection_.Open();
  } catch (...) {
    try {
      Return();
    } catch (...) {
      // The failure to switch is the one the caller hears of.
    }
    throw;
  }
}

TemporarySwitch::~TemporarySwitch() {
  try {
    Return();
  } catch (...) {
    // Best effort only; see the class comment.
  }
}

void TemporarySwitch::Return() {
  if (std::exchange(returned_, true)) return;
  connection_.Close();
  connection_.SetPath(return_path_);
  connection_.Open();
}

}  // namespace db
