/*
 * Runs one statement from named parameters to finished rows, inside a transaction that lasts only
 * for the call. The names are resolved and checked against the given values first, so a wrong
 * parameter throws before a transaction is started. The statement is then prepared, its messages
 * are built from it, and its rows are read out of one reused buffer. The commit comes last, and an
 * exception before it leaves the rollback to the destructor of Transaction.
 */
#include "db/statement.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "db/messages.h"
#include "db/named_parameters.h"
#include "db/text_case.h"

namespace db::fb {
namespace {

using namespace Firebird;

// Read committed, record version, wait: each statement sees what others committed before it.
constexpr unsigned char kTransactionParameters[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};

// The value for each marker, in order; a name given no value reads null.
std::vector<const Value*> Arrange(const std::vector<std::string>& names, const Params& params) {
  // The pointers lead into `params`, which must outlive their use. With names {A, B, A} and a
  // value for b only, the result is {null, b, null}.
  std::vector<const Value*> values(names.size(), nullptr);
  for (std::size_t p = 0; p < params.size(); ++p) {
    const std::string name = UpperCase(params[p].name);
    // Comparing with the earlier parameters covers each pair once. Case is ignored, so "id" and
    // "ID" count as the same name.
    for (std::size_t q = 0; q < p; ++q) {
      if (EqualsIgnoringCase(params[q].name, name)) {
        throw std::invalid_argument("parameter :" + params[p].name + " is given twice");
      }
    }
    bool named = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The search goes on after a match, because a name may stand at several markers and each
      // needs the value. The names are already in upper case, so a plain comparison is enough.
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

// Commits on Commit(); rolls back when left any other way.
class Transaction {
 public:
  Transaction(Status& status, IAttachment* attachment)
      : transaction_(attachment->startTransaction(status.get(), sizeof kTransactionParameters,
                                                  kTransactionParameters)) {}
  ~Transaction() {
    if (transaction_ == nullptr) return;
    // A status of its own that records errors instead of throwing them, since this may run while
    // another exception unwinds.
    CheckStatusWrapper status(Master()->getStatus());
    transaction_->rollback(&status);
    // A successful rollback also releases the interface; after a failed one that is still to be
    // done here.
    if (status.getState() & IStatus::STATE_ERRORS) transaction_->release();
    status.dispose();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  ITransaction* get() const { return transaction_; }
  void Commit(Status& status) {
    transaction_->commit(status.get());
    // Cleared only once the commit has succeeded, which has released the interface. If the commit
    // throws, the pointer stays and the destructor rolls back.
    transaction_ = nullptr;
  }

 private:
  ITransaction* transaction_;
};

}  // namespace

StatementResult Run(IAttachment* attachment, std::string_view sql, const Params& params) {
  const PositionalSql positional = ToPositional(sql);
  const std::vector<const Value*> values = Arrange(positional.names, params);
  return Translated([&] {
    Status status;
    // Declared before the statement, the messages and the cursor, so that these are destroyed
    // first when an exception leaves the block.
    Transaction transaction(status, attachment);
    // The length 0 tells the server interface that the text ends at its null character.
    Ref<IStatement> statement(attachment->prepare(status.get(), transaction.get(), 0,
                                                  positional.sql.c_str(), kDialect,
                                                  IStatement::PREPARE_PREFETCH_METADATA));
    InputMessage input(status, attachment, transaction.get(), statement.get(), positional.names,
                       values);
    OutputMessage output(status, statement.get());
    StatementResult result;
    if (statement->getFlags(status.get()) & IStatement::FLAG_HAS_CURSOR) {
      Ref<IResultSet> cursor(statement->openCursor(
          status.get(), transaction.get(), input.metadata(), input.buffer(), output.metadata(), 0));
      // Each fetch overwrites the same buffer, so a row has to be read out before the next one.
      while (cursor->fetchNext(status.get(), output.buffer()) == IStatus::RESULT_OK) {
        result.rows.push_back(output.Read(status, attachment, transaction.get()));
      }
      cursor->close(status.get());
      // A successful close has already released the cursor, so the Ref must give it up. The same
      // holds for the statement after free.
      cursor.Forget();
    } else {
      // EXECUTE PROCEDURE and RETURNING give their outputs as one row.
      statement->execute(status.get(), transaction.get(), input.metadata(), input.buffer(),
                         output.metadata(), output.buffer());
      if (output.HasColumns()) {
        result.rows.push_back(output.Read(status, attachment, transaction.get()));
      }
    }
    // Has to be asked before free, while the statement still exists.
    result.affected = statement->getAffectedRecords(status.get());
    statement->free(status.get());
    statement.Forget();
    transaction.Commit(status);
    return result;
  });
}

}  // namespace db::fb
