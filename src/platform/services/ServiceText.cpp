// One-line texts of the services' records (service log, scripted call records).
#include "platform/services/ServiceText.h"

#include <fmt/format.h>

namespace services {

namespace {
// Overloads of Describe that flatten service records into text, chosen by argument type. Optional
// strings go through Or, so an absent field still shows as "-" while a present but empty one shows
// as nothing. The list overloads add their separator only before a later entry, so an empty list
// gives an empty string.
std::string Or(const std::optional<std::string>& v) { return v ? *v : std::string("-"); }
}  // namespace

std::string Describe(const MediationAdInfo& info) {
  return fmt::format("unit={} format={} network={} revenue={}", Or(info.adUnitIdentifier), Or(info.adFormat),
                     Or(info.networkName), info.revenue);
}

std::string Describe(const MediationErrorInfo& error) {
  // Without a message the brackets are left out, so the code stands alone as "NoFill".
  return error.message.empty() ? MediationErrorCodeName(error.code)
                               : fmt::format("{} ({})", MediationErrorCodeName(error.code), error.message);
}

std::string Describe(const DirectAdError& error) { return fmt::format("{} '{}'", error.code, error.message); }

std::string Describe(const DirectAdValue& value) {
  // The amount stays in whole micro-units, avoiding rounding: 250 means 0.00025 of the currency.
  return fmt::format("{} {}", value.valueMicros, Or(value.currencyCode));
}

std::string Describe(const DirectInitializationStatus& status) {
  std::string out;
  for (const auto& [name, s] : status.adapters) {
    if (!out.empty()) out += ", ";
    // Any state besides the two named ones reads "Other", so the line never lacks a state.
    const char* state = s.initializationState == DirectAdapterState::Ready      ? "Ready"
                        : s.initializationState == DirectAdapterState::NotReady ? "NotReady"
                                                                                 : "Other";
    out += fmt::format("{}={}({})", name, state, s.description);
  }
  return out;
}

std::string Describe(const std::vector<AnalyticsParameter>& parameters) {
  std::string out;
  for (const auto& p : parameters) {
    if (!out.empty()) out += ' ';
    // Text is tried first and anything else must be a double; std::get throws for a third
    // alternative, so a new value type needs its own branch here.
    if (const auto* s = std::get_if<std::string>(&p.value))
      out += fmt::format("{}={}", p.name, *s);
    else
      out += fmt::format("{}={}", p.name, std::get<double>(p.value));
  }
  return out;
}

std::string Describe(const AdRevenueRecord& record) {
  std::string extra;
  for (const auto& [k, v] : record.additionalParameters) {
    if (!extra.empty()) extra += ',';
    extra += k + "=" + v;
  }
  // The mediation network is written as its number, since the enumeration value is cast.
  return fmt::format("network={} mediation={} revenue={} currency={} {}", record.monetizationNetwork,
                     static_cast<std::int32_t>(record.mediationNetwork), record.revenue, record.currency, extra);
}

}  // namespace services
