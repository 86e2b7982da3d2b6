// The call record shared by the scripted stand-ins.
#include "platform/services/scripted/ScriptedCore.h"

#include <algorithm>

namespace services {

void ScriptedCore::Record(std::string line) {
  // Comes first because the line is moved into calls_ below, and stays outside the lock so mutex_
  // is not held while the channel works.
  channel.Called(line);
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(line));
}

std::vector<std::string> ScriptedCore::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int ScriptedCore::Count(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
    // substr stops at the line's end, so a line shorter than the prefix does not match; "Show"
    // also counts "ShowBanner u1".
    return std::string_view(c).substr(0, prefix.size()) == prefix;
  }));
}

void ScriptedCore::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace services
