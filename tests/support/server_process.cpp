/*
 * Sets up and runs a Firebird server as a child process, which tests can kill and start again on
 * the same port. The constructor prepares the folder and picks the port; Start spawns the process
 * and polls until a connection succeeds. Running, Start, Kill and Stop all go by pid_, which is
 * above zero from a successful spawn until Reap has collected the child and set it to zero. The
 * data, port and log outlive each process, so Start can follow Kill or Stop.
 */
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "support/files.h"

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kServerBinary = "/usr/sbin/firebird";
constexpr int kStartSeconds = 30;
constexpr int kEndSeconds = 10;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A free port of 127.0.0.1 below the range the system hands out to outgoing links, so that
// none of them takes it while the server is down between a kill and its start.
int FreePort() {
  // Binding fails on a port that another socket holds, so a successful bind shows the port was
  // free; closing the probe releases it for the server.
  std::random_device seed;
  std::uniform_int_distribution<int> ports(20000, 32767);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) Fail("socket");
    const int port = ports(seed);
    const sockaddr_in address = Loopback(port);
    const bool bound =
        bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (bound) return port;
  }
  Fail("finding a free port");
}

// True when a connection to the port is accepted; the probe's link is dropped at once.
bool Listening(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) Fail("socket");
  const sockaddr_in address = Loopback(port);
  const bool connected =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

}  // namespace

std::optional<std::filesystem::path> ServerKit() {
  const char* kit = std::getenv("CALCPROD_TEST_KIT");
  // A variable set to nothing counts as unset.
  if (kit == nullptr || *kit == '\0') return std::nullopt;
  return std::filesystem::path(kit);
}

// Expects a folder without an earlier setup, since create_symlink and copy_file throw when their
// targets exist.
ServerProcess::ServerProcess(const std::filesystem::path& kit, const std::filesystem::path& folder)
    : folder_(folder), port_(FreePort()) {
  namespace fs = std::filesystem;
  const fs::path root = folder_ / "root";
  fs::create_directories(root);
  // The package's files as the kit points at them; only the configuration is the server's own.
  for (const fs::directory_entry& entry : fs::directory_iterator(kit / "root")) {
    // Were this file linked too, the stream opened below would write through the link into the
    // kit's own configuration.
    if (entry.path().filename() == "firebird.conf") continue;
    fs::create_symlink(fs::canonical(entry.path()), root / entry.path().filename());
  }
  fs::copy_file(kit / "security.fdb", folder_ / "security.fdb");
  std::ofstream configuration(root / "firebird.conf", std::ios::binary);
  configuration << ReadFile(kit / "root" / "firebird.conf") << "RemoteServicePort = " << port_
                << "\nSecurityDatabase = " << (folder_ / "security.fdb").string() << "\n";
  if (!configuration.flush()) throw std::runtime_error("cannot write " + root.string());
}

ServerProcess::~ServerProcess() {
  try {
    Stop();
  } catch (const std::exception&) {
    // The folder goes with the test; nothing else is left to do.
  }
}

std::string ServerProcess::Host() const { return "127.0.0.1/" + std::to_string(port_); }

void ServerProcess::Start() {
  if (Running()) throw std::logic_error("the server is running already");
  // A lock folder for each start: a killed server's lock tables are not taken over.
  const std::filesystem::path lock = folder_ / ("lock-" + std::to_string(++starts_));
  std::filesystem::create_directories(lock);
  const std::string log = (folder_ / "server.log").string();

  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text = *variable;
    // The inherited values are left out so that the child finds just the two set below.
    if (!text.starts_with("FIREBIRD=") && !text.starts_with("FIREBIRD_LOCK=")) {
      variables.emplace_back(text);
    }
  }
  variables.push_back("FIREBIRD=" + (folder_ / "root").string());
  variables.push_back("FIREBIRD_LOCK=" + lock.string());
  std::vector<char*> environment;
  // The pointers lead into the strings of variables, which must not grow from here on: a
  // reallocation would leave them dangling.
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string binary = kServerBinary;
  char* arguments[] = {binary.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Appending keeps the output of earlier starts in the log. Error output joins it through the
  // dup2 after this, which needs descriptor 1 opened first.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own: a signal meant for the tests does not reach it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned =
      posix_spawn(&pid_, kServerBinary, &actions, &attributes, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    // After a failed spawn the content of pid_ is unspecified; zero keeps Running() false. The
    // error comes as the return value, so it is put in errno, where Fail reads it.
    pid_ = 0;
    errno = spawned;
    Fail(std::string("starting ") + kServerBinary);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (!Listening(port_)) {
    // Reap(0) looks once without sleeping, so a server that dies at its start is reported with its
    // log at once instead of after 30 seconds.
    if (Reap(0)) {
      throw std::runtime_error("the server ended at its start: " +
                               ReadFile(folder_ / "server.log"));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      Kill();
      throw std::runtime_error("the server did not listen on port " + std::to_string(port_) +
                               " in time: " + ReadFile(folder_ / "server.log"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ServerProcess::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  if (!Reap(kEndSeconds)) throw std::runtime_error("the killed server did not end");
}

void ServerProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Ending can take both waits: up to 10 seconds after SIGTERM, then up to 10 more after SIGKILL.
  if (!Reap(kEndSeconds)) Kill();
}

bool ServerProcess::Reap(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const pid_t ended = waitpid(pid_, nullptr, WNOHANG);
    // ECHILD means there is no such child left to wait for, which counts as ended. The check comes
    // before the deadline, so even a wait of 0 seconds makes it once.
    if (ended == pid_ || (ended < 0 && errno == ECHILD)) {
      pid_ = 0;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
