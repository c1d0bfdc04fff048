#pragma once

// Private to db/: the messages that carry parameters to a statement and rows back.

#include <memory>
#include <string>
#include <vector>

#include "db/firebird.h"
#include "db/rows.h"
#include "db/value.h"

namespace db::fb {

// The parameters of a prepared statement, one value per marker (null where none is given).
// Each value is described by its own kind, so that the server converts it to the
// parameter's type by its own rules (an integer into a DOUBLE column, a text into a DATE);
// a text for a BLOB parameter is written into a new blob first.
class InputMessage {
 public:
  InputMessage(Status& status, Firebird::IAttachment* attachment,
               Firebird::ITransaction* transaction, Firebird::IStatement* statement,
               const std::vector<std::string>& names, const std::vector<const Value*>& values);

  // Both null when the statement has no parameters.
  Firebird::IMessageMetadata* metadata() const { return metadata_.get(); }
  unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

 private:
  Ref<Firebird::IMessageMetadata> metadata_;
  std::vector<unsigned char> buffer_;
};

// The columns of a statement's result and the buffer each row is fetched into.
class OutputMessage {
 public:
  OutputMessage(Status& status, Firebird::IStatement* statement);

  bool HasColumns() const { return metadata_.get() != nullptr; }
  // Both null when the statement returns no columns.
  Firebird::IMessageMetadata* metadata() const { return metadata_.get(); }
  unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

  // The row now in the buffer; blobs are read through the statement's transaction.
  Row Read(Status& status, Firebird::IAttachment* attachment,
           Firebird::ITransaction* transaction) const;

 private:
  Value ReadColumn(Status& status, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, unsigned index) const;

  Ref<Firebird::IMessageMetadata> metadata_;
  std::vector<unsigned char> buffer_;
  std::shared_ptr<const std::vector<std::string>> columns_;
};

}  // namespace db::fb
