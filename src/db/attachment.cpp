#include "db/attachment.h"

#include <stdexcept>
#include <utility>

#include "db/messages.h"
#include "db/named_parameters.h"
#include "db/text_case.h"

namespace db::fb {
namespace {

using namespace Firebird;

// Enough for every statement of a window, few enough that a stray loop of distinct texts
// cannot hold the server's memory.
constexpr std::size_t kPreparedLimit = 256;

// The failures after which the attachment no longer reaches its database.
bool LostLink(std::int64_t code) {
  switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_bad_db_handle:
      return true;
    default:
      return false;
  }
}

// The value for each marker, in order; a name given no value reads null.
std::vector<const Value*> Arrange(const std::vector<std::string>& names, const Params& params) {
  // The result points into `params`, which must outlive it.
  std::vector<const Value*> values(names.size(), nullptr);
  for (std::size_t p = 0; p < params.size(); ++p) {
    const std::string name = UpperCase(params[p].name);
    for (std::size_t q = 0; q < p; ++q) {
      if (EqualsIgnoringCase(params[q].name, name)) {
        throw std::invalid_argument("parameter :" + params[p].name + " is given twice");
      }
    }
    bool named = false;
    // The loop goes on after a match, as a name may stand in the statement more than once: with
    // the names A, B, A, a parameter `a` fills values 0 and 2. The comparison is exact against the
    // upper-cased name, so it relies on `names` being in upper case.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        values[i] = &params[p].value;
        named = true;
      }
    }
    if (!named) {
      throw std::invalid_argument("the statement has no parameter :" + params[p].name);
    }
  }
  return values;
}

}  // namespace

// A cached statement with what a run needs of it. The output buffer is shared by all runs of the
// statement, so a row has to be read before the next fetch or execute overwrites it.
struct Attachment::Prepared {
  Ref<IStatement> statement;
  std::vector<std::string> names;
  bool has_cursor = false;
  // Narrower than has_cursor: a SELECT FOR UPDATE has a cursor but a statement type of its own, so
  // this is false for it.
  bool select = false;
  OutputMessage output;
};

std::shared_ptr<Attachment> Attachment::Open(const AttachmentKey& key) {
  IAttachment* handle = Translated([&] {
    Status status;
    AttachParameters parameters(status, key.path, key.user, key.password);
    return Provider()->attachDatabase(status.get(), key.path.c_str(), parameters.size(status),
                                      parameters.data(status));
  });
  return std::make_shared<Attachment>(key, handle);
}

Attachment::Attachment(AttachmentKey key, IAttachment* handle)
    : key_(std::move(key)), handle_(handle) {}

Attachment::~Attachment() {
  // This wrapper records errors instead of throwing them, so a failing call here does not throw
  // out of the destructor.
  CheckStatusWrapper status(Master()->getStatus());
  for (auto& [sql, prepared] : prepared_) {
    // Over a lost link there is no point in asking the server to free statements; those left are
    // dropped with the map.
    if (broken_) break;
    prepared->statement->free(&status);
    if (status.getState() & IStatus::STATE_ERRORS) break;
    // A successful free has already given up the interface, so the Ref must let go of it without a
    // second release.
    prepared->statement.Forget();
  }
  prepared_.clear();
  // A failed free may have left its error in the status; the detach starts from an empty one.
  status.init();
  handle_->detach(&status);
  // A link that fails to detach (a server gone) is dropped all the same: nothing of it is
  // left to lose, as every transaction on it has ended.
  if (status.getState() & IStatus::STATE_ERRORS) handle_->release();
  status.dispose();
}

ITransaction* Attachment::Start(const std::vector<unsigned char>& parameters) {
  try {
    Status status;
    return handle_->startTransaction(status.get(), static_cast<unsigned>(parameters.size()),
                                     parameters.data());
  } catch (const FbException& e) {
    Fail(ErrorFrom(e.getStatus()));
  }
}

void Attachment::Fail(const DatabaseError& error) {
  // Set before the throw, so that AttachmentPool::Park later drops this attachment instead of
  // keeping it for reuse.
  if (LostLink(error.Code())) broken_ = true;
  throw error;
}

Attachment::Prepared& Attachment::Prepare(Status& status, ITransaction* transaction,
                                          std::string_view sql) {
  // The key is the text as given, before its names become markers, so two texts that differ by one
  // space are two entries. The reference returned holds until the cache is emptied, here or in
  // ForgetPrepared.
  if (const auto found = prepared_.find(sql); found != prepared_.end()) return *found->second;
  PositionalSql positional = ToPositional(sql);
  // With 256 statements cached, the next new text frees them all and then becomes the sole entry.
  if (prepared_.size() >= kPreparedLimit) {
    for (auto& [text, old] : prepared_) {
      old->statement->free(status.get());
      old->statement.Forget();
    }
    prepared_.clear();
  }
  Ref<IStatement> statement(handle_->prepare(status.get(), transaction, 0, positional.sql.c_str(),
                                             kDialect, IStatement::PREPARE_PREFETCH_METADATA));
  const bool has_cursor = statement->getFlags(status.get()) & IStatement::FLAG_HAS_CURSOR;
  const bool select = statement->getType(status.get()) == isc_info_sql_stmt_select;
  OutputMessage output(status, statement.get());
  auto prepared = std::make_unique<Prepared>(Prepared{
      std::move(statement), std::move(positional.names), has_cursor, select, std::move(output)});
  // Stored after every step above has succeeded, so a text that fails to prepare leaves no entry
  // behind.
  return *prepared_.emplace(std::string(sql), std::move(prepared)).first->second;
}

void Attachment::ForgetPrepared(int generation) {
  // Makes the call cheap when nothing changed. An attachment parked at generation 1 and reopened
  // by a connection at 2 empties its cache once, then matches.
  if (generation_ == generation) return;
  generation_ = generation;
  CheckStatusWrapper status(Master()->getStatus());
  for (auto& [sql, prepared] : prepared_) {
    prepared->statement->free(&status);
    if (status.getState() & IStatus::STATE_ERRORS) {
      status.init();
    } else {
      prepared->statement.Forget();
    }
  }
  status.dispose();
  prepared_.clear();
}

bool Attachment::IsSelect(ITransaction* transaction, std::string_view sql) {
  try {
    Status status;
    // The statement stays cached, so a Run of the same text that follows does not prepare it
    // again.
    return Prepare(status, transaction, sql).select;
  } catch (const FbException& e) {
    Fail(ErrorFrom(e.getStatus()));
  }
}

StatementResult Attachment::Run(ITransaction* transaction, std::string_view sql,
                                const Params& params) {
  try {
    Status status;
    Prepared& prepared = Prepare(status, transaction, sql);
    const std::vector<const Value*> values = Arrange(prepared.names, params);
    IStatement* statement = prepared.statement.get();
    InputMessage input(status, handle_, transaction, statement, prepared.names, values);
    OutputMessage& output = prepared.output;
    StatementResult result;
    if (prepared.has_cursor) {
      Ref<IResultSet> cursor(statement->openCursor(status.get(), transaction, input.metadata(),
                                                   input.buffer(), output.metadata(), 0));
      // The buffer holds one row, so each is read out before the next fetch.
      while (cursor->fetchNext(status.get(), output.buffer()) == IStatus::RESULT_OK) {
        result.rows.push_back(output.Read(status, handle_, transaction));
      }
      // Closing gives up the cursor's interface, hence the Forget; if a fetch throws instead, the
      // Ref still owns the cursor.
      cursor->close(status.get());
      cursor.Forget();
    } else {
      // EXECUTE PROCEDURE and RETURNING give their outputs as one row.
      statement->execute(status.get(), transaction, input.metadata(), input.buffer(),
                         output.metadata(), output.buffer());
      // A statement without output columns, such as a plain UPDATE, leaves the rows empty and
      // reports its count alone.
      if (output.HasColumns()) result.rows.push_back(output.Read(status, handle_, transaction));
    }
    result.affected = statement->getAffectedRecords(status.get());
    return result;
  } catch (const FbException& e) {
    Fail(ErrorFrom(e.getStatus()));
  }
}

bool Attachment::Alive() {
  if (broken_) return false;
  CheckStatusWrapper status(Master()->getStatus());
  handle_->ping(&status);
  const bool alive = !(status.getState() & IStatus::STATE_ERRORS);
  status.dispose();
  // A failed ping marks the attachment for good: later calls return false above without asking the
  // server.
  broken_ = !alive;
  return alive;
}

void Commit(ITransaction* transaction) {
  try {
    Status status;
    transaction->commit(status.get());
  } catch (const FbException& e) {
    // The error is copied before the rollback, which ends the transaction that the failed commit
    // left open. The handle is therefore spent whether this returns or throws.
    const DatabaseError error = ErrorFrom(e.getStatus());
    RollbackQuietly(transaction);
    throw error;
  }
}

void RollbackQuietly(ITransaction* transaction) noexcept {
  CheckStatusWrapper status(Master()->getStatus());
  transaction->rollback(&status);
  // A successful rollback gives up the handle itself; after a failed one it is released by hand.
  // Either way the caller must not use it again.
  if (status.getState() & IStatus::STATE_ERRORS) transaction->release();
  status.dispose();
}

std::vector<unsigned char> TransactionParameters(const TransactionOptions& options) {
  return Translated([&] {
    Status status;
    IXpbBuilder* builder = Util()->getXpbBuilder(status.get(), IXpbBuilder::TPB, nullptr, 0);
    try {
      builder->insertTag(status.get(), options.read_only ? isc_tpb_read : isc_tpb_write);
      builder->insertTag(status.get(), isc_tpb_read_committed);
      builder->insertTag(status.get(), isc_tpb_rec_version);
      builder->insertTag(status.get(), options.wait ? isc_tpb_wait : isc_tpb_nowait);
      // Firebird takes a lock timeout only together with wait. A timeout of zero adds no tag,
      // which leaves the wait without a limit of its own.
      if (options.wait && options.lock_timeout.count() > 0) {
        builder->insertInt(status.get(), isc_tpb_lock_timeout,
                           static_cast<int>(options.lock_timeout.count()));
      }
      const unsigned char* data = builder->getBuffer(status.get());
      // Copied out because the builder's buffer goes with dispose.
      std::vector<unsigned char> block(data, data + builder->getBufferLength(status.get()));
      builder->dispose();
      return block;
    } catch (...) {
      builder->dispose();
      throw;
    }
  });
}

}  // namespace db::fb
