#pragma once

// Private to db/: the attachments a connection has left, kept for a short time so that
// pointing the connection back at their database costs no new attachment.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "db/attachment.h"

namespace db::fb {

// A parked attachment is detached once it has been idle for the idle time, unless a
// transaction still holds it; with an idle time of zero it is detached as it is parked. The
// detaching runs on a thread of the pool's own, which touches only parked attachments.
class AttachmentPool {
 public:
  AttachmentPool() = default;
  // Detaches every parked attachment.
  ~AttachmentPool();
  AttachmentPool(const AttachmentPool&) = delete;
  AttachmentPool& operator=(const AttachmentPool&) = delete;

  void SetIdleTime(std::chrono::milliseconds idle);
  // A parked attachment to the database as the user of `key`, taken out of the pool;
  // null when there is none.
  std::shared_ptr<Attachment> Take(const AttachmentKey& key);
  // A broken attachment is dropped at once.
  void Park(std::shared_ptr<Attachment> attachment);
  // Detaches the parked attachments that no transaction holds.
  void ReleaseIdle();
  std::size_t Parked() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::shared_ptr<Attachment> attachment;
    Clock::time_point since;
  };

  // Takes out of the pool, under the lock, the entries that may go; they are detached after.
  std::vector<std::shared_ptr<Attachment>> Expired(Clock::time_point now, bool all);
  void Reap(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<Entry> parked_;
  std::chrono::milliseconds idle_{0};
  // Set when the reaper's deadline may have moved.
  bool changed_ = false;
  // Declared last: it stops and joins before the members it uses go.
  std::jthread reaper_;
};

}  // namespace db::fb
