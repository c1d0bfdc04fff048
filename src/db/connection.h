#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "db/executor.h"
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
// A statement run by the connection itself runs in a transaction of its own (read committed,
// record version, waiting for a row another transaction holds as long as the writes of
// TransactionOptions::Writes() do) that commits as soon as the statement succeeds and rolls
// back when it fails, shares the reads of a SharedReads scope, or joins the transaction of an
// Enlistment; several statements that must succeed or fail together run in a Transaction
// (transaction.h). Statements stay prepared on their attachment until ForgetPrepared.
//
// A link to a server lost under an open connection (the server restarted) fails the statement
// that meets it. The next transaction to start on it, which has written nothing yet, attaches
// anew once and goes on there, telling the observer of the open; while an Enlistment's
// transaction runs on the lost link, nothing moves to a new one.
//
// Closing the connection keeps its attachment aside for the idle time: opening it again on the
// same database as the same user takes that attachment back (a server's after a round trip that
// shows it still answers) instead of attaching anew. An attachment idle for longer is detached, so
// that another program can open an embedded file; with an idle time of zero, the default, Close
// detaches at once.
//
// Connections move but do not copy; a moved-from one may only be destroyed or assigned.
class Connection final : public Executor {
 public:
  Connection();
  ~Connection() override;
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;

  // Pointing an open connection elsewhere is a mistake of the caller: std::logic_error.
  void SetPath(std::string path);
  const std::string& Path() const;
  void SetCredentials(std::string user, std::string password);
  const std::string& UserName() const;

  // Open does nothing when the connection is open already.
  void Open();
  // Leaves the database: its attachment is kept for the idle time, or detached; a link that
  // fails to detach (a server gone) is dropped all the same.
  void Close() noexcept;
  bool IsOpen() const;

  // How long an attachment the connection has left stays attached.
  void SetIdleTime(std::chrono::milliseconds idle);
  // Detaches now every attachment left that no transaction holds, as when the window closes.
  void ReleaseIdle() noexcept;
  // Statements are prepared anew from now on, on every attachment: one prepared earlier runs
  // as the tables and triggers stood then.
  void ForgetPrepared();
  // The attachments left and not yet detached.
  std::size_t IdleAttachments() const;

  // Replaces the observer; an empty one stops the telling. It moves with the connection and is
  // told of the close in the destructor too.
  void SetObserver(ConnectionObserver observer);

  Rows Query(std::string_view sql, const Params& params = {}) override;
  std::uint64_t Execute(std::string_view sql, const Params& params = {}) override;

 private:
  friend class Transaction;
  friend class SharedReads;
  friend class Enlistment;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Creates an empty database (UTF8 default character set, dialect 3) at a connection string;
// the user given owns it.
void CreateDatabase(const std::string& path, const std::string& user, const std::string& password);

}  // namespace db
