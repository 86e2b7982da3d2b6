// Checking and taking apart the remote configuration's address. Standard library only (the
// TLS question is answered next to the HTTP client).
#include "platform/services/simulated/RemoteAddress.h"

#include <algorithm>
#include <cctype>

namespace services {

namespace {

// Takes an address apart in one pass from left to right and stops at the first rule it breaks.
// ParseRemoteAddress does the work with the small helpers here. A refusal goes through Problem,
// which leaves the address unset, while success carries an empty problem text, so callers can test
// either one. The two formatting methods join the parsed parts again without a separator before
// the target, relying on the parser to have made it start with a slash.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool HostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

RemoteAddressCheck Problem(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

std::string RemoteAddress::SchemeHostPort() const { return scheme + "://" + host + ":" + std::to_string(port); }

// The query's content stays out of the log: a target of "/cfg?v=2" comes out as "/cfg?...".
std::string RemoteAddress::ForLog() const {
  const auto q = target.find('?');
  return SchemeHostPort() + (q == std::string::npos ? target : target.substr(0, q) + "?...");
}

RemoteAddressCheck ParseRemoteAddress(std::string_view text) {
  // Checked over the whole text first, so no line break can reach the host or the target.
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return Problem("holds spaces or control characters");
  }
  const auto sep = text.find("://");
  if (sep == std::string_view::npos) return Problem("is not an address of the form http://host/path");
  RemoteAddress a;
  a.scheme = Lower(text.substr(0, sep));
  if (a.scheme != "http" && a.scheme != "https")
    return Problem("uses the scheme '" + a.scheme + "': only " + (HttpsSupported() ? "http and https" : "http") +
                   " addresses are fetched");
  if (a.scheme == "https" && !HttpsSupported())
    return Problem("uses https, which this build cannot fetch (no TLS): use an http address");
  a.port = a.scheme == "https" ? 443 : 80;

  std::string_view rest = text.substr(sep + 3);
  // Cut before the target is looked for, so a slash inside the fragment is not taken for a path:
  // "h#a/b" becomes "h".
  rest = rest.substr(0, rest.find('#'));  // a fragment is never sent
  const auto pathAt = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, pathAt);
  std::string_view target = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
  // Only the part before the path is searched, so an '@' in the path or query is accepted.
  if (authority.find('@') != std::string_view::npos)
    return Problem("holds a user name or password: give the address without them");

  std::string_view port;
  // An IPv6 host holds colons itself, so its brackets are matched before a port is looked for.
  // "[::1]:8080" gives the host "[::1]", after ":8080" and the port "8080".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return Problem("has an IPv6 host without its closing ']'");
    const std::string_view inside = authority.substr(1, close - 1);
    if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return Problem("has an IPv6 host that is not an IPv6 address");
    a.host = std::string(authority.substr(0, close + 1));
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return Problem("has something other than a port after its host");
    if (!after.empty()) port = after.substr(1);
    if (after == ":") return Problem("has a port that is not a number from 1 to 65535");
  } else {
    const auto colon = authority.find(':');
    a.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      // Further down an empty port means none was given, so a bare "host:" has to be refused here
      // or it would get the scheme's default.
      if (port.empty()) return Problem("has a port that is not a number from 1 to 65535");
    }
    if (!std::all_of(a.host.begin(), a.host.end(), HostChar))
      return Problem("has a host with characters other than letters, digits, '.', '-' and '_'");
  }
  if (a.host.empty()) return Problem("has no host");
  if (!port.empty()) {
    // At most five digits and nothing else, so std::stoi can neither throw nor overflow; 99999
    // still gets through and falls to the range check.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
      return Problem("has a port that is not a number from 1 to 65535");
    const int p = std::stoi(std::string(port));
    if (p < 1 || p > 65535) return Problem("has a port that is not a number from 1 to 65535");
    a.port = p;
  }
  a.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
  return {std::move(a), {}};
}

}  // namespace services
