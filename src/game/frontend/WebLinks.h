#pragma once
// The web pages the front end opens in the browser. Their addresses are build settings
// (assets/settings/build.json), never constants of the code.

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace weblinks {

inline constexpr std::string_view kDeveloperStorePage = "web.developerStorePage";
inline constexpr std::string_view kGameStorePage = "web.gameStorePage";
inline constexpr std::string_view kPrivacyPolicy = "web.privacyPolicy";

/// @brief Opens `url` in the browser when it is an http(s) address; otherwise logs a warning
/// naming `page` and `source` (where the address came from) and opens nothing.
void Open(engine::Engine& engine, std::string_view page, const std::string& url, std::string_view source);

/// @brief Opens the address held by the build setting `key`.
void OpenSetting(engine::Engine& engine, std::string_view page, std::string_view key);

}  // namespace weblinks
