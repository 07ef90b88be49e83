/*
 * Keeps a job's state as one of four variant alternatives. Running comes first, so a default-built
 * outcome means the job has not ended. The factories build the values and the queries test which
 * alternative is held. Equality needs the same alternative and, for failures, the same message.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace doc::jobs {

// How a job ended, or that it has not ended yet.
class JobOutcome {
 public:
  struct Running {
    bool operator==(const Running&) const = default;
  };
  struct Done {
    bool operator==(const Done&) const = default;
  };
  struct Failed {
    std::string message;
    bool operator==(const Failed&) const = default;
  };
  struct Cancelled {
    bool operator==(const Cancelled&) const = default;
  };
  using Value = std::variant<Running, Done, Failed, Cancelled>;

  JobOutcome() = default;
  explicit JobOutcome(Value value) : value_(std::move(value)) {}

  static JobOutcome running() { return JobOutcome(Running{}); }
  static JobOutcome done() { return JobOutcome(Done{}); }
  static JobOutcome failed(std::string message) { return JobOutcome(Failed{std::move(message)}); }
  static JobOutcome cancelled() { return JobOutcome(Cancelled{}); }

  bool is_running() const { return std::holds_alternative<Running>(value_); }
  bool is_done() const { return std::holds_alternative<Done>(value_); }
  bool is_cancelled() const { return std::holds_alternative<Cancelled>(value_); }
  // The failure's message, or nothing for the other outcomes.
  const std::string* failure() const {
    // get_if gives null for another alternative. The pointer returned below leads into this
    // object, so it must not outlive it: keep the outcome itself, not a pointer into a temporary.
    const Failed* failed = std::get_if<Failed>(&value_);
    return failed != nullptr ? &failed->message : nullptr;
  }
  const Value& value() const { return value_; }

  bool operator==(const JobOutcome&) const = default;

 private:
  Value value_;
};

}  // namespace doc::jobs
