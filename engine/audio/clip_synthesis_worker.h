// ClipSynthesisWorker: a thread of its own that renders deferred clips' samples, so a run
// that plays sounds aloud has them ready before their first play without a frame spending
// its time on synthesis. Clips are rendered in the order they were handed over; a clip
// that is played before its turn renders on the playing thread (rendering happens once
// either way, see AudioClip). The thread starts with the first clip and is joined when
// the worker is destroyed, after it finishes the clip it is on. A platform without threads
// has no worker: every clip renders at its first play.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/audio_clip.h"

namespace nf {

class ClipSynthesisWorker {
 public:
  ClipSynthesisWorker() = default;
  ~ClipSynthesisWorker();
  ClipSynthesisWorker(const ClipSynthesisWorker&) = delete;
  ClipSynthesisWorker& operator=(const ClipSynthesisWorker&) = delete;

  // Queues the clip for rendering (a rendered one is passed over).
  void Render(std::shared_ptr<const AudioClip> clip);
  // Blocks until every queued clip has been rendered.
  void Wait();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<const AudioClip>> queue_;
  bool busy_ = false;      // the thread is rendering a clip it has taken off the queue
  bool stopping_ = false;  // the destructor asked the thread to end
  std::thread thread_;     // started with the first clip
};

}  // namespace nf
