/*
 * Reads typed fields out of a JSON object and turns whatever does not fit into one readable error.
 * An ObjectReader looks fields up through Find, which notes each key asked for; its typed readers
 * check the value, report to the shared Errors and return a usable fallback, so callers can read
 * on without testing every field. End comes after all the reads, because it rejects the keys that
 * were never asked for.
 */
#include "engine/core/json_fields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace nf::json_fields {
namespace {

std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  constexpr std::size_t kLongest = 48;
  // Keeps a large array or object from flooding the message: past 48 bytes the text is cut and
  // "..." is added.
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

// Default stream formatting drops trailing zeros, so 0.5 prints as "0.5" and 2.0 as "2".
std::string FormatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Names(std::initializer_list<std::string_view> names) {
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += '"' + std::string(name) + '"';
  }
  return "one of " + text;
}

}  // namespace

// The range {0, 2, "seconds"} gives "a number of seconds from 0 to 2"; without a unit it is "a
// number from 0 to 2".
std::string DescribeRange(Range range) {
  std::string text = "a number";
  if (!range.unit.empty()) text += " of " + std::string(range.unit);
  return text + " from " + FormatNumber(range.min) + " to " + FormatNumber(range.max);
}


void Errors::Fail(std::string_view path, std::string_view expected, const nlohmann::json* got) {
  std::string text = "expected " + std::string(expected);
  text += got ? ", got " + Shown(*got) : " (the field is missing)";
  Report(path, text);
}

void Errors::Report(std::string_view path, std::string_view text) {
  // Later reports are dropped, so the message names the first problem met and not its
  // consequences.
  if (!first_) first_ = file_ + ": " + std::string(path) + ": " + std::string(text);
}

std::optional<double> CheckNumber(Errors& errors, const nlohmann::json& value, std::string_view path,
                                  Range range) {
  if (!value.is_number()) {
    errors.Fail(path, DescribeRange(range), &value);
    return std::nullopt;
  }
  const double number = value.get<double>();
  // NaN compares false with both limits, so the range tests alone would let it through; isfinite
  // stops it.
  if (!std::isfinite(number) || number < range.min || number > range.max) {
    errors.Fail(path, DescribeRange(range), &value);
    return std::nullopt;
  }
  return number;
}

// Holds references to the errors and the JSON value, so both must outlive the reader. A value that
// is not an object is reported once here; after that Find returns null and the readers give
// fallbacks without a second report.
ObjectReader::ObjectReader(Errors& errors, const nlohmann::json& value, std::string path)
    : errors_(errors), value_(value), path_(std::move(path)), isObject_(value.is_object()) {
  if (!isObject_) errors_.Fail(path_.empty() ? "(top level)" : path_, "an object", &value);
}

// Key "volume" under path "layers" gives "layers.volume"; at the top level, where the path is
// empty, it is just "volume".
std::string ObjectReader::FieldPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void ObjectReader::Fail(std::string_view key, std::string_view expected) {
  errors_.Fail(FieldPath(key), expected, Find(key));
}

const nlohmann::json* ObjectReader::Find(std::string_view key) {
  if (!isObject_) return nullptr;
  // The key is noted even when the field is absent, so that End can list it among the known
  // fields.
  if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
  const auto it = value_.find(key);
  // An explicit JSON null is present and yields a non-null pointer, so the typed readers report it
  // as a wrong value instead of taking the fallback.
  return it == value_.end() ? nullptr : &*it;
}

std::string ObjectReader::RequiredString(std::string_view key) {
  const nlohmann::json* field = Find(key);
  if (field && field->is_string() && !field->get_ref<const std::string&>().empty()) {
    return field->get<std::string>();
  }
  // An absent field, a wrong type and an empty string all end here; the guard avoids reporting a
  // non-object again.
  if (isObject_) errors_.Fail(FieldPath(key), "a non-empty string", field);
  return {};
}

const nlohmann::json* ObjectReader::Require(std::string_view key, std::string_view expected) {
  const nlohmann::json* field = Find(key);
  if (!field && isObject_) errors_.Fail(FieldPath(key), expected, nullptr);
  return field;
}

double ObjectReader::Number(std::string_view key, double fallback, Range range) {
  const nlohmann::json* field = Find(key);
  if (!field) return fallback;
  return CheckNumber(errors_, *field, FieldPath(key), range).value_or(fallback);
}

// Returns range.min when the field is missing or invalid, so the result lies within the range even
// after an error.
double ObjectReader::RequiredNumber(std::string_view key, Range range) {
  const nlohmann::json* field = Find(key);
  if (!field) {
    if (isObject_) errors_.Fail(FieldPath(key), DescribeRange(range), nullptr);
    return range.min;
  }
  return CheckNumber(errors_, *field, FieldPath(key), range).value_or(range.min);
}

bool ObjectReader::Bool(std::string_view key, bool fallback) {
  const nlohmann::json* field = Find(key);
  if (!field) return fallback;
  if (!field->is_boolean()) {
    errors_.Fail(FieldPath(key), "true or false", field);
    return fallback;
  }
  return field->get<bool>();
}

// With names {"sine", "square"}, the text "square" returns 1. An absent field quietly takes the
// fallback, while an unknown name or a value that is not a string is reported first.
std::size_t ObjectReader::Choice(std::string_view key, std::initializer_list<std::string_view> names,
                                 std::size_t fallback) {
  const nlohmann::json* field = Find(key);
  if (!field) return fallback;
  if (field->is_string()) {
    const std::string& text = field->get_ref<const std::string&>();
    const auto it = std::find(names.begin(), names.end(), text);
    if (it != names.end()) return static_cast<std::size_t>(it - names.begin());
  }
  errors_.Fail(FieldPath(key), Names(names), field);
  return fallback;
}

std::size_t ObjectReader::RequiredChoice(std::string_view key, std::initializer_list<std::string_view> names) {
  // Absence is handled here because Choice would accept it silently; for a non-object, Choice
  // finds nothing and returns 0.
  if (isObject_ && !value_.contains(key)) {
    errors_.Fail(FieldPath(key), Names(names), nullptr);
    return 0;
  }
  return Choice(key, names, 0);
}

// Reports the first key that no read asked for, together with the keys that were. If only "volume"
// and "pitch" were read, a field "pich" is rejected with "volume, pitch" as the known fields. A
// field read after this call would already have been rejected as unknown.
void ObjectReader::End() {
  if (!isObject_) return;
  for (const auto& item : value_.items()) {
    if (std::find(read_.begin(), read_.end(), item.key()) != read_.end()) continue;
    std::string known;
    for (const std::string& key : read_) known += (known.empty() ? "" : ", ") + key;
    errors_.Report(path_.empty() ? "(top level)" : path_,
                   "unknown field \"" + item.key() + "\" (the fields here are: " + known + ")");
    return;
  }
}

}  // namespace nf::json_fields
