#pragma once

// Private to db/: one open attachment to a database, with the statements prepared on it.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/firebird.h"
#include "db/rows.h"
#include "db/transaction.h"
#include "db/value.h"

namespace db::fb {

// What identifies an attachment for reuse: the same database as the same user.
struct AttachmentKey {
  std::string path;
  std::string user;
  std::string password;

  bool operator==(const AttachmentKey&) const = default;
};

struct StatementResult {
  Rows rows;
  std::uint64_t affected = 0;
};

// Statements stay prepared on the attachment: a Firebird statement is prepared once and runs
// in any transaction of its attachment, as the metadata stood when it was prepared. The cache is
// bounded; when full it is emptied, as the statements of one window are few and the same ones come
// back.
class Attachment {
 public:
  static std::shared_ptr<Attachment> Open(const AttachmentKey& key);
  explicit Attachment(AttachmentKey key, Firebird::IAttachment* handle);
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  const AttachmentKey& Key() const { return key_; }
  Firebird::IAttachment* Handle() const { return handle_; }

  // Starts a transaction with the parameter block given. Failures throw DatabaseError; a
  // failure that lost the link marks the attachment broken.
  Firebird::ITransaction* Start(const std::vector<unsigned char>& parameters);
  // Runs one statement in the transaction. Failures throw DatabaseError; a failure that
  // lost the link to the database marks the attachment broken.
  StatementResult Run(Firebird::ITransaction* transaction, std::string_view sql,
                      const Params& params);
  // A plain select, which a read-only transaction can run; prepares it in the transaction.
  bool IsSelect(Firebird::ITransaction* transaction, std::string_view sql);

  // Prepares every statement anew from now on, so that a trigger or column changed since
  // applies, once for each new generation of the connection.
  void ForgetPrepared(int generation);

  // True once the link was lost: the attachment is then dropped instead of reused.
  bool Broken() const { return broken_; }
  // A round trip to the database; false (and broken) when it does not answer.
  bool Alive();

 private:
  struct Prepared;
  Prepared& Prepare(Status& status, Firebird::ITransaction* transaction, std::string_view sql);
  // Translates Firebird's exception, noting a lost link.
  [[noreturn]] void Fail(const DatabaseError& error);

  AttachmentKey key_;
  Firebird::IAttachment* handle_;
  std::map<std::string, std::unique_ptr<Prepared>, std::less<>> prepared_;
  bool broken_ = false;
  int generation_ = 0;
};

// Commits or rolls back a raw transaction; a failure to end it releases the handle all the same.
void Commit(Firebird::ITransaction* transaction);
void RollbackQuietly(Firebird::ITransaction* transaction) noexcept;

// The parameter block of a transaction with these options.
std::vector<unsigned char> TransactionParameters(const TransactionOptions& options);

}  // namespace db::fb
