// Status and Result: how engine calls report failures that data or the system cause
// (a bad file, a missing resource, a full disk). Programming mistakes are assertions;
// nothing in frame code throws.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace nf {

// Success, or a message that says what failed and what to fix.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status{}; }
  static Status Error(std::string message) { return Status{std::move(message)}; }

  bool ok() const { return !message_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& message() const {
    assert(!ok());
    return *message_;
  }

 private:
  Status() = default;
  explicit Status(std::string message) : message_(std::move(message)) {}
  std::optional<std::string> message_;
};

// A value, or the message of why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Status failure) : state_(std::in_place_index<1>, failure.message()) {}
  static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const {
    assert(ok());
    return std::get<0>(state_);
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& message() const {
    assert(!ok());
    return std::get<1>(state_);
  }
  Status status() const { return ok() ? Status::Ok() : Status::Error(message()); }

 private:
  std::variant<T, std::string> state_;
};

}  // namespace nf
