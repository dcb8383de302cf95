#include "engine/core/json_quick_parse.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/json_file.h"

namespace nf {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The character that a one-letter escape stands for, or 0 for \u (nlohmann's) and for
// what is no escape at all.
char Unescaped(char letter) {
  switch (letter) {
    case '"':
    case '\\':
    case '/':
      return letter;
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return 0;
  }
}

// Bytes of the UTF-8 sequence that starts at `at`, or 0 where it is not one that
// nlohmann accepts (no overlong forms, no surrogates, nothing above U+10FFFF).
int Utf8SequenceLength(const char* at, const char* end) {
  auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
  auto inRange = [&](int i, unsigned char low, unsigned char high) {
    return at + i < end && byte(i) >= low && byte(i) <= high;
  };
  const unsigned char lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// One pass over the text; every Read function starts at the first byte of what it
// reads and returns false where the text is not what it takes.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool ReadDocument(nlohmann::json& out) {
    SkipWhitespace();
    if (!ReadValue(out)) return false;
    SkipWhitespace();
    return at_ == end_;
  }

 private:
  bool Consume(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  void SkipWhitespace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  void SkipDigits() {
    while (at_ != end_ && IsDigit(*at_)) ++at_;
  }

  // The end of an array or object.
  bool Leave() {
    --depth_;
    return true;
  }

  bool ReadValue(nlohmann::json& out) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return ReadObject(out);
      case '[':
        return ReadArray(out);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        return ReadWord("true", true, out);
      case 'f':
        return ReadWord("false", false, out);
      case 'n':
        return ReadWord("null", nullptr, out);
      default:
        return ReadNumber(out);
    }
  }

  template <class Value>
  bool ReadWord(std::string_view word, Value value, nlohmann::json& out) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    out = value;
    return true;
  }

  bool ReadObject(nlohmann::json& out) {
    if (++depth_ > kMaxJsonDepth) return false;
    ++at_;  // {
    out = nlohmann::json::object();
    auto& members = out.get_ref<nlohmann::json::object_t&>();
    SkipWhitespace();
    if (Consume('}')) return Leave();
    for (;;) {
      std::string key;
      if (at_ == end_ || *at_ != '"' || !ReadString(key)) return false;
      SkipWhitespace();
      if (!Consume(':')) return false;
      SkipWhitespace();
      // A key given twice keeps its last value, as with nlohmann's parser.
      if (!ReadValue(members[std::move(key)])) return false;
      SkipWhitespace();
      if (Consume('}')) return Leave();
      if (!Consume(',')) return false;
      SkipWhitespace();
    }
  }

  bool ReadArray(nlohmann::json& out) {
    if (++depth_ > kMaxJsonDepth) return false;
    ++at_;  // [
    out = nlohmann::json::array();
    auto& items = out.get_ref<nlohmann::json::array_t&>();
    SkipWhitespace();
    if (Consume(']')) return Leave();
    // Most arrays of data files are vectors, rotations and colours: room for four
    // items at once spares them the growth from one to two to four.
    items.reserve(4);
    for (;;) {
      if (!ReadValue(items.emplace_back())) return false;
      SkipWhitespace();
      if (Consume(']')) return Leave();
      if (!Consume(',')) return false;
      SkipWhitespace();
    }
  }

  // Runs of plain characters are appended whole; escapes one at a time.
  bool ReadString(std::string& out) {
    ++at_;  // "
    const char* run = at_;
    for (;;) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out.append(run, at_);
        ++at_;
        return true;
      }
      if (c == '\\') {
        out.append(run, at_);
        if (++at_ == end_) return false;
        const char unescaped = Unescaped(*at_);
        if (unescaped == 0) return false;
        out.push_back(unescaped);
        run = ++at_;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++at_;
      } else {
        const int length = Utf8SequenceLength(at_, end_);
        if (length == 0) return false;
        at_ += length;
      }
    }
  }

  // JSON's number grammar; an integer is a signed 64-bit one when negative and an
  // unsigned one otherwise, anything else a double, as nlohmann stores them.
  bool ReadNumber(nlohmann::json& out) {
    const char* start = at_;
    const bool negative = Consume('-');
    if (!Consume('0')) {
      if (at_ == end_ || !IsDigit(*at_)) return false;
      SkipDigits();
    }
    bool integral = true;
    if (Consume('.')) {
      integral = false;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      SkipDigits();
    }
    if (Consume('e') || Consume('E')) {
      integral = false;
      if (!Consume('+')) Consume('-');
      if (at_ == end_ || !IsDigit(*at_)) return false;
      SkipDigits();
    }
    if (integral && negative) return ReadWhole<std::int64_t>(start, out);
    if (integral) return ReadWhole<std::uint64_t>(start, out);
    double value = 0;
    const auto [end, error] = std::from_chars(start, at_, value);
    if (error != std::errc() || end != at_ || !std::isfinite(value)) return false;
    out = value;
    return true;
  }

  template <class Integer>
  bool ReadWhole(const char* start, nlohmann::json& out) {
    Integer value = 0;
    const auto [end, error] = std::from_chars(start, at_, value);
    if (error != std::errc() || end != at_) return false;
    out = value;
    return true;
  }

  const char* at_;
  const char* end_;
  int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonQuickly(std::string_view text) {
  nlohmann::json document;
  if (!QuickReader(text).ReadDocument(document)) return std::nullopt;
  return document;
}

bool SameJsonDocument(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case nlohmann::json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia.key() != ib.key() || !SameJsonDocument(ia.value(), ib.value())) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameJsonDocument(a[i], b[i])) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

}  // namespace nf
