#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace window {
class TFormPrincipal;
}

// calcprod-batch: a batch list imported from a spreadsheet and run on one store without
// anybody at the screen, as a clerk would with "Automático", "Importar Excel" and "Executar".
namespace cli {

// The exit statuses.
inline constexpr int kBatchAllDone = 0;      // every row "SIM"
inline constexpr int kBatchSomeNotDone = 1;  // some row "NÃO" (or not reached)
inline constexpr int kBatchError = 2;        // nothing run, or the run stopped

enum class BatchMode { Calculate, PricesOnly, Preview };

struct BatchArguments {
  std::string host_dir;
  std::string store;
  std::string user;
  std::string sheet;
  std::optional<std::string> layout;
  BatchMode mode = BatchMode::Calculate;
  bool keep_previous = false;
  bool allow_negative = false;
  bool larger_p3p4 = false;
  bool minimum = false;
  std::optional<std::string> output;
  std::optional<std::string> password_file;
  std::optional<std::string> list_dir;
  bool help = false;
};

// A command line or a setting that cannot be used; the text says which and why, and never holds
// a password nor the value of an option that is not known.
class BatchUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The usage text.
std::string BatchUsage();

// The arguments after the program's name. Throws BatchUsageError.
BatchArguments ParseBatchArguments(const std::vector<std::string_view>& arguments);

// The first line of the file, its line end dropped. The file has to be a regular file that
// neither its group nor others may read, write or run. Throws BatchUsageError naming the file,
// never its content.
std::string ReadPasswordFile(const std::string& path);

// What a test may do between the store's selection and the run, as a clerk could.
struct BatchHooks {
  std::function<void(window::TFormPrincipal& window)> before_run;
};

// Runs the command: opens the main window on the host folder's head database as the user, picks
// the store, imports the sheet with the layout and runs the list; prints each box, one line a
// row and the summary on `out`, an error on `err`; stores the list and exports it. Returns the
// exit status.
int RunBatchCommand(const BatchArguments& arguments, const std::string& password, std::ostream& out,
                    std::ostream& err, const BatchHooks& hooks = {});

// The whole program: the arguments, the password (--password-file, else CALCPROD_PASSWORD),
// then RunBatchCommand.
int BatchMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace cli
