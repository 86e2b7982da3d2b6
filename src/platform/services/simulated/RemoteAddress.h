#pragma once
// RemoteAddress: where the remote configuration is fetched from, taken apart once and checked:
// http:// (and https:// when this build has TLS), a host, an optional port, a path with an
// optional query. Addresses with a user name or password are refused; a fragment is dropped.
// Problems are told without repeating the address, which may carry an access token.

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct RemoteAddress {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // IPv6 hosts keep their brackets
  int port = 80;
  std::string target;  // path and query, from the first "/"

  /// @brief "http://host:port", as the HTTP client takes it.
  [[nodiscard]] std::string SchemeHostPort() const;
  /// @brief For logs: scheme, host, port and path; a query shows as "?...".
  [[nodiscard]] std::string ForLog() const;
};

struct RemoteAddressCheck {
  std::optional<RemoteAddress> address;
  std::string problem;  // "uses the scheme 'ftp': only http and https addresses are fetched"
};

/// @brief Takes `text` apart; `problem` says what is wrong when it cannot be fetched from.
[[nodiscard]] RemoteAddressCheck ParseRemoteAddress(std::string_view text);

/// @brief Whether this build's HTTP client speaks TLS (https:// addresses).
[[nodiscard]] bool HttpsSupported();

}  // namespace services
