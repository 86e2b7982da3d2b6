#pragma once
// The keys a game reads from its remote configuration, each with the type it expects. A
// client given this table refuses a document that holds a known key with a value of another
// type, so a mistyped switch never half-applies.

#include <string>
#include <string_view>

namespace services {

enum class RemoteConfigValueType { Bool, Float, String };
/// @brief "a boolean", "a number", "a string": how messages name what was expected.
[[nodiscard]] std::string_view RemoteConfigValueTypeText(RemoteConfigValueType type);

struct RemoteConfigKey {
  std::string name;
  RemoteConfigValueType type = RemoteConfigValueType::Bool;
};

}  // namespace services
