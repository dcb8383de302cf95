// RetryBackoff: the growing delay before asking again for something that keeps failing —
// 1 s, 2 s, 4 s … up to a cap — so a network with no fill is not asked every frame. A
// success starts it over. The service counts the delay on the unscaled clock, which a
// headless run advances by its fixed frame time, so runs stay repeatable.
#pragma once

namespace nf {

class RetryBackoff {
 public:
  // `first` and `longest` in seconds, 0 < first ≤ longest.
  RetryBackoff(float first, float longest) : first_(first), longest_(longest), next_(first) {}

  // The delay before the next attempt; each call doubles the one after, up to the cap.
  float NextDelay() {
    const float delay = next_;
    next_ = next_ * 2 > longest_ ? longest_ : next_ * 2;
    return delay;
  }
  // After a success: the next failure waits `first` again.
  void Reset() { next_ = first_; }

 private:
  float first_;
  float longest_;
  float next_;
};

}  // namespace nf
