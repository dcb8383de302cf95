// Recorder: a test behaviour that writes every hook it receives into a journal, and
// offers methods to call by name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace nf::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  int counter = 0;
  float amount = 0;
  float volume = 1;  // a range-checked field: 0 to 1
  Ref<GameObject> other;
  Ref<Recorder> peer;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Ping() { ++counter; }
  void Add(int n) { counter += n; }
  void Scale(float f) { amount = f; }

  void Note(const std::string& hook) { Journal().push_back(label + "." + hook); }

  static void Register(TypeRegistry& types) {
    types.Register<Recorder>("Recorder", [](TypeBuilder<Recorder>& t) {
      t.Field("label", &Recorder::label)
          .Field("counter", &Recorder::counter)
          .Field("amount", &Recorder::amount)
          .Field("volume", &Recorder::volume, {0, 1, "volume"})
          .Field("other", &Recorder::other)
          .Field("peer", &Recorder::peer)
          .Method("Ping", &Recorder::Ping)
          .Method("Add", &Recorder::Add)
          .Method("Scale", &Recorder::Scale);
    });
  }
};

// Journal lines of one hook only, in order.
inline std::vector<std::string> JournalOf(const std::string& hook) {
  std::vector<std::string> out;
  for (const std::string& line : Journal()) {
    if (line.ends_with("." + hook)) out.push_back(line);
  }
  return out;
}

}  // namespace nf::testing
