#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "db/rows.h"
#include "db/value.h"

namespace db {

// What a connection tells its observer: a successful open with the path opened, the close of an
// open connection, or a statement with its parameters just before it runs (also when it then
// fails). The views last as long as the call.
struct ConnectionEvent {
  enum class Kind { Open, Close, Statement };
  Kind kind = Kind::Statement;
  std::string_view path{};
  std::string_view sql{};
  std::span<const Param> params{};
};
// Must not throw: a close is told from Close, which does not.
using ConnectionObserver = std::function<void(const ConnectionEvent&)>;

// The window's connection to one database at a time. The path is a Firebird connection
// string: "host:path" and "host/port:path" go to a server; a path without a colon opens the
// file in this process (embedded) and only so, never through a local server. Login, character set
// (UTF8) and dialect (3) travel in the attachment's parameter block; the password is kept in memory
// only and never shown.
//
// Statements are written with named parameters (`:Codigo`, see named_parameters.h); each
// runs in a transaction of its own (read committed, record version, wait) that commits as
// soon as the statement succeeds and rolls back when it fails. Firebird's failures throw
// DatabaseError; naming a parameter the statement does not have, or the same one twice,
// throws std::invalid_argument before anything reaches the database.
//
// Connections move but do not copy; a moved-from one may only be destroyed or assigned.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;

  // Pointing an open connection elsewhere is a mistake of the caller: std::logic_error.
  void SetPath(std::string path);
  const std::string& Path() const;
  void SetCredentials(std::string user, std::string password);
  const std::string& UserName() const;

  // Open does nothing when the connection is open already.
  void Open();
  // Detaches; a link that fails to detach (a server gone) is dropped all the same, as every
  // statement has ended its transaction by then.
  void Close() noexcept;
  bool IsOpen() const;

  // Replaces the observer; an empty one stops the telling. It moves with the connection and is
  // told of the close in the destructor too.
  void SetObserver(ConnectionObserver observer);

  // Runs a statement and returns its rows: all rows of a select, the single row of outputs
  // of EXECUTE PROCEDURE or RETURNING, none otherwise.
  Rows Query(std::string_view sql, const Params& params = {});
  // Runs a statement and returns the number of rows it changed.
  std::uint64_t Execute(std::string_view sql, const Params& params = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Creates an empty database (UTF8 default character set, dialect 3) at a connection string;
// the user given owns it.
void CreateDatabase(const std::string& path, const std::string& user, const std::string& password);

}  // namespace db
