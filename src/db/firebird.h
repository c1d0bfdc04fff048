#pragma once

// Private to db/: the one header that includes Firebird's; no public header includes it.

#include <firebird/Interface.h>

#include <string>
#include <utility>

#include "db/error.h"

namespace db::fb {

// Firebird's number of the UTF8 character set.
inline constexpr unsigned kUtf8 = 4;
inline constexpr unsigned kDialect = 3;

Firebird::IMaster* Master();
Firebird::IUtil* Util();
// The dispatcher that picks the provider for a connection string: a plain path goes to the
// embedded engine, "host:path" and "host/port:path" to a server.
Firebird::IProvider* Provider();

// The status of a run of calls; a failing call throws Firebird::FbException.
class Status {
 public:
  Status() : wrapper_(Master()->getStatus()) {}
  ~Status() { wrapper_.dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

 private:
  Firebird::ThrowStatusWrapper wrapper_;
};

DatabaseError ErrorFrom(Firebird::IStatus* status);
// The error Firebird itself gives for a statement on a connection that is not open.
DatabaseError NotOpenError();

// Runs work, turning Firebird's exceptions into DatabaseError.
template <class Work>
decltype(auto) Translated(Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const Firebird::FbException& e) {
    throw ErrorFrom(e.getStatus());
  }
}

// Owns one reference to a Firebird interface. Calls that end an object on success (commit,
// close, free, detach) release it themselves; Forget() then drops the pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  ~Ref() {
    if (object_ != nullptr) object_->release();
  }
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  void Forget() { object_ = nullptr; }

 private:
  T* object_ = nullptr;
};

// The parameter block of an attachment: credentials travel in their own items, so no
// character of a user name or password can change its meaning.
class AttachParameters {
 public:
  AttachParameters(Status& status, const std::string& path, const std::string& user,
                   const std::string& password);
  ~AttachParameters();
  AttachParameters(const AttachParameters&) = delete;
  AttachParameters& operator=(const AttachParameters&) = delete;

  // For a new database: UTF8 as its default character set.
  void ForCreation(Status& status);
  unsigned size(Status& status) const;
  const unsigned char* data(Status& status) const;

 private:
  Firebird::IXpbBuilder* builder_;
};

}  // namespace db::fb
