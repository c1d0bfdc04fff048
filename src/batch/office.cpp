/*
 * Runs soffice as a child process to turn one workbook file into another format, and gives that
 * process a throwaway folder for its profile and its output log. ConvertWithOffice drives the
 * sequence: check the format and paths, clear the old output, spawn through SpawnSetup, wait in
 * WaitWithin, then judge the exit status and look for the new file. The log must outlive the wait,
 * because the failure messages quote its tail. The child's process id doubles as its group id,
 * which links the spawn attributes to the way the wait stops everything at the end.
 */
#include "batch/office.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/spreadsheet.h"

extern char** environ;

namespace batch {
namespace {

namespace fs = std::filesystem;

// The value handed to --convert-to: the output extension, then, after a colon, the export filter
// where one is named. An unknown format throws here, before the caller has removed or started
// anything.
std::string Filter(std::string_view format) {
  if (format == "xlsx") return "xlsx:Calc MS Excel 2007 XML";
  if (format == "xls") return "xls:MS Excel 97";
  if (format == "ods") return "ods";
  throw std::invalid_argument("No office conversion to '" + std::string(format) + "'");
}

// A local path as a file URL: every byte but the unreserved ones and '/' percent-encoded.
std::string FileUrl(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path.string()) {
    // Through unsigned char, since a UTF-8 byte above 0x7F can be negative as a char and would
    // index kHex out of range. A space (0x20) becomes "%20" and "ã" (C3 A3) becomes "%C3%A3".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || std::string_view("-._~/").find(c) != std::string::npos) {
      url += c;
    } else {
      url += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return url;
}

// The end of what the suite wrote, from a line's start, for the error message.
std::string OutputTail(const fs::path& log) {
  constexpr std::size_t kTail = 800;
  std::ifstream file(log, std::ios::binary);
  std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (output.size() > kTail) {
    output.erase(0, output.size() - kTail);
    // Drops the line the cut left incomplete. Without a newline, find gives npos, and npos + 1
    // wraps to 0, so nothing more is erased.
    output.erase(0, output.find('\n') + 1);
  }
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!output.empty() && blank(output.back())) output.pop_back();
  std::size_t start = 0;
  while (start < output.size() && blank(output[start])) ++start;
  output.erase(0, start);
  // A log that could not be opened reads as empty too, so the message always ends in some text.
  return output.empty() ? "nenhuma mensagem" : output;
}

// Owns the file actions and attributes of one posix_spawn call. File actions run in the child in
// the order added: stdout must be open before stderr is duplicated from it, and the closing of
// higher descriptors comes last.
class SpawnSetup {
 public:
  explicit SpawnSetup(const fs::path& log) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    // Nothing else of this process (databases, sockets) goes to the suite.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    posix_spawnattr_init(&attributes_);
    // A group of its own, so that the suite's processes can be stopped together; signals as a
    // fresh process has them, whatever this one blocks or ignores.
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 means a new group whose id is the child's own pid, which is what lets WaitWithin
    // signal the group as -pid.
    posix_spawnattr_setpgroup(&attributes_, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
  }
  // A copy would destroy the same C structures twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Waits for the process to end or the limit to pass, then stops whatever of its group still
// runs and reaps it. Returns false when the limit passed.
bool WaitWithin(pid_t pid, std::chrono::seconds limit, int& status) {
  using std::chrono::steady_clock;
  // The steady clock keeps the limit right when the system time is changed during the wait.
  const steady_clock::time_point deadline = steady_clock::now() + limit;
  bool ended = false;
  while (!ended && steady_clock::now() < deadline) {
    // Zeroed because WNOHANG also returns 0 while the child still runs; si_pid then stays 0 and
    // differs from pid.
    siginfo_t info{};
    // Left unreaped, so that its id, which names the group, is not given to another process
    // before the group is stopped.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      ended = errno != EINTR;
    } else {
      ended = info.si_pid == pid;
    }
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(-pid, SIGKILL);
  // Reaps the child after the kill. If it had already exited, the kill does not alter its status,
  // so the caller still sees the real exit code; a signal interrupting the call only repeats it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ended;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) {
    throw SpreadsheetError("Não foi possível encontrar a pasta temporária do sistema: " +
                           error.message());
  }
  // mkdtemp writes the final name over the six X's in place, hence a writable string. path_ is set
  // only after it succeeds.
  std::string name = (base / "calcprod-XXXXXX").string();
  if (!::mkdtemp(name.data())) {
    throw SpreadsheetError("Não foi possível criar uma pasta temporária em " + base.string() +
                           ": " + std::generic_category().message(errno));
  }
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ConvertWithOffice(const fs::path& source, std::string_view format, const fs::path& folder,
                           std::chrono::seconds limit) {
  const std::string filter = Filter(format);
  // Absolute, so that neither path can be taken for an option.
  const fs::path input = fs::absolute(source);
  const fs::path output_folder = fs::absolute(folder);
  // The name the suite gives its result: the source's stem with the new extension, so "lista.xls"
  // converted to "xlsx" is expected as "lista.xlsx" in the folder.
  const fs::path output = output_folder / (input.stem().string() + "." + std::string(format));
  std::error_code error;
  // Must come before the removal below, which would otherwise delete the source itself. When the
  // output does not exist yet, equivalent reports an error and returns false, and the conversion
  // goes on.
  if (fs::equivalent(input, output, error)) {
    throw std::invalid_argument("The conversion of " + input.string() + " would replace it");
  }
  // A file left from before would pass for the conversion's.
  fs::remove(output, error);

  // Declared before the log path is used and alive until the function returns or throws, so
  // OutputTail can still read the log while an exception is being built.
  const TemporaryFolder own;
  const fs::path log = own.Path() / "output.txt";
  const char* configured = std::getenv("CALCPROD_SOFFICE");
  // A variable set to nothing counts as not set. A plain name is looked up in PATH by
  // posix_spawnp.
  const std::string program = configured && *configured ? configured : "soffice";
  std::vector<std::string> arguments = {
      program,         "--headless",
      "--norestore",   "--nologo",
      "--nolockcheck", "-env:UserInstallation=" + FileUrl(own.Path() / "profile"),
      "--convert-to",  filter,
      "--outdir",      output_folder.string(),
      input.string()};
  // These pointers go into the strings of `arguments`, which must not be changed or resized until
  // the spawn is done. The list ends with a null pointer, as exec requires.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int spawned = 0;
  {
    const SpawnSetup setup(log);
    spawned = ::posix_spawnp(&pid, program.c_str(), setup.Actions(), setup.Attributes(),
                             argv.data(), environ);
  }
  // posix_spawnp returns the error number itself rather than setting errno.
  if (spawned == ENOENT) {
    throw SpreadsheetError("O LibreOffice (soffice) não está instalado: o programa " + program +
                           " não foi encontrado para converter " + source.string());
  }
  if (spawned != 0) {
    throw SpreadsheetError("Não foi possível executar o LibreOffice (" + program +
                           ") para converter " + source.string() + ": " +
                           std::generic_category().message(spawned));
  }

  int status = 0;
  if (!WaitWithin(pid, limit, status)) {
    throw SpreadsheetError("O LibreOffice não terminou a conversão de " + source.string() +
                           " no tempo limite de " + std::to_string(limit.count()) +
                           " s e foi interrompido");
  }
  const std::string target = std::string(format);
  // Checked before the exit code, which has a meaning only for a process that ended by itself.
  if (WIFSIGNALED(status)) {
    throw SpreadsheetError("O LibreOffice parou com o sinal " + std::to_string(WTERMSIG(status)) +
                           " ao converter " + source.string() + " para " + target + ": " +
                           OutputTail(log));
  }
  if (WEXITSTATUS(status) != 0) {
    throw SpreadsheetError("O LibreOffice não conseguiu converter " + source.string() + " para " +
                           target + " (código de saída " + std::to_string(WEXITSTATUS(status)) +
                           "): " + OutputTail(log));
  }
  // An exit code of 0 is not taken as proof of a conversion; the file has to be there.
  if (!fs::exists(output, error)) {
    throw SpreadsheetError("O LibreOffice não converteu " + source.string() + " para " + target +
                           ": " + OutputTail(log));
  }
  return output;
}

}  // namespace batch
