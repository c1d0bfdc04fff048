#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "db/connection.h"
#include "db/executor.h"

namespace db {

// How a transaction meets the others. Every transaction reads committed data with record
// versions: it sees what others committed before each statement and is never held up by a
// reader.
struct TransactionOptions {
  bool read_only = false;
  // Wait for a row another transaction has changed, up to the lock time-out (no limit when
  // it is zero); without waiting the conflict fails at once.
  bool wait = true;
  std::chrono::seconds lock_timeout{0};

  // The reads of one action.
  static TransactionOptions Reads() { return {.read_only = true}; }
  // The writes of one action: long enough to outlast another clerk's save of the same product,
  // short enough that a stuck transaction elsewhere is reported instead of hanging the window.
  static TransactionOptions Writes() { return {.lock_timeout = std::chrono::seconds{10}}; }
};

// A transaction on the database a connection points at when it starts. It commits only on
// Commit(); left any other way (an exception, a return) it rolls back, so that what one action
// writes is all there or not at all.
//
//   db::Transaction writes(connection, db::TransactionOptions::Writes());
//   writes.Execute(...);
//   writes.Execute(...);
//   writes.Commit();
//
// The transaction keeps its database's attachment: pointing the connection elsewhere in the
// middle neither ends it nor sends its statements there. It must end before its connection is
// destroyed. Its statements are told to the connection's observer as the connection's own.
class Transaction final : public Executor {
 public:
  // A closed connection throws DatabaseError, as a statement on it would.
  explicit Transaction(Connection& connection, TransactionOptions options = {});
  ~Transaction() override;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Rows Query(std::string_view sql, const Params& params = {}) override;
  std::uint64_t Execute(std::string_view sql, const Params& params = {}) override;

  // A failed commit rolls back and throws; either way the transaction has ended. Statements,
  // commits and rollbacks of an ended transaction throw std::logic_error.
  void Commit();
  void Rollback();
  bool Active() const;

 private:
  friend class Enlistment;
  struct State;
  std::unique_ptr<State> state_;
};

// The reads of one action: while it lives, every plain select that the connection runs itself
// (outside a Transaction) shares one read-only transaction per database, started at the
// first read there and committed when the scope ends; other statements still run in
// transactions of their own. Scopes nest: the outermost one ends the reads. Like a
// Transaction, it keeps the attachments it read through and must end before the connection.
class SharedReads {
 public:
  explicit SharedReads(Connection& connection);
  ~SharedReads();
  SharedReads(const SharedReads&) = delete;
  SharedReads& operator=(const SharedReads&) = delete;

 private:
  Connection& connection_;
};

// For the length of a scope, the statements the connection runs itself on the transaction's
// database run in the transaction, while it is active, instead of in transactions of their own:
// code that knows only the connection (a product's load in the middle of a batch row) reads
// what the transaction has written so far, and what it writes stands or falls with the rest.
// Statements on another database (the connection pointed elsewhere meanwhile) run as before.
// Scopes do not nest (std::logic_error); the transaction must outlive the scope.
class Enlistment {
 public:
  Enlistment(Connection& connection, Transaction& transaction);
  ~Enlistment();
  Enlistment(const Enlistment&) = delete;
  Enlistment& operator=(const Enlistment&) = delete;

 private:
  Connection::Impl* connection_;
};

}  // namespace db
