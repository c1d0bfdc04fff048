/*
 * Turns exceptions into entries in a log file and into message boxes, and checks both results.
 * Some tests call LogError directly with a fixed time, so that the bytes of the file can be
 * compared exactly; others hand an exception to ReportError and then look at the three places it
 * affects: the log in the test's folder, the boxes recorded by the headless UI, and the state of
 * the database connection. ErrorKind and ErrorMessage are also checked alone, as the source of the
 * kind and text that a report carries. The fixture is built anew for each test, so a log holds
 * just the reports of one test.
 */
#include "window/error_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "db/error.h"
#include "forms/form.h"
#include "forms/headless_ui.h"
#include "support/database_test.h"
#include "support/files.h"
#include "support/server_test.h"

namespace {
namespace fs = std::filesystem;

using testsupport::ReadFile;

// 15/03/2024 14:05:09 in the local time zone, whatever it is.
std::chrono::system_clock::time_point FixedTime() {
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 14;
  local.tm_min = 5;
  local.tm_sec = 9;
  // A negative value makes mktime work out whether daylight saving applies on that day. A fixed 0
  // or 1 could move the hour in some time zones, and the log would no longer show 14:05:09.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Runs the action and hands back what it threw with its dynamic type intact, which is what
// ErrorKind has to tell apart. An action that throws nothing gives a null pointer; the tables and
// assertions that expect another kind then fail, because null is named "UnknownError". A value the
// action returns is dropped.
template <class Action>
std::exception_ptr Thrown(Action action) {
  try {
    action();
  } catch (...) {
    // The pointer shares ownership of the exception, so it stays valid after the handler ends.
    return std::current_exception();
  }
  return nullptr;
}

// The tail that the box shows after the message, joined without any other separator. It begins
// with two bare carriage returns, not with line feeds.
const std::string kInformation = "\r\rPara mais informações fale com o Administrador do Sistema";

class ErrorLogTest : public testsupport::DatabaseTest {
 protected:
  // Describes a report made from the window while eCodigo has the focus. Tests read the outcome
  // from the fixture's ui and connection after the call, and from the log in Folder().
  window::ErrorContext Context() {
    return {.ui = ui,
            .connection = connection,
            .log_folder = Folder(),
            .window_caption = "Cálculos de Produtos",
            .focused_control = "eCodigo"};
  }
  // Firebird gives each attachment its own number. A changed number therefore proves a
  // reconnection, even when the path and the open state look the same as before.
  static long long Attachment(db::Connection& connection) {
    return connection.Query("select current_connection as id from rdb$database")[0].Int64("id");
  }
  fs::path Log() const { return Folder() / window::kErrorLogName; }

  forms::HeadlessUi ui;
  // Declared ahead of connection, whose initializer uses it: members are initialized in the order
  // of their declaration.
  const std::string database = NewHostDatabase();
  db::Connection connection = Connect(database);
};

// The text goes in as UTF-8 and comes out with one byte per character, in the Windows-1252 code
// page. The first report in a file opens with a line of equals signs, a later one with an empty
// line and a line of dashes.
TEST_F(ErrorLogTest, WritesTheFirstAndLaterReportsInTheHostsFormat) {
  // The euro sign exists in the code page as 0x80, while the Chinese character does not and
  // becomes a question mark. The lone line feed is written as a carriage return and line feed.
  window::LogError(Folder(), {.message = "Preço inválido: 12,5 €\nsegunda linha 中",
                              .kind = "ConversionError",
                              .focused_control = "VlCalculado1",
                              .window_caption = "Cálculos de Produtos",
                              .time = FixedTime()});
  // The literal is split after \xF3 because a hex escape takes in every hex digit that follows,
  // and the d of "dulo" is one.
  const std::string first =
      "==============================================================\r\n"
      "\r\n"
      "DATA/HORA............: 15/03/2024 14:05:09\r\n"
      "Tipo de Erro.........: ConversionError\r\n"
      "Descri\xE7\xE3o............: Pre\xE7o inv\xE1lido: 12,5 \x80\r\n"
      "segunda linha ?\r\n"
      "Objeto com foco......: VlCalculado1\r\n"
      "M\xF3"
      "dulo...............: C\xE1lculos de Produtos\r\n"
      "\r\n";
  EXPECT_EQ(ReadFile(Log()), first);

  // This message already has a carriage return before its line feed, which must not be doubled.
  // The 61 seconds carry into the minutes: 14:05:09 becomes 14:06:10. The empty control name still
  // leaves its label and the space after it.
  window::LogError(Folder(), {.message = "lock conflict on no wait transaction\r\ndeadlock",
                              .kind = "DatabaseError",
                              .focused_control = "",
                              .window_caption = "Cálculos",
                              .time = FixedTime() + std::chrono::seconds(61)});
  // Comparing the whole file also shows that the second report was appended and left the first one
  // unchanged.
  EXPECT_EQ(ReadFile(Log()),
            first +
                "\r\n"
                "--------------------------------------------------------------\r\n"
                "\r\n"
                "DATA/HORA............: 15/03/2024 14:06:10\r\n"
                "Tipo de Erro.........: DatabaseError\r\n"
                "Descri\xE7\xE3o............: lock conflict on no wait transaction\r\n"
                "deadlock\r\n"
                "Objeto com foco......: \r\n"
                "M\xF3"
                "dulo...............: C\xE1lculos\r\n"
                "\r\n");
}

TEST_F(ErrorLogTest, TextThatIsNotUtf8BecomesQuestionMarks) {
  // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte sequence that the end of the text cuts
  // short. Each gives one question mark, so the text becomes "a?b?". The split literal keeps the b
  // out of the hex escape.
  window::LogError(Folder(), {.message = "a\xFF"
                                         "b\xC3",
                              .time = FixedTime()});
  EXPECT_NE(ReadFile(Log()).find("Descri\xE7\xE3o............: a?b?\r\n"), std::string::npos);
}

TEST_F(ErrorLogTest, NamesTheKindsOfErrors) {
  // The number cases throw std::invalid_argument and std::out_of_range, which both derive from
  // std::logic_error, yet a plain logic_error is just "Error". The conversion types must therefore
  // be recognized themselves and not through their base. Likewise, the filesystem error of the
  // missing file counts by its base, std::system_error.
  const struct {
    const char* name;
    std::exception_ptr error;
    const char* kind;
  } cases[] = {
      {"database", Thrown([&] { connection.Query("select nada from rdb$database"); }),
       "DatabaseError"},
      {"column read as a number",
       Thrown([&] { connection.Query("select 'abc' as t from rdb$database")[0].Int("t"); }),
       "ConversionError"},
      {"number text", Thrown([] { return std::stod("R$ 12,50"); }), "ConversionError"},
      {"number too large", Thrown([] { return std::stoi("99999999999999999999"); }),
       "ConversionError"},
      {"form", Thrown([] { forms::Form("TFormPrincipal").Get("eNada"); }), "FormError"},
      {"file", Thrown([&] { return fs::file_size(Folder() / "nada.txt"); }), "SystemError"},
      {"memory", std::make_exception_ptr(std::bad_alloc()), "OutOfMemory"},
      {"other std::exception", std::make_exception_ptr(std::runtime_error("x")), "Error"},
      {"logic error", std::make_exception_ptr(std::logic_error("x")), "Error"},
      {"not a std::exception", std::make_exception_ptr(42), "UnknownError"},
      {"no error", nullptr, "UnknownError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(window::ErrorKind(c.error), c.kind);
  }
  EXPECT_EQ(window::ErrorMessage(std::make_exception_ptr(std::runtime_error("Falhou"))), "Falhou");
  // An int carries no text, so a fixed message stands in for it.
  EXPECT_EQ(window::ErrorMessage(std::make_exception_ptr(42)), "Erro desconhecido");
}

TEST_F(ErrorLogTest, ReportsLogsAndShowsTheError) {
  const std::exception_ptr error =
      Thrown([&] { connection.Query("select nada from rdb$database"); });
  const std::string message = window::ErrorMessage(error);
  window::ReportError(Context(), error);

  // Stops the test here if no box was shown, since the next line indexes the list.
  ASSERT_EQ(ui.Messages().size(), 1u);
  const forms::Message& box = ui.Messages()[0].message;
  EXPECT_EQ(box.text, message + kInformation);
  EXPECT_EQ(box.caption, "Cálculos de Produtos");
  EXPECT_EQ(box.icon, forms::Icon::Information);
  EXPECT_EQ(box.buttons, forms::Buttons::Ok);

  const std::string log = ReadFile(Log());
  // ReportError takes no time from the caller, so only the shape of the date can be checked:
  // twelve dots, then two-digit day and month, a four-digit year and the time.
  EXPECT_THAT(log, testing::ContainsRegex("\r\nDATA/HORA\\.{12}: [0-9]{2}/[0-9]{2}/[0-9]{4} "
                                          "[0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"));
  EXPECT_NE(log.find("\r\nTipo de Erro.........: DatabaseError\r\n"), std::string::npos);
  EXPECT_NE(log.find("\r\nObjeto com foco......: eCodigo\r\n"), std::string::npos);
  EXPECT_NE(log.find("\r\nM\xF3"
                     "dulo...............: C\xE1lculos de Produtos\r\n\r\n"),
            std::string::npos);
  // The database's message has several lines, and each must end in a carriage return and line feed
  // in the log. Firebird folds the unquoted name nada to upper case.
  EXPECT_NE(log.find("\r\n-Column unknown\r\n-NADA\r\n"), std::string::npos) << log;
}

// The word "deadlock" in lower case, anywhere in the message, brings on the reconnection. The
// error code and the SQL state are the same in each case, so the text alone decides.
TEST_F(ErrorLogTest, ReconnectsAfterADeadlockOnly) {
  const struct {
    const char* message;
    bool reconnects;
  } cases[] = {
      {"deadlock\nupdate conflicts with concurrent update", true},
      {"lock conflict: deadlock", true},
      {"Deadlock\nupdate conflicts with concurrent update", false},
      {"DEADLOCK", false},
      {"update conflicts with concurrent update", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Read again in each round, because the cases share one connection and one UI: an earlier case
    // may have changed the attachment, and its box is still in the list.
    const long long before = Attachment(connection);
    const std::size_t boxes = ui.Messages().size();
    window::ReportError(Context(),
                        std::make_exception_ptr(db::DatabaseError(c.message, 335544336, "40001")));
    // The connection has to be open in both outcomes, and Attachment below needs it to run its
    // query.
    ASSERT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.Path(), database);
    EXPECT_EQ(Attachment(connection) != before, c.reconnects);
    ASSERT_EQ(ui.Messages().size(), boxes + 1);
    EXPECT_EQ(ui.Messages().back().message.text, c.message + kInformation);
  }
  const std::string log = ReadFile(Log());
  EXPECT_NE(log.find("Descri\xE7\xE3o............: DEADLOCK\r\n"), std::string::npos);
}

TEST_F(ErrorLogTest, AFailedReconnectionStillLogsAndShowsTheError) {
  // The open connection keeps working on the unlinked file, but a new one cannot find it by its
  // path. The reconnection that the deadlock text calls for is therefore bound to fail.
  fs::remove(database);
  const std::string message = "deadlock\nupdate conflicts with concurrent update";
  EXPECT_NO_THROW(window::ReportError(
      Context(), std::make_exception_ptr(db::DatabaseError(message, 335544336, "40001"))));
  // The old attachment is given up before the new one is tried, so the failure leaves the
  // connection closed, though with its path still set.
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_EQ(connection.Path(), database);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].message.text, message + kInformation);
  EXPECT_NE(ReadFile(Log()).find("Descri\xE7\xE3o............: deadlock\r\nupdate conflicts"),
            std::string::npos);
}

// Four ways for the log to be unwritable. In each, ReportError must not throw and must still show
// exactly one box with the usual text.
TEST_F(ErrorLogTest, ALogThatCannotBeWrittenLosesOnlyTheReport) {
  const fs::path read_only = Folder() / "somente-leitura";
  fs::create_directories(read_only);
  std::ofstream(read_only / window::kErrorLogName) << "antigo";
  chmod((read_only / window::kErrorLogName).c_str(), 0444);
  chmod(read_only.c_str(), 0555);
  // Gives the folder its write permission back on every way out of the test, including the early
  // return of a failed ASSERT. Without it, the files inside could not be deleted afterwards by an
  // ordinary user.
  struct Writable {
    fs::path folder;
    ~Writable() { chmod(folder.c_str(), 0755); }
  } writable_again{read_only};
  const fs::path log_is_a_folder = Folder() / "pasta";
  // A folder takes the log's name, so opening that name for writing fails.
  fs::create_directories(log_is_a_folder / window::kErrorLogName);
  const fs::path regular_file = Folder() / "arquivo";
  std::ofstream(regular_file) << "x";

  const struct {
    const char* name;
    fs::path folder;
  } cases[] = {
      {"read-only file in a read-only folder", read_only},
      {"the log's name is a folder", log_is_a_folder},
      {"missing folder", Folder() / "nada" / "mais"},
      {"the folder is a file", regular_file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window::ErrorContext context = Context();
    context.log_folder = c.folder;
    const std::size_t boxes = ui.Messages().size();
    EXPECT_NO_THROW(
        window::ReportError(context, std::make_exception_ptr(std::runtime_error("Falhou"))));
    ASSERT_EQ(ui.Messages().size(), boxes + 1);
    EXPECT_EQ(ui.Messages().back().message.text, "Falhou" + kInformation);
  }
  // The failed attempts must leave no traces: the folder is not replaced, the missing folders are
  // not created, and the plain file keeps its content.
  EXPECT_TRUE(fs::is_directory(log_is_a_folder / window::kErrorLogName));
  EXPECT_FALSE(fs::exists(Folder() / "nada"));
  EXPECT_EQ(ReadFile(regular_file), "x");
}

class ErrorLogServerTest : public testsupport::ServerTest {};

TEST_F(ErrorLogServerTest, ARefusedLoginKeepsThePasswordOutOfTheLogAndTheBox) {
  const std::string password = "segredo 'errado'";
  db::Connection connection;
  connection.SetPath(NewServerDatabase());
  connection.SetCredentials(Server().user, password);
  const std::exception_ptr refused = Thrown([&] { connection.Open(); });
  // Had the login succeeded, the pointer would be null and the kind "UnknownError", so the test
  // would end here and not pass for the wrong reason.
  ASSERT_EQ(window::ErrorKind(refused), "DatabaseError");

  forms::HeadlessUi ui;
  window::ReportError({.ui = ui,
                       .connection = connection,
                       .log_folder = Folder(),
                       .window_caption = "Cálculos",
                       .focused_control = ""},
                      refused);
  const std::string log = ReadFile(Folder() / window::kErrorLogName);
  // Finding the server's own text first shows that the report was written; the search for the
  // password below would also succeed on an empty log.
  EXPECT_NE(log.find("Your user name and password are not defined"), std::string::npos) << log;
  EXPECT_EQ(log.find("segredo"), std::string::npos) << log;
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].message.text.find("segredo"), std::string::npos);
}

}  // namespace
