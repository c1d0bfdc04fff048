#include "support/link_cutter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace testsupport {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void CloseQuietly(int& fd) {
  // Linux frees the descriptor even when close() is interrupted: never retried.
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Without Nagle's delay, as the Firebird client has on its own side: the protocol's small
// requests and answers would otherwise wait for acknowledgements at the relay.
void Prepare(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Waits for a connect() that a signal interrupted; true when it went through.
bool FinishConnect(int fd) {
  pollfd wait{.fd = fd, .events = POLLOUT, .revents = 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, -1);
  } while (ready < 0 && errno == EINTR);
  int error = 0;
  socklen_t size = sizeof error;
  return ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A socket connected to the server; -1 when the server does not take it.
int ConnectTo(const std::string& host, const std::string& service) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const bool connected =
        ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (errno == EINTR && FinishConnect(fd));
    if (connected) {
      Prepare(fd);
      return fd;
    }
    CloseQuietly(fd);
  }
  return -1;
}

// Sends what is pending as far as the socket takes it; false when the link is gone.
bool Flush(int to, std::string& pending) {
  while (!pending.empty()) {
    const ssize_t sent = ::send(to, pending.data(), pending.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    pending.erase(0, static_cast<std::size_t>(sent));
  }
  return true;
}

// Passes what one side sent to the other; false when either side is gone. Called only with
// nothing pending, so that a slow reader holds its writer back.
bool Pump(int from, int to, std::string& pending) {
  char buffer[16384];
  ssize_t received;
  do {
    received = ::recv(from, buffer, sizeof buffer, 0);
  } while (received < 0 && errno == EINTR);
  if (received == 0) return false;
  if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
  pending.assign(buffer, static_cast<std::size_t>(received));
  return Flush(to, pending);
}

// One accepted link: its two sockets and, for each way, what one side sent that the other has
// not taken yet.
struct Link {
  int client;
  int server;
  std::string to_server;
  std::string to_client;

  Link(int client_fd, int server_fd) : client(client_fd), server(server_fd) {}
  ~Link() {
    CloseQuietly(client);
    CloseQuietly(server);
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Moves bytes as poll() found the sockets; false when the link has ended.
  bool Serve(short client_events, short server_events) {
    constexpr short kGone = POLLERR | POLLHUP | POLLNVAL;
    if ((client_events | server_events) & kGone) return false;
    if ((client_events & POLLOUT) && !Flush(client, to_client)) return false;
    if ((server_events & POLLOUT) && !Flush(server, to_server)) return false;
    if ((client_events & POLLIN) && !Pump(client, server, to_server)) return false;
    if ((server_events & POLLIN) && !Pump(server, client, to_client)) return false;
    return true;
  }
  // A side is read only when nothing it sent waits for the other.
  short ClientEvents() const {
    return static_cast<short>((to_server.empty() ? POLLIN : 0) | (to_client.empty() ? 0 : POLLOUT));
  }
  short ServerEvents() const {
    return static_cast<short>((to_client.empty() ? POLLIN : 0) | (to_server.empty() ? 0 : POLLOUT));
  }
};

}  // namespace

LinkCutter::LinkCutter(const std::string& server) {
  const std::size_t slash = server.find('/');
  host_ = server.substr(0, slash);
  service_ = slash == std::string::npos ? "3050" : server.substr(slash + 1);
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) ThrowSystemError("pipe");
  wake_read_ = wake[0];
  wake_write_ = wake[1];
  try {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) ThrowSystemError("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, SOMAXCONN) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ThrowSystemError("listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    CloseQuietly(listener_);
    CloseQuietly(wake_read_);
    CloseQuietly(wake_write_);
    throw;
  }
}

LinkCutter::~LinkCutter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  const char byte = 0;
  while (::write(wake_write_, &byte, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
  CloseQuietly(listener_);
  CloseQuietly(wake_read_);
  CloseQuietly(wake_write_);
}

std::string LinkCutter::Path(const std::string& file) const {
  return "127.0.0.1/" + std::to_string(port_) + ":" + file;
}

void LinkCutter::Cut() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++cuts_asked_;
  // A full pipe already holds a wake-up.
  const char byte = 0;
  while (::write(wake_write_, &byte, 1) < 0 && errno == EINTR) {
  }
  cut_done_.wait(lock, [&] { return cuts_done_ >= ticket || stopping_; });
}

void LinkCutter::Run() {
  std::vector<std::unique_ptr<Link>> links;
  std::vector<pollfd> polled;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      if (cuts_done_ < cuts_asked_) {
        links.clear();
        cuts_done_ = cuts_asked_;
        cut_done_.notify_all();
      }
    }
    polled.assign({{.fd = wake_read_, .events = POLLIN, .revents = 0},
                   {.fd = listener_, .events = POLLIN, .revents = 0}});
    for (const auto& link : links) {
      polled.push_back({.fd = link->client, .events = link->ClientEvents(), .revents = 0});
      polled.push_back({.fd = link->server, .events = link->ServerEvents(), .revents = 0});
    }
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (polled[0].revents != 0) {
      char drained[64];
      while (::read(wake_read_, drained, sizeof drained) > 0) {
      }
    }
    // Served before the new links are added, so that the events match their links.
    for (std::size_t i = links.size(); i-- > 0;) {
      if (!links[i]->Serve(polled[2 + 2 * i].revents, polled[3 + 2 * i].revents)) {
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (polled[1].revents & POLLIN) {
      for (;;) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
          if (errno == EINTR || errno == ECONNABORTED) continue;
          break;
        }
        Prepare(client);
        const int server = ConnectTo(host_, service_);
        if (server < 0) {
          // The server does not answer: the client sees its link refused.
          CloseQuietly(client);
          continue;
        }
        links.push_back(std::make_unique<Link>(client, server));
      }
    }
  }
  links.clear();
  // A cut asked for now finds every link closed.
  std::lock_guard lock(mutex_);
  cuts_done_ = cuts_asked_;
  stopping_ = true;
  cut_done_.notify_all();
}

}  // namespace testsupport
