/*
 * Each statement takes one path: Live() hands out the transaction pointer or throws, the
 * connection is told of the statement, then the attachment held in the state runs it. A null
 * pointer is the mark of an ended transaction, and the destructor rolls back whatever is still
 * set. The two scope classes hold no transaction of their own: they change a counter and two
 * pointers in the connection's Impl.
 */
#include "db/transaction.h"

#include <stdexcept>
#include <vector>

#include "db/connection_impl.h"
#include "db/firebird.h"

namespace db {

using namespace Firebird;

struct Transaction::State {
  Connection::Impl* connection;
  std::shared_ptr<fb::Attachment> attachment;
  ITransaction* transaction = nullptr;

  ITransaction* Live() const {
    if (transaction == nullptr) throw std::logic_error("the transaction has ended");
    return transaction;
  }
  void Tell(std::string_view sql, const Params& params) const {
    connection->TellStatement(sql, params);
  }
};

Transaction::Transaction(Connection& connection, TransactionOptions options)
    : state_(std::make_unique<State>()) {
  Connection::Impl& impl = *connection.impl_;
  state_->connection = &impl;
  state_->transaction = impl.Start(fb::TransactionParameters(options));
  // The start may have attached anew.
  state_->attachment = impl.attachment;
}

Transaction::~Transaction() {
  if (state_->transaction != nullptr) fb::RollbackQuietly(state_->transaction);
}

Rows Transaction::Query(std::string_view sql, const Params& params) {
  ITransaction* transaction = state_->Live();
  state_->Tell(sql, params);
  return state_->attachment->Run(transaction, sql, params).rows;
}

std::uint64_t Transaction::Execute(std::string_view sql, const Params& params) {
  ITransaction* transaction = state_->Live();
  state_->Tell(sql, params);
  return state_->attachment->Run(transaction, sql, params).affected;
}

void Transaction::Commit() {
  ITransaction* transaction = state_->Live();
  // Cleared before the commit: should that throw, Active() is already false and the destructor
  // does not touch the transaction again.
  state_->transaction = nullptr;
  fb::Commit(transaction);
}

void Transaction::Rollback() {
  ITransaction* transaction = state_->Live();
  state_->transaction = nullptr;
  fb::RollbackQuietly(transaction);
}

bool Transaction::Active() const { return state_->transaction != nullptr; }

SharedReads::SharedReads(Connection& connection) : connection_(connection) {
  ++connection_.impl_->read_scopes;
}

SharedReads::~SharedReads() {
  Connection::Impl& impl = *connection_.impl_;
  // Two nested scopes count 1, 2, 1, 0; the drop to 0 ends the reads.
  if (--impl.read_scopes == 0) impl.EndSharedReads();
}

Enlistment::Enlistment(Connection& connection, Transaction& transaction)
    : connection_(connection.impl_.get()) {
  // Checked before anything is set. A constructor that throws gets no destructor call, so the
  // enlistment already in place keeps both its pointers.
  if (connection_->enlisted != nullptr) {
    throw std::logic_error("the connection is enlisted in a transaction already");
  }
  connection_->enlisted = &transaction;
  connection_->enlisted_attachment = transaction.state_->attachment.get();
}

Enlistment::~Enlistment() {
  connection_->enlisted = nullptr;
  connection_->enlisted_attachment = nullptr;
}

}  // namespace db
