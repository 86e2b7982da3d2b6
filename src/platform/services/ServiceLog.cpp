// The service log: one line per service call and notification, secrets masked, fanned out to
// sinks. Depends on the engine for the game time only.
#include "platform/services/ServiceLog.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Engine.h"

namespace services {

namespace {
// Builds one stamped line for each call or notification and passes it to the registered sinks.
// Call and Notification differ only in the kind word they give Write, which copies the sink list,
// formats and masks the line, then writes it. One non-recursive mutex guards both secrets and
// sinks, so Mask must not be called while it is held. The memory sink has its own mutex and
// returns copies of its lines.
constexpr std::size_t kShortestSecret = 4;
constexpr std::string_view kMask = "***";
}  // namespace

void MemoryServiceLogSink::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> MemoryServiceLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool MemoryServiceLogSink::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

ServiceLog::ServiceLog(Stamp stamp) : stamp_(std::move(stamp)) {}

ServiceLog::Stamp ServiceLog::GameTimeOf(const engine::Engine& engine) {
  // Captures the engine by reference and reads its clock each time a line is written, so the
  // engine must outlive every use of the stamp.
  return [&engine] {
    const auto& t = engine.time();
    return fmt::format("[f{} {:.3f}s]", t.frameCount(), t.time());
  };
}

void ServiceLog::Call(std::string_view service, std::string_view text) { Write("call", service, text); }

void ServiceLog::Notification(std::string_view service, std::string_view text) { Write("note", service, text); }

void ServiceLog::AddSecret(std::string secret) {
  // A very short secret would mask ordinary text, and an empty one would match at every position
  // and keep the loop in Mask running without end.
  if (secret.size() < kShortestSecret) return;
  std::lock_guard lock(mutex_);
  if (std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end()) secrets_.push_back(std::move(secret));
}

std::string ServiceLog::Mask(std::string_view text) const {
  std::string out(text);
  std::lock_guard lock(mutex_);
  for (const auto& s : secrets_) {
    // The search resumes after the inserted mask: with secret abcd1234, "key=abcd1234 x" matches
    // at 4, becomes "key=*** x" and continues from 7.
    for (std::size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + kMask.size()))
      out.replace(at, s.size(), kMask);
  }
  return out;
}

void ServiceLog::AddSink(std::shared_ptr<ServiceLogSink> sink) {
  if (!sink) return;
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void ServiceLog::RemoveSink(const ServiceLogSink* sink) {
  std::lock_guard lock(mutex_);
  // Drops every entry for this pointer, since AddSink accepts the same sink twice.
  sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [sink](const auto& s) { return s.get() == sink; }),
               sinks_.end());
}

bool ServiceLog::HasSinks() const {
  std::lock_guard lock(mutex_);
  return !sinks_.empty();
}

void ServiceLog::Write(std::string_view kind, std::string_view service, std::string_view text) {
  std::vector<std::shared_ptr<ServiceLogSink>> sinks;
  {
    std::lock_guard lock(mutex_);
    if (sinks_.empty()) return;
    // The copy keeps each sink alive during the write and lets a sink add or remove sinks without
    // deadlock or a broken iteration.
    sinks = sinks_;
  }
  // Masking comes after formatting so that it covers the whole line, stamp and service included.
  std::string line = Mask(fmt::format("{} {} {} {}", stamp_ ? stamp_() : std::string("[-]"), kind, service, text));
  for (const auto& s : sinks) s->Write(line);
}

}  // namespace services
