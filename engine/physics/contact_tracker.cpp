/*
 * Compares each step's touching pairs with previous_, the sorted list kept from the step before,
 * and appends the enter, stay and exit events that follow. Drop takes a collider's pairs out of
 * that list between updates.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

namespace nf {
namespace {

// Generations are left out, so Drop must run before a removed collider's slot is reused; otherwise
// the newcomer's pair would read as Stay.
auto Key(const TouchingPair& pair) { return std::make_tuple(pair.a.index, pair.b.index); }

ContactEvent MakeEvent(const TouchingPair& pair, ContactPhase phase) {
  ContactEvent event;
  event.kind = pair.kind;
  event.phase = phase;
  event.a = pair.a;
  event.b = pair.b;
  event.userA = pair.userA;
  event.userB = pair.userB;
  if (pair.kind == ContactKind::Collision && phase != ContactPhase::Exit) {
    event.point = pair.point;
    event.normal = pair.normal;
  }
  return event;
}

}  // namespace

void ContactTracker::Update(std::vector<TouchingPair>& touching, std::vector<ContactEvent>& events) {
  // std::sort rather than a stable sort, which would take a buffer from the heap at
  // every step.
  std::sort(touching.begin(), touching.end(),
            [](const TouchingPair& x, const TouchingPair& y) { return Key(x) < Key(y); });
  // Of a pair's several manifolds one entry survives, and since the sort isn't stable, which one's
  // point and normal is unspecified.
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const TouchingPair& x, const TouchingPair& y) { return Key(x) == Key(y); }),
                 touching.end());

  // Both lists are sorted by key: one merge walk classifies every pair.
  auto before = previous_.begin();
  auto now = touching.begin();
  while (before != previous_.end() || now != touching.end()) {
    // With (1,2), (3,4) before and (1,2), (2,5) now, the walk gives Stay (1,2), Enter (2,5), Exit
    // (3,4).
    if (now == touching.end() || (before != previous_.end() && Key(*before) < Key(*now))) {
      events.push_back(MakeEvent(*before++, ContactPhase::Exit));
    } else if (before == previous_.end() || Key(*now) < Key(*before)) {
      events.push_back(MakeEvent(*now++, ContactPhase::Enter));
    } else {
      events.push_back(MakeEvent(*now++, ContactPhase::Stay));
      ++before;
    }
  }
  // Swapping hands the old buffer back to the caller, so both vectors keep their capacity from
  // step to step.
  previous_.swap(touching);
  touching.clear();
}

void ContactTracker::Drop(ColliderId collider, std::vector<ContactEvent>& events) {
  auto involves = [&](const TouchingPair& pair) { return pair.a == collider || pair.b == collider; };
  for (const TouchingPair& pair : previous_) {
    if (involves(pair)) events.push_back(MakeEvent(pair, ContactPhase::Exit));
  }
  // Erasing keeps the order the merge walk needs, and stops the next Update from raising a second
  // Exit.
  std::erase_if(previous_, involves);
}

}  // namespace nf
