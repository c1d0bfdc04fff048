/*
 * Converts between the program's values and the message buffers that Firebird statements take and
 * give. For input, each value is described by its own type and the buffer is laid out from that
 * description, which leaves the conversion to the column's type to Firebird. For output, the
 * statement's own description is kept, and Read decodes the buffer into a Row. A blob is just an
 * id in the buffer: its content is written or read separately, which is why both directions need
 * the attachment and the transaction.
 */
#include "db/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace db::fb {
namespace {

using namespace Firebird;
using namespace std::chrono;

// Firebird counts days from 17 November 1858 and times in tenths of a millisecond.
constexpr local_days kDayZero{year{1858} / November / 17};
constexpr std::int64_t kMicrosecondsPerTimeUnit = 100;
// A blob is written in pieces no larger than a segment may be.
constexpr std::size_t kSegment = 32768;

// Copies the bytes instead of casting the pointer, as a place in a byte buffer need not be aligned
// for T.
template <class T>
T Load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void Store(unsigned char* at, const T& value) {
  std::memcpy(at, &value, sizeof value);
}

// Day zero gives 0, the day after it 1, and earlier days are negative.
ISC_DATE EncodeDate(local_days day) {
  const auto count = (day - kDayZero).count();
  if (!std::in_range<ISC_DATE>(count)) throw std::invalid_argument("date out of range");
  return static_cast<ISC_DATE>(count);
}

ISC_TIMESTAMP EncodeTimestamp(const Timestamp& stamp) {
  // floor, not a cast, keeps the time of day from going negative before 1970: 31 December 1969
  // 18:00 stays on that day with 648000000 units, where rounding toward zero would give 1 January
  // and minus six hours.
  const auto day = floor<days>(stamp);
  // What is finer than a unit is cut off: 1.23456 seconds become 12345 units.
  const auto time = (stamp - day).count() / kMicrosecondsPerTimeUnit;
  return {EncodeDate(day), static_cast<ISC_TIME>(time)};
}

Date DecodeDate(ISC_DATE date) { return Date{kDayZero + days{date}}; }

Timestamp DecodeTimestamp(ISC_DATE date, ISC_TIME time) {
  // The 64-bit constant makes the product 64-bit; the last unit of a day, 863999999, times 100
  // would overflow 32 bits.
  return Timestamp{kDayZero + days{date}} + microseconds{time * kMicrosecondsPerTimeUnit};
}

// Sets subtype and scale to zero on purpose: the builder starts from the parameter's own
// description, and with a scale of -2 left in place the integer 5 would be taken as 0.05.
void Describe(Status& status, IMetadataBuilder* builder, unsigned index, unsigned type,
              unsigned length, unsigned char_set = 0) {
  builder->setType(status.get(), index, type);
  builder->setSubType(status.get(), index, 0);
  builder->setLength(status.get(), index, length);
  builder->setScale(status.get(), index, 0);
  builder->setCharSet(status.get(), index, char_set);
}

void DescribeValue(Status& status, IMetadataBuilder* builder, unsigned index, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t>) {
          Describe(status, builder, index, SQL_INT64, sizeof(ISC_INT64));
        } else if constexpr (std::is_same_v<T, double>) {
          Describe(status, builder, index, SQL_DOUBLE, sizeof(double));
        } else if constexpr (std::is_same_v<T, std::string>) {
          // An empty text is described with length 1; its real length, 0, goes into the buffer in
          // StoreValue.
          const auto length = std::max<std::size_t>(v.size(), 1);
          // The limit is in bytes, so an accented letter in UTF-8 counts as two.
          if (length > 32765) throw std::invalid_argument("text parameter longer than 32765 bytes");
          Describe(status, builder, index, SQL_VARYING, static_cast<unsigned>(length), kUtf8);
        } else if constexpr (std::is_same_v<T, Date>) {
          Describe(status, builder, index, SQL_TYPE_DATE, sizeof(ISC_DATE));
        } else if constexpr (std::is_same_v<T, Timestamp>) {
          Describe(status, builder, index, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
        }
      },
      value.data());
}

// Must write the very layout DescribeValue announced for the same type; a change to one needs the
// same change in the other.
void StoreValue(unsigned char* at, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          Store(at, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          // A varying text is a two-byte length and then the bytes, without a terminator: "abc"
          // takes five bytes.
          Store(at, static_cast<ISC_USHORT>(v.size()));
          std::memcpy(at + sizeof(ISC_USHORT), v.data(), v.size());
        } else if constexpr (std::is_same_v<T, Date>) {
          // Without this check 31 February 2023 would silently turn into 3 March in the conversion
          // to days.
          if (!v.ok()) throw std::invalid_argument("invalid date");
          Store(at, EncodeDate(local_days{v}));
        } else if constexpr (std::is_same_v<T, Timestamp>) {
          Store(at, EncodeTimestamp(v));
        }
      },
      value.data());
}

ISC_QUAD WriteBlob(Status& status, IAttachment* attachment, ITransaction* transaction,
                   const std::string& text) {
  ISC_QUAD id{};
  Ref<IBlob> blob(attachment->createBlob(status.get(), transaction, &id, 0, nullptr));
  // A text of 70000 bytes goes out as pieces of 32768, 32768 and 4464. An empty text writes no
  // piece and gives an empty blob, which is not a null.
  for (std::size_t at = 0; at < text.size(); at += kSegment) {
    const std::size_t piece = std::min(kSegment, text.size() - at);
    blob->putSegment(status.get(), static_cast<unsigned>(piece), text.data() + at);
  }
  blob->close(status.get());
  // close has released the blob by now; had it thrown, Ref would still hold the reference and
  // release it.
  blob.Forget();
  return id;
}

std::string ReadBlob(Status& status, IAttachment* attachment, ITransaction* transaction,
                     ISC_QUAD id) {
  std::string text;
  Ref<IBlob> blob(attachment->openBlob(status.get(), transaction, &id, 0, nullptr));
  char piece[kSegment];
  for (;;) {
    unsigned length = 0;
    const int result = blob->getSegment(status.get(), sizeof piece, piece, &length);
    // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes with the
    // next call, so the piece is kept and the loop goes on. Errors throw from the status and do
    // not get here.
    if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT) break;
    text.append(piece, length);
  }
  blob->close(status.get());
  blob.Forget();
  return text;
}

// A NUMERIC or DECIMAL: the integer times ten to the scale.
double Scaled(std::int64_t number, int scale) {
  // Scale -2 makes the factor 100, so 12345 becomes 123.45.
  double factor = 1;
  for (int i = 0; i < std::abs(scale); ++i) factor *= 10;
  // Dividing by an exact power of ten gives the double nearest to the decimal value.
  return scale < 0 ? static_cast<double>(number) / factor : static_cast<double>(number) * factor;
}

}  // namespace

// Names and values run in parallel, one entry for each parameter in the statement's order; a null
// pointer counts as a null value. Blobs are created here, before the statement runs, in the
// transaction passed in.
InputMessage::InputMessage(Status& status, IAttachment* attachment, ITransaction* transaction,
                           IStatement* statement, const std::vector<std::string>& names,
                           const std::vector<const Value*>& values) {
  Ref<IMessageMetadata> wanted(statement->getInputMetadata(status.get()));
  const unsigned count = wanted->getCount(status.get());
  if (count != values.size()) {
    throw std::invalid_argument("the statement has " + std::to_string(count) +
                                " parameters where its text names " +
                                std::to_string(values.size()));
  }
  // Without parameters metadata_ and buffer_ stay empty.
  if (count == 0) return;

  const auto is_blob = [&](unsigned i) { return wanted->getType(status.get(), i) == SQL_BLOB; };
  const auto given = [&](unsigned i) { return values[i] != nullptr && !values[i]->IsNull(); };
  // A null keeps the parameter's own description; a blob parameter gets a blob id.
  Ref<IMetadataBuilder> builder(wanted->getBuilder(status.get()));
  for (unsigned i = 0; i < count; ++i) {
    if (given(i) && !is_blob(i)) DescribeValue(status, builder.get(), i, *values[i]);
  }
  // The offsets depend on the types just described, so from here on they are asked of metadata_,
  // not of wanted.
  metadata_ = Ref<IMessageMetadata>(builder->getMetadata(status.get()));
  buffer_.assign(metadata_->getMessageLength(status.get()), 0);

  for (unsigned i = 0; i < count; ++i) {
    unsigned char* at = buffer_.data() + metadata_->getOffset(status.get(), i);
    // The null indicator is -1 for a null and 0 for a value; a null's own bytes stay zero.
    Store(buffer_.data() + metadata_->getNullOffset(status.get(), i),
          static_cast<ISC_SHORT>(given(i) ? 0 : -1));
    if (!given(i)) continue;
    if (is_blob(i)) {
      const auto* text = std::get_if<std::string>(&values[i]->data());
      if (text == nullptr) {
        throw std::invalid_argument("parameter :" + names[i] + " is a BLOB and takes a text");
      }
      Store(at, WriteBlob(status, attachment, transaction, *text));
    } else {
      StoreValue(at, *values[i]);
    }
  }
}

// A statement without output columns leaves columns_ null, and Read must not be called on it.
OutputMessage::OutputMessage(Status& status, IStatement* statement) {
  Ref<IMessageMetadata> given(statement->getOutputMetadata(status.get()));
  const unsigned count = given->getCount(status.get());
  if (count == 0) return;

  auto columns = std::make_shared<std::vector<std::string>>();
  for (unsigned i = 0; i < count; ++i) columns->push_back(given->getAlias(status.get(), i));
  metadata_ = std::move(given);
  buffer_.assign(metadata_->getMessageLength(status.get()), 0);
  // Shared by the rows read, so that the names are stored once and not per row.
  columns_ = std::move(columns);
}

// The values are copied out of the buffer, so the buffer can take the next row while earlier rows
// live on.
Row OutputMessage::Read(Status& status, IAttachment* attachment, ITransaction* transaction) const {
  std::vector<Value> values;
  values.reserve(columns_->size());
  for (unsigned i = 0; i < columns_->size(); ++i) {
    values.push_back(ReadColumn(status, attachment, transaction, i));
  }
  return Row(columns_, std::move(values));
}

Value OutputMessage::ReadColumn(Status& status, IAttachment* attachment, ITransaction* transaction,
                                unsigned index) const {
  IMessageMetadata* meta = metadata_.get();
  // The indicator comes first, as the bytes of a null column carry no value.
  if (Load<ISC_SHORT>(buffer_.data() + meta->getNullOffset(status.get(), index)) != 0) {
    return {};
  }
  const unsigned char* at = buffer_.data() + meta->getOffset(status.get(), index);
  const int scale = meta->getScale(status.get(), index);
  // Whole numbers stay integers; a scaled one becomes a double, so 1250 with scale -2 is 12.5.
  const auto number = [&](std::int64_t n) {
    return scale == 0 ? Value(n) : Value(Scaled(n, scale));
  };
  switch (meta->getType(status.get(), index)) {
    case SQL_TEXT: {
      // CHAR comes padded to its length in bytes; the blanks are not part of the value.
      std::string_view text(reinterpret_cast<const char*>(at),
                            meta->getLength(status.get(), index));
      const auto end = text.find_last_not_of(' ');
      // A column of blanks alone finds no last character and gives an empty text.
      return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    }
    case SQL_VARYING:
      return std::string(reinterpret_cast<const char*>(at) + sizeof(ISC_USHORT),
                         Load<ISC_USHORT>(at));
    case SQL_SHORT:
      return number(Load<ISC_SHORT>(at));
    case SQL_LONG:
      return number(Load<ISC_LONG>(at));
    case SQL_INT64:
      return number(Load<ISC_INT64>(at));
    case SQL_FLOAT:
      return static_cast<double>(Load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return Load<double>(at);
    case SQL_BOOLEAN:
      // There is no boolean among the values; true becomes 1 and false 0.
      return static_cast<std::int64_t>(Load<FB_BOOLEAN>(at) != 0);
    case SQL_TYPE_DATE:
      return DecodeDate(Load<ISC_DATE>(at));
    case SQL_TYPE_TIME:
      // A time without a day becomes a Timestamp on kZeroDate.
      return DecodeTimestamp(EncodeDate(local_days{kZeroDate}), Load<ISC_TIME>(at));
    case SQL_TIMESTAMP: {
      const auto stamp = Load<ISC_TIMESTAMP>(at);
      return DecodeTimestamp(stamp.timestamp_date, stamp.timestamp_time);
    }
    case SQL_BLOB:
      // The content is fetched at once, so the Row does not depend on the transaction afterwards.
      return ReadBlob(status, attachment, transaction, Load<ISC_QUAD>(at));
    default:
      // Arrays; the host's schema has none.
      throw std::invalid_argument("column " + (*columns_)[index] + ": type not supported");
  }
}

}  // namespace db::fb
