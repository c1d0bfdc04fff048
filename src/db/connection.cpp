/*
 * Chooses the transaction each statement runs in and moves the attachment between the open
 * connection and its pool. Query and Execute hand over to an enlisted transaction first; Query
 * then tries the shared read of an open scope; what is left gets a transaction from Impl::Start
 * that RunAlone commits or rolls back. Start may replace the attachment, so a reference from
 * Current() taken before it can name the old one and has to be fetched again.
 */
#include "db/connection.h"

#include <stdexcept>
#include <utility>

#include "db/connection_impl.h"
#include "db/firebird.h"

namespace db {

using namespace Firebird;

namespace {

// A statement run alone waits for a row another station holds no longer than a save does: a
// transaction left open elsewhere is reported instead of hanging the window.
const std::vector<unsigned char>& AloneParameters() {
  static const std::vector<unsigned char> parameters =
      fb::TransactionParameters(TransactionOptions::Writes());
  return parameters;
}

// A statement in the transaction of its own started for it, which commits when it succeeds.
fb::StatementResult RunAlone(fb::Attachment& attachment, ITransaction* transaction,
                             std::string_view sql, const Params& params) {
  fb::StatementResult result;
  try {
    result = attachment.Run(transaction, sql, params);
  } catch (...) {
    // Rolling back covers every exception, not only DatabaseError, so the raw transaction never
    // outlives the call.
    fb::RollbackQuietly(transaction);
    throw;
  }
  // Outside the try on purpose: Commit releases the handle even when it fails, so a rollback after
  // it would use a handle already gone.
  fb::Commit(transaction);
  return result;
}

}  // namespace

// The transactions end in the destructor's body, before the members go, while each OpenRead still
// holds the attachment its transaction runs on.
Connection::Impl::~Impl() {
  for (const OpenRead& read : shared_reads) fb::RollbackQuietly(read.transaction);
}

fb::Attachment& Connection::Impl::Current() const {
  if (!attachment) throw fb::NotOpenError();
  return *attachment;
}

ITransaction* Connection::Impl::SharedRead() {
  // Matched by attachment, not by path: after a reattachment to the same database the old entry no
  // longer fits and a new read transaction is started.
  for (const OpenRead& read : shared_reads) {
    if (read.attachment == attachment) return read.transaction;
  }
  static const std::vector<unsigned char> parameters =
      fb::TransactionParameters(TransactionOptions::Reads());
  ITransaction* transaction = Start(parameters);
  // Stored after Start, which may have replaced the attachment, so the pair always belongs
  // together. The shared pointer also raises the use count that keeps a parked attachment from
  // being detached.
  shared_reads.push_back({attachment, transaction});
  return transaction;
}

void Connection::Impl::EndSharedReads() noexcept {
  std::vector<OpenRead> ending;
  // Emptied before anything is committed, so no later read can pick up a transaction that is
  // ending.
  ending.swap(shared_reads);
  for (const OpenRead& read : ending) {
    // Nothing was written: a commit that fails loses nothing.
    try {
      fb::Commit(read.transaction);
    } catch (const DatabaseError&) {
    }
  }
}

ITransaction* Connection::Impl::Start(const std::vector<unsigned char>& parameters) {
  fb::Attachment& current = Current();
  const bool enlisted_here = Enlisted() != nullptr;
  // An attachment already known to be broken skips the attempt and goes straight to reattaching,
  // unless an enlisted transaction ties the connection to it.
  if (!current.Broken() || enlisted_here) {
    try {
      return current.Start(parameters);
    } catch (const DatabaseError&) {
      // Only a lost link leads on to a new attachment; any other failure, with the link intact,
      // reaches the caller.
      if (!current.Broken() || enlisted_here) throw;
    }
  }
  // When the database cannot be reached yet, the broken attachment stays: the next action
  // tries again.
  std::shared_ptr<fb::Attachment> fresh = fb::Attachment::Open(current.Key());
  fresh->ForgetPrepared(prepared_generation);
  attachment = std::move(fresh);
  Tell({.kind = ConnectionEvent::Kind::Open, .path = path});
  // Outside the try, so a second failure is thrown instead of attaching again.
  return attachment->Start(parameters);
}

Transaction* Connection::Impl::Enlisted() const {
  // A connection pointed at another database meanwhile gets null here, and its statements run
  // apart from the enlisted transaction.
  const bool here = enlisted != nullptr && attachment.get() == enlisted_attachment;
  return here && enlisted->Active() ? enlisted : nullptr;
}

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() {
  // A moved-from connection has no Impl, and Close would dereference it.
  if (impl_) Close();
}

Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (impl_) Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

void Connection::SetPath(std::string path) {
  if (IsOpen()) throw std::logic_error("the connection must be closed to change its path");
  impl_->path = std::move(path);
}

const std::string& Connection::Path() const { return impl_->path; }

void Connection::SetCredentials(std::string user, std::string password) {
  impl_->user = std::move(user);
  impl_->password = std::move(password);
}

const std::string& Connection::UserName() const { return impl_->user; }

void Connection::Open() {
  if (IsOpen()) return;
  const fb::AttachmentKey key{impl_->path, impl_->user, impl_->password};
  std::shared_ptr<fb::Attachment> attachment = impl_->pool.Take(key);
  // The engine in this process cannot lose its link; a server's may have gone meanwhile.
  const bool embedded = key.path.find(':') == std::string::npos;
  if (attachment && !embedded && !attachment->Alive()) attachment.reset();
  // If attaching throws, the member is still null and the connection stays closed, with no open
  // told.
  impl_->attachment = attachment ? std::move(attachment) : fb::Attachment::Open(key);
  impl_->attachment->ForgetPrepared(impl_->prepared_generation);
  impl_->Tell({.kind = ConnectionEvent::Kind::Open, .path = impl_->path});
}

void Connection::Close() noexcept {
  // Moved out first, so IsOpen is already false when the observer hears of the close, and a second
  // Close returns without telling anything.
  std::shared_ptr<fb::Attachment> attachment = std::move(impl_->attachment);
  if (!attachment) return;
  impl_->pool.Park(std::move(attachment));
  impl_->Tell({.kind = ConnectionEvent::Kind::Close});
}

bool Connection::IsOpen() const { return impl_->attachment != nullptr; }

void Connection::SetIdleTime(std::chrono::milliseconds idle) { impl_->pool.SetIdleTime(idle); }

void Connection::ReleaseIdle() noexcept { impl_->pool.ReleaseIdle(); }

void Connection::ForgetPrepared() {
  // Parked attachments are not visited: with the counter going from 3 to 4, one left at 3 is
  // handed 4 when Open takes it back.
  ++impl_->prepared_generation;
  if (impl_->attachment) impl_->attachment->ForgetPrepared(impl_->prepared_generation);
}

std::size_t Connection::IdleAttachments() const { return impl_->pool.Parked(); }

void Connection::SetObserver(ConnectionObserver observer) { impl_->observer = std::move(observer); }

// The transaction starts before the statement is told: a start may attach anew, which the
// observer is told of first.
Rows Connection::Query(std::string_view sql, const Params& params) {
  if (Transaction* enlisted = impl_->Enlisted()) return enlisted->Query(sql, params);
  if (impl_->read_scopes > 0) {
    ITransaction* reads = impl_->SharedRead();
    impl_->TellStatement(sql, params);
    fb::Attachment& attachment = impl_->Current();
    // Anything but a plain select, such as a procedure that writes, cannot use the read-only
    // transaction and falls through to one of its own.
    if (attachment.IsSelect(reads, sql)) return attachment.Run(reads, sql, params).rows;
    ITransaction* transaction = impl_->Start(AloneParameters());
    return RunAlone(impl_->Current(), transaction, sql, params).rows;
  }
  ITransaction* transaction = impl_->Start(AloneParameters());
  impl_->TellStatement(sql, params);
  return RunAlone(impl_->Current(), transaction, sql, params).rows;
}

std::uint64_t Connection::Execute(std::string_view sql, const Params& params) {
  // Read scopes play no part here: outside an enlistment, Execute commits by itself even while a
  // scope is open.
  if (Transaction* enlisted = impl_->Enlisted()) return enlisted->Execute(sql, params);
  ITransaction* transaction = impl_->Start(AloneParameters());
  impl_->TellStatement(sql, params);
  return RunAlone(impl_->Current(), transaction, sql, params).affected;
}

void CreateDatabase(const std::string& path, const std::string& user, const std::string& password) {
  fb::Translated([&] {
    fb::Status status;
    fb::AttachParameters parameters(status, path, user, password);
    parameters.ForCreation(status);
    IAttachment* attachment = fb::Provider()->createDatabase(
        status.get(), path.c_str(), parameters.size(status), parameters.data(status));
    fb::Ref<IAttachment> created(attachment);
    created->detach(status.get());
    // A successful detach also gives up the interface, so the Ref must not release it again.
    created.Forget();
  });
}

}  // namespace db
