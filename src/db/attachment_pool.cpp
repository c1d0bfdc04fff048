#include "db/attachment_pool.h"

#include <algorithm>
#include <utility>

namespace db::fb {

AttachmentPool::~AttachmentPool() {
  if (reaper_.joinable()) {
    reaper_.request_stop();
    reaper_.join();
  }
  std::vector<Entry> parked;
  {
    const std::lock_guard lock(mutex_);
    parked.swap(parked_);
  }
}

void AttachmentPool::SetIdleTime(std::chrono::milliseconds idle) {
  {
    const std::lock_guard lock(mutex_);
    idle_ = idle;
    changed_ = true;
  }
  wake_.notify_all();
}

std::shared_ptr<Attachment> AttachmentPool::Take(const AttachmentKey& key) {
  const std::lock_guard lock(mutex_);
  const auto found = std::find_if(parked_.begin(), parked_.end(), [&](const Entry& entry) {
    return entry.attachment->Key() == key;
  });
  if (found == parked_.end()) return nullptr;
  std::shared_ptr<Attachment> attachment = std::move(found->attachment);
  parked_.erase(found);
  return attachment;
}

void AttachmentPool::Park(std::shared_ptr<Attachment> attachment) {
  if (attachment->Broken()) return;
  bool first = false;
  {
    const std::lock_guard lock(mutex_);
    if (idle_.count() == 0 && attachment.use_count() == 1) return;
    // Parked later than the others, it is due later: only a reaper waiting on an empty pool
    // needs waking, which spares the window a thread switch at every temporary switch.
    first = parked_.empty();
    parked_.push_back({std::move(attachment), Clock::now()});
    changed_ = first;
    if (!reaper_.joinable()) {
      reaper_ = std::jthread([this](std::stop_token stop) { Reap(std::move(stop)); });
    }
  }
  if (first) wake_.notify_all();
}

void AttachmentPool::ReleaseIdle() { Expired(Clock::time_point::max(), true); }

std::size_t AttachmentPool::Parked() const {
  const std::lock_guard lock(mutex_);
  return parked_.size();
}

std::vector<std::shared_ptr<Attachment>> AttachmentPool::Expired(Clock::time_point now, bool all) {
  std::vector<std::shared_ptr<Attachment>> expired;
  const std::lock_guard lock(mutex_);
  std::erase_if(parked_, [&](Entry& entry) {
    const bool due = all || now - entry.since >= idle_;
    if (!due) return false;
    // A transaction holding the attachment keeps it: it is looked at again an idle time on.
    if (entry.attachment.use_count() > 1) {
      if (!all) entry.since = now;
      return false;
    }
    expired.push_back(std::move(entry.attachment));
    return true;
  });
  return expired;
}

void AttachmentPool::Reap(std::stop_token stop) {
  // Held attachments of a pool without idle time are looked at this often.
  constexpr std::chrono::milliseconds kRecheck{100};
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(mutex_);
      if (parked_.empty()) {
        wake_.wait(lock, stop, [this] { return !parked_.empty(); });
      } else {
        const auto oldest =
            std::min_element(parked_.begin(), parked_.end(),
                             [](const Entry& a, const Entry& b) { return a.since < b.since; });
        const auto wait = idle_.count() == 0 ? kRecheck : idle_;
        wake_.wait_until(lock, stop, oldest->since + wait,
                         [this] { return std::exchange(changed_, false); });
      }
      if (stop.stop_requested()) return;
    }
    // Detached here, outside the lock, so that a slow server does not hold up the window.
    Expired(Clock::now(), false);
  }
}

}  // namespace db::fb
