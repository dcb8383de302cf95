// Field-by-field reading of JSON data files (sound recipes, animator controllers) with
// error messages that name the file, the field's path and what was expected; the first
// error wins and later reads quietly return their fallbacks.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/status.h"

namespace nf::json_fields {

// The file being read and the first thing wrong with it.
class Errors {
 public:
  explicit Errors(std::string file) : file_(std::move(file)) {}
  // "<file>: <path>: expected <expected>, got <value>" (or "the field is missing").
  void Fail(std::string_view path, std::string_view expected, const nlohmann::json* got);
  // "<file>: <path>: <text>".
  void Report(std::string_view path, std::string_view text);
  bool ok() const { return !first_.has_value(); }
  Status status() const { return ok() ? Status::Ok() : Status::Error(*first_); }

 private:
  std::string file_;
  std::optional<std::string> first_;
};

// An inclusive range for a number field and the unit it is written in.
struct Range {
  double min;  // lowest accepted value
  double max;  // highest accepted value
  std::string_view unit;  // e.g. "seconds"; empty for plain numbers
};

// One JSON object. Every field read is remembered, so End() can reject the rest
// (usually typos) instead of silently ignoring them.
class ObjectReader {
 public:
  ObjectReader(Errors& errors, const nlohmann::json& value, std::string path);

  double Number(std::string_view key, double fallback, Range range);
  double RequiredNumber(std::string_view key, Range range);
  bool Bool(std::string_view key, bool fallback);
  // Index of the field's value in `names`.
  std::size_t Choice(std::string_view key, std::initializer_list<std::string_view> names,
                     std::size_t fallback);
  std::size_t RequiredChoice(std::string_view key, std::initializer_list<std::string_view> names);
  // The raw field (marked as read), or null when absent.
  const nlohmann::json* Find(std::string_view key);
  // A non-empty string.
  std::string RequiredString(std::string_view key);
  // As Find; a missing field is reported as "expected <expected> (the field is missing)".
  const nlohmann::json* Require(std::string_view key, std::string_view expected);

  std::string FieldPath(std::string_view key) const;
  void Fail(std::string_view key, std::string_view expected);
  Errors& errors() { return errors_; }
  bool ok() const { return errors_.ok() && isObject_; }
  void End();

 private:
  Errors& errors_;
  const nlohmann::json& value_;
  std::string path_;
  bool isObject_;
  std::vector<std::string> read_;
};

// "a number of <unit> from <min> to <max>".
std::string DescribeRange(Range range);

// Checks that `value` is a number inside `range`; reports against `path` if not.
std::optional<double> CheckNumber(Errors& errors, const nlohmann::json& value, std::string_view path,
                                  Range range);

}  // namespace nf::json_fields
