/*
 * Feeds one background thread from a locked queue. A single condition variable signals new work,
 * finished work and shutdown, so every notify wakes all waiters and each rechecks its own
 * condition.
 */
#include "engine/audio/clip_synthesis_worker.h"

#include "engine/core/platform_threads.h"

namespace nf {

ClipSynthesisWorker::~ClipSynthesisWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ClipSynthesisWorker::Render(std::shared_ptr<const AudioClip> clip) {
  // Without threads (the browser) a clip renders where it is first played.
  if (!kPlatformHasThreads || !clip || clip->rendered()) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(clip));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void ClipSynthesisWorker::Wait() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as the last clip may still be rendering.
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipSynthesisWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Clips still queued at shutdown are left unrendered.
    if (stopping_) return;
    std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Rendering without the lock lets other threads queue clips meanwhile.
    lock.unlock();
    clip->Render();
    clip.reset();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace nf
