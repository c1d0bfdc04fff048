#pragma once

// Private to db/: what a connection holds, shared with its transactions and read scopes.

#include <memory>
#include <string>
#include <vector>

#include "db/attachment.h"
#include "db/attachment_pool.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace db {

struct Connection::Impl {
  std::string path;
  std::string user;
  std::string password;
  std::shared_ptr<fb::Attachment> attachment;
  ConnectionObserver observer;
  // Raised by ForgetPrepared; an attachment taken back prepares anew when it is behind.
  int prepared_generation = 0;

  // The open read scopes, and the read-only transaction each database has in them.
  struct OpenRead {
    std::shared_ptr<fb::Attachment> attachment;
    Firebird::ITransaction* transaction;
  };
  int read_scopes = 0;
  std::vector<OpenRead> shared_reads;

  // The transaction of an Enlistment, and the attachment it runs on.
  Transaction* enlisted = nullptr;
  const fb::Attachment* enlisted_attachment = nullptr;

  // Declared last: its attachments go first, while the rest is still here.
  fb::AttachmentPool pool;

  ~Impl();

  void Tell(const ConnectionEvent& event) const {
    if (observer) observer(event);
  }
  // The attachment of the open connection; DatabaseError when it is closed.
  fb::Attachment& Current() const;
  // Starts a transaction on the current attachment. One that finds the link lost (a server
  // restarted) has written nothing, so the database is attached anew once, the observer told
  // of the open, and the transaction started there; not while an enlisted transaction runs on
  // the attachment, whose statements must not move elsewhere.
  Firebird::ITransaction* Start(const std::vector<unsigned char>& parameters);
  // The read-only transaction of the current database in the open read scopes.
  Firebird::ITransaction* SharedRead();
  // Commits the reads of the scopes that end.
  void EndSharedReads() noexcept;
  // The enlisted transaction when it is active and the connection is on its database.
  Transaction* Enlisted() const;
  void TellStatement(std::string_view sql, const Params& params) const {
    Tell({.kind = ConnectionEvent::Kind::Statement, .sql = sql, .params = params});
  }
};

}  // namespace db
