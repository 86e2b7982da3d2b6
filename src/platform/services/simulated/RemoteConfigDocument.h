#pragma once
// The remote configuration document: a flat JSON object of booleans, numbers and strings,
// checked against the game's key table before any of it is used. A document that is not
// JSON, not a flat object, or holds a known key with a value of another type is refused as a
// whole. Of the rest, only booleans read as booleans, any number as a float and strings as
// strings; null stands for a missing key.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/RemoteConfigKey.h"

namespace services {

using RemoteConfigValue = std::variant<bool, double, std::string>;
using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

struct RemoteConfigDocumentCheck {
  std::optional<RemoteConfigValues> values;
  std::string problem;  // "'AdInter': expected a boolean, found a string"
};

/// @brief The values of `text`, or why it is refused.
[[nodiscard]] RemoteConfigDocumentCheck ReadRemoteConfigDocument(std::string_view text,
                                                                const std::vector<RemoteConfigKey>& keys);

}  // namespace services
