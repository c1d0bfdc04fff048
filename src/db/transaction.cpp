#include "db/transaction.h"

#include <stdexcept>
#include <vector>

#include "db/connection_impl.h"
#include "db/firebird.h"

namespace db {

using namespace Firebird;

namespace {

std::vector<unsigned char> ParameterBlock(const TransactionOptions& options) {
  return fb::Translated([&] {
    fb::Status status;
    IXpbBuilder* builder = fb::Util()->getXpbBuilder(status.get(), IXpbBuilder::TPB, nullptr, 0);
    try {
      builder->insertTag(status.get(), options.read_only ? isc_tpb_read : isc_tpb_write);
      builder->insertTag(status.get(), isc_tpb_read_committed);
      builder->insertTag(status.get(), isc_tpb_rec_version);
      builder->insertTag(status.get(), options.wait ? isc_tpb_wait : isc_tpb_nowait);
      if (options.wait && options.lock_timeout.count() > 0) {
        builder->insertInt(status.get(), isc_tpb_lock_timeout,
                           static_cast<int>(options.lock_timeout.count()));
      }
      const unsigned char* data = builder->getBuffer(status.get());
      std::vector<unsigned char> block(data, data + builder->getBufferLength(status.get()));
      builder->dispose();
      return block;
    } catch (...) {
      builder->dispose();
      throw;
    }
  });
}

}  // namespace

struct Transaction::State {
  Connection::Impl* connection;
  std::shared_ptr<fb::Attachment> attachment;
  ITransaction* transaction = nullptr;

  ITransaction* Live() const {
    if (transaction == nullptr) throw std::logic_error("the transaction has ended");
    return transaction;
  }
  void Tell(std::string_view sql, const Params& params) const {
    connection->Tell({.kind = ConnectionEvent::Kind::Statement, .sql = sql, .params = params});
  }
};

Transaction::Transaction(Connection& connection, TransactionOptions options)
    : state_(std::make_unique<State>()) {
  Connection::Impl& impl = *connection.impl_;
  state_->connection = &impl;
  state_->attachment = impl.attachment;
  if (!state_->attachment) throw fb::NotOpenError();
  const std::vector<unsigned char> parameters = ParameterBlock(options);
  state_->transaction = fb::Translated([&] {
    fb::Status status;
    return state_->attachment->Start(status, parameters);
  });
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
  if (--impl.read_scopes == 0) impl.EndSharedReads();
}

Enlistment::Enlistment(Connection& connection, Transaction& transaction)
    : connection_(connection.impl_.get()) {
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
