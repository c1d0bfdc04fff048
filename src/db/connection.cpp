#include "db/connection.h"

#include <stdexcept>
#include <utility>

#include "db/firebird.h"
#include "db/statement.h"

namespace db {

using namespace Firebird;

struct Connection::Impl {
  std::string path;
  std::string user;
  std::string password;
  IAttachment* attachment = nullptr;
  ConnectionObserver observer;

  void Tell(const ConnectionEvent& event) const {
    if (observer) observer(event);
  }
};

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() {
  if (impl_) Close();
}

Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (impl_) Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

void Connection::SetPath(std::string path) {
  if (IsOpen()) throw std::logic_error("the connection must be closed to change its path");
  impl_->path = std::move(path);
}

const std::string& Connection::Path() const { return impl_->path; }

void Connection::SetCredentials(std::string user, std::string password) {
  impl_->user = std::move(user);
  impl_->password = std::move(password);
}

const std::string& Connection::UserName() const { return impl_->user; }

void Connection::Open() {
  if (IsOpen()) return;
  impl_->attachment = fb::Translated([&] {
    fb::Status status;
    fb::AttachParameters parameters(status, impl_->path, impl_->user, impl_->password);
    return fb::Provider()->attachDatabase(status.get(), impl_->path.c_str(),
                                          parameters.size(status), parameters.data(status));
  });
  impl_->Tell({.kind = ConnectionEvent::Kind::Open, .path = impl_->path});
}

void Connection::Close() noexcept {
  IAttachment* attachment = std::exchange(impl_->attachment, nullptr);
  if (attachment == nullptr) return;
  CheckStatusWrapper status(fb::Master()->getStatus());
  attachment->detach(&status);
  if (status.getState() & IStatus::STATE_ERRORS) attachment->release();
  status.dispose();
  impl_->Tell({.kind = ConnectionEvent::Kind::Close});
}

bool Connection::IsOpen() const { return impl_->attachment != nullptr; }

void Connection::SetObserver(ConnectionObserver observer) { impl_->observer = std::move(observer); }

Rows Connection::Query(std::string_view sql, const Params& params) {
  if (!IsOpen()) throw fb::NotOpenError();
  impl_->Tell({.kind = ConnectionEvent::Kind::Statement, .sql = sql, .params = params});
  return fb::Run(impl_->attachment, sql, params).rows;
}

std::uint64_t Connection::Execute(std::string_view sql, const Params& params) {
  if (!IsOpen()) throw fb::NotOpenError();
  impl_->Tell({.kind = ConnectionEvent::Kind::Statement, .sql = sql, .params = params});
  return fb::Run(impl_->attachment, sql, params).affected;
}

void CreateDatabase(const std::string& path, const std::string& user, const std::string& password) {
  fb::Translated([&] {
    fb::Status status;
    fb::AttachParameters parameters(status, path, user, password);
    parameters.ForCreation(status);
    IAttachment* attachment = fb::Provider()->createDatabase(
        status.get(), path.c_str(), parameters.size(status), parameters.data(status));
    fb::Ref<IAttachment> created(attachment);
    created->detach(status.get());
    created.Forget();
  });
}

}  // namespace db
