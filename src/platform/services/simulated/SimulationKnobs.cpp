// Reading the simulated services' knobs from the build settings, with ranges checked.
// Depends on the engine's settings and log.
#include "platform/services/simulated/SimulationKnobs.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/simulated/RemoteAddress.h"

namespace services {

namespace {

// Turns build settings into knob structs that the simulated services can use without checking
// ranges again. The two Read functions start from default-built structs and pass each present
// value to KnobReader as the fallback, so an absent key keeps its default, and a bad one does too,
// after an error in the log. Reading therefore does not stop at a mistake, and one run reports
// them all. The Defaults functions hold the shipped numbers per ad format, and Of picks the
// format's entry when a service needs it.
constexpr double kLongestDelay = 60.0;
constexpr int kLongestTimeoutMs = 60000;
// 16 shifted left by 20 bits is 16777216 bytes, or 16 MiB, which fits the int that IntIn works
// with.
constexpr int kLargestDocument = 16 << 20;

constexpr double kLongestLifetimeHours = 48.0;
// In millionths of a currency unit, so the limit is one whole unit.
constexpr int kLargestValueMicros = 1000000;

// The codes that settings may give by name. A code added to the enum but not here can still be
// given by its number.
constexpr std::array kMediationCodes = {
    MediationErrorCode::Unspecified,       MediationErrorCode::NoFill,
    MediationErrorCode::AdLoadFailed,      MediationErrorCode::AdDisplayFailed,
    MediationErrorCode::FullscreenAdAlreadyShowing, MediationErrorCode::FullscreenAdNotReady,
    MediationErrorCode::NetworkError,      MediationErrorCode::NetworkTimeout,
    MediationErrorCode::NoNetwork,         MediationErrorCode::InvalidAdUnit,
    MediationErrorCode::SdkNotInitialized,
};

constexpr std::array kPrecisions = {
    DirectAdValuePrecision::Unknown, DirectAdValuePrecision::Estimated,
    DirectAdValuePrecision::PublisherProvided, DirectAdValuePrecision::Precise,
};

// Kept as text because the knob itself is a string, unlike the direct network's precision, which
// is an enum.
constexpr std::array<std::string_view, 4> kRevenuePrecisions = {"exact", "estimated", "publisher_defined",
                                                                "undisclosed"};

constexpr std::array kStatuses = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

// The typed getters report wrong types; this adds the ranges, in the same words.
class KnobReader {
 public:
  // Keeps references only, so settings and log must outlive the reader; the Read functions use it
  // as a local.
  KnobReader(const engine::Settings& settings, engine::Log& log) : s_(settings), log_(log) {}

  // Both ends are allowed, and 0 means no wait. NaN fails both comparisons and so falls back like
  // any value out of range. The limit also holds for refresh, countdown and skip times, not just
  // for latencies.
  double Seconds(const std::string& key, double def) {
    const float v = s_.GetFloat(key, static_cast<float>(def));
    if (v >= 0.f && v <= kLongestDelay) return v;
    Bad(key, fmt::format("a number of seconds from 0 to {}", kLongestDelay), fmt::format("{}", v));
    return def;
  }
  int IntIn(const std::string& key, int def, int lo, int hi) {
    const int v = s_.GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    Bad(key, fmt::format("an integer from {} to {}", lo, hi), std::to_string(v));
    return def;
  }
  // The prefix runs straight into the suffix, with no dot: loadLatency becomes
  // loadLatencyMinSeconds. Each end is checked alone first, then the pair.
  DelayRange Range(const std::string& prefix, DelayRange def) {
    DelayRange r{Seconds(prefix + "MinSeconds", def.minSeconds), Seconds(prefix + "MaxSeconds", def.maxSeconds)};
    if (r.maxSeconds >= r.minSeconds) return r;
    // Can be reached by setting the minimum alone. With the interstitial default of 0.8 to 2.5, a
    // minimum of 4 leaves the maximum at 2.5, so the error names the maximum's key and the range
    // becomes 4 to 4.
    Bad(prefix + "MaxSeconds", fmt::format("at least {}MinSeconds ({})", prefix, r.minSeconds),
        fmt::format("{}", r.maxSeconds));
    return {r.minSeconds, r.minSeconds};
  }
  double Rate(const std::string& key, double def) { return DoubleIn(key, def, 0.0, 1.0, "a share from 0 to 1"); }
  // The expected text is the caller's, so it must be kept in step with lo and hi.
  double DoubleIn(const std::string& key, double def, double lo, double hi, const std::string& expected) {
    const double v = s_.GetDouble(key, def);
    if (v >= lo && v <= hi) return v;
    Bad(key, expected, fmt::format("{}", v));
    return def;
  }
  // For texts that must say something; settings where empty has a meaning, such as the
  // initialiser's failure, are read directly instead.
  std::string Text(const std::string& key, const std::string& def) {
    std::string v = s_.GetString(key, def);
    if (!v.empty()) return v;
    Bad(key, "a text that is not empty", "an empty one");
    return def;
  }
  // A name of the code table, or any integer (logged as its number).
  std::int32_t MediationCode(const std::string& key, std::int32_t def) {
    // Numbers are tested first, as a number is taken as it is, even one that matches no known
    // code. The bounds are the whole 32-bit range, so IntIn rejects nothing here.
    if (s_.IsNumber(key)) return IntIn(key, def, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    // The default is turned into its name so that an absent key goes through the same table
    // search. A default missing from kMediationCodes would be reported as an error even with no
    // key set.
    const std::string name = s_.GetString(key, MediationErrorCodeName(static_cast<MediationErrorCode>(def)));
    for (MediationErrorCode c : kMediationCodes)
      if (MediationErrorCodeName(c) == name) return static_cast<std::int32_t>(c);
    Bad(key, "an error code's name (NoFill, NetworkTimeout, ...) or its number", "'" + name + "'");
    return def;
  }
  DirectAdValuePrecision Precision(const std::string& key, DirectAdValuePrecision def) {
    const std::string name = s_.GetString(key, std::string(DirectAdValuePrecisionName(def)));
    for (DirectAdValuePrecision p : kPrecisions)
      if (DirectAdValuePrecisionName(p) == name) return p;
    Bad(key, "Unknown, Estimated, PublisherProvided or Precise", "'" + name + "'");
    return def;
  }
  // Compared exactly, so "Exact" is refused and the default kept.
  std::string RevenuePrecision(const std::string& key, const std::string& def) {
    const std::string name = s_.GetString(key, def);
    for (std::string_view p : kRevenuePrecisions)
      if (p == name) return name;
    Bad(key, "exact, estimated, publisher_defined or undisclosed", "'" + name + "'");
    return def;
  }
  // Checks the form only: "USD" passes, "usd" and "US" do not, and "XQZ" would pass although it
  // may be no currency.
  std::string Currency(const std::string& key, const std::string& def) {
    const std::string v = s_.GetString(key, def);
    const bool letters = v.size() == 3 && std::all_of(v.begin(), v.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (letters) return v;
    Bad(key, "a currency code of three capital letters", "'" + v + "'");
    return def;
  }
  // The keys every format has, then the network's own kind of error and money.
  AdFormatKnob Format(const std::string& prefix, AdFormatKnob k, bool mediation) {
    k.fillRate = Rate(prefix + ".fillRate", k.fillRate);
    k.loadLatency = Range(prefix + ".loadLatency", k.loadLatency);
    k.clickRate = Rate(prefix + ".clickRate", k.clickRate);
    k.displayFailureRate = Rate(prefix + ".displayFailureRate", k.displayFailureRate);
    k.countdownSeconds = Seconds(prefix + ".countdownSeconds", k.countdownSeconds);
    k.skipAfterSeconds = Seconds(prefix + ".skipAfterSeconds", k.skipAfterSeconds);
    k.refreshSeconds = Seconds(prefix + ".refreshSeconds", k.refreshSeconds);
    // Only the keys of the network's own kind are read, so an errorMessage under a mediation
    // format is neither used nor reported.
    if (mediation) {
      k.errorCode = MediationCode(prefix + ".errorCode", k.errorCode);
      k.revenue = DoubleIn(prefix + ".revenue", k.revenue, 0.0, 1.0, "US dollars from 0 to 1");
      k.revenuePrecision = RevenuePrecision(prefix + ".revenuePrecision", k.revenuePrecision);
    } else {
      k.errorCode = IntIn(prefix + ".errorCode", k.errorCode, 0, std::numeric_limits<std::int32_t>::max());
      k.errorMessage = Text(prefix + ".errorMessage", k.errorMessage);
      // The cast to int needs a default within int range; the shipped values are far below it.
      k.valueMicros = IntIn(prefix + ".valueMicros", static_cast<int>(k.valueMicros), 0, kLargestValueMicros);
      k.precision = Precision(prefix + ".precision", k.precision);
    }
    return k;
  }
  DependencyStatus Status(const std::string& key, DependencyStatus def) {
    const std::string name = s_.GetString(key, std::string(DependencyStatusName(def)));
    for (DependencyStatus st : kStatuses)
      if (DependencyStatusName(st) == name) return st;
    Bad(key, "a dependency status name (Available, UnavailableMissing, ...)", "'" + name + "'");
    return def;
  }
  std::vector<AdapterKnob> Adapters(const std::string& key, std::vector<AdapterKnob> def) {
    // An absent key keeps the default list, while a key that is present replaces it whole. An
    // empty list therefore means no adapters, not the defaults.
    if (!s_.Has(key)) return def;
    std::vector<AdapterKnob> out;
    std::set<std::string> seen;
    const std::size_t n = s_.Count(key);
    for (std::size_t i = 0; i < n; ++i) {
      // Entries are addressed by index, as in simulation.direct.adapters.0.className.
      const std::string at = fmt::format("{}.{}", key, i);
      AdapterKnob a{s_.GetString(at + ".className"), s_.GetBool(at + ".ready", true),
                    s_.GetString(at + ".description")};
      // A bad entry is dropped and the rest are still read, so the result can be shorter than the
      // list in the settings.
      if (a.className.empty()) {
        Bad(at + ".className", "the adapter's class name", "none");
        continue;
      }
      // The first entry with a name wins; insert reports false for a name already in the set.
      if (!seen.insert(a.className).second) {
        Bad(at + ".className", "a class name not given before", "'" + a.className + "' again");
        continue;
      }
      // Filled in after ready is known, so that an adapter without a description still has one
      // that agrees with its state.
      if (a.description.empty()) a.description = a.ready ? "Ready" : "Not ready";
      out.push_back(std::move(a));
    }
    return out;
  }
  // Only logs; the caller chooses the fallback. A fill rate of 1.5 gives a line ending "expected a
  // share from 0 to 1, found 1.5". Public because ReadRemoteConfigKnobs reports its address
  // through it.
  void Bad(const std::string& key, const std::string& expected, const std::string& found) {
    log_.Error(fmt::format("settings: {}: {}: expected {}, found {}", s_.File().empty() ? "(no file)" : s_.File(), key,
                           expected, found));
  }

 private:
  const engine::Settings& s_;
  engine::Log& log_;
};

}  // namespace

std::vector<AdapterKnob> SimulationKnobs::DefaultAdapters() {
  return {
      {"services.direct.mediation.BrightlineAdapter", true, "Ready"},
      {"services.direct.mediation.KestrelAdapter", true, "Ready"},
      {"services.direct.mediation.NorthwindAdapter", false, "Adapter timed out"},
  };
}

// Shipped behaviour: most loads fill within a second or two, as a live network does on a
// phone with a good connection; full-screen ads can be closed after a few seconds.
MediationFormatKnobs MediationFormatKnobs::Defaults() {
  // Fields without a parameter here, such as clickRate and displayFailureRate, keep the defaults
  // of AdFormatKnob.
  auto knob = [](double fill, DelayRange latency, double countdown, double refresh, double revenue) {
    AdFormatKnob k;
    k.fillRate = fill;
    k.loadLatency = latency;
    k.errorCode = static_cast<std::int32_t>(MediationErrorCode::NoFill);
    k.countdownSeconds = countdown;
    k.refreshSeconds = refresh;
    k.revenue = revenue;
    return k;
  };
  MediationFormatKnobs k;
  // Banners and the medium rectangle have a refresh time and no countdown; the full-screen formats
  // below are the other way round.
  k.banner = knob(0.95, {0.4, 1.2}, 0.0, 30.0, 0.0004);
  k.mrec = knob(0.9, {0.5, 1.5}, 0.0, 30.0, 0.0012);
  k.interstitial = knob(0.9, {0.8, 2.5}, 5.0, 0.0, 0.0125);
  k.rewarded = knob(0.85, {1.0, 3.0}, 8.0, 0.0, 0.02);
  // Set apart because the helper takes no skip time: the countdown is 8 seconds and the skip time
  // 3.
  k.rewarded.skipAfterSeconds = 3.0;
  k.appOpen = knob(0.9, {0.5, 1.5}, 3.0, 0.0, 0.008);
  return k;
}

const AdFormatKnob& MediationFormatKnobs::Of(MediationAdFormat format) const {
  switch (format) {
    case MediationAdFormat::Banner: return banner;
    case MediationAdFormat::MRec: return mrec;
    case MediationAdFormat::Interstitial: return interstitial;
    case MediationAdFormat::Rewarded: return rewarded;
    // Leaves the switch instead of returning, so that every path ends in a return. With no default
    // case, compilers that check enum switches can point out a format added later.
    case MediationAdFormat::AppOpen: break;
  }
  return appOpen;
}

DirectFormatKnobs DirectFormatKnobs::Defaults() {
  auto knob = [](double fill, DelayRange latency, double countdown, double refresh, std::int64_t micros) {
    AdFormatKnob k;
    k.fillRate = fill;
    k.loadLatency = latency;
    k.errorCode = 3;
    k.errorMessage = "No fill.";
    k.countdownSeconds = countdown;
    k.refreshSeconds = refresh;
    k.valueMicros = micros;
    return k;
  };
  // The same money as the mediation defaults in another unit: 400 millionths are 0.0004, 12500 are
  // 0.0125 and 8000 are 0.008. Change both if they are to stay equal.
  DirectFormatKnobs k;
  k.banner = knob(0.95, {0.4, 1.2}, 0.0, 30.0, 400);
  k.interstitial = knob(0.9, {0.8, 2.5}, 5.0, 0.0, 12500);
  k.appOpen = knob(0.9, {0.5, 1.5}, 3.0, 0.0, 8000);
  return k;
}

RemoteConfigKnobs ReadRemoteConfigKnobs(const engine::Settings& settings, engine::Log& log) {
  KnobReader r(settings, log);
  RemoteConfigKnobs k;
  k.url = settings.GetString("remoteConfig.url");
  // An empty address is a valid choice and is not reported.
  if (!k.url.empty()) {
    if (RemoteAddressCheck check = ParseRemoteAddress(k.url); !check.address) {
      r.Bad("remoteConfig.url", "an http address", "one that " + check.problem + " (nothing is fetched)");
      // Cleared so that a refused address looks the same as none to whoever reads the knobs.
      k.url.clear();
    }
  }
  k.timeoutMs = r.IntIn("remoteConfig.timeoutMs", k.timeoutMs, 1, kLongestTimeoutMs);
  k.maxBytes = static_cast<std::size_t>(
      r.IntIn("remoteConfig.maxBytes", static_cast<int>(k.maxBytes), 2, kLargestDocument));
  k.headlessDelaySeconds = r.Seconds("remoteConfig.headlessDelaySeconds", k.headlessDelaySeconds);
  return k;
}

SimulationKnobs ReadSimulationKnobs(const engine::Settings& settings, engine::Log& log) {
  KnobReader r(settings, log);
  SimulationKnobs k;
  // The range keeps the seed from being negative, so the widening casts leave its value unchanged.
  k.seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.IntIn("simulation.seed", 0, 0, 2147483647)));
  k.initializerDelaySeconds = r.Seconds("simulation.initializer.delaySeconds", k.initializerDelaySeconds);
  // Read directly, because empty is the normal case and means that initialisation succeeds.
  k.initializerFailure = settings.GetString("simulation.initializer.failure");
  k.analyticsCheckDelaySeconds = r.Seconds("simulation.analytics.checkDelaySeconds", k.analyticsCheckDelaySeconds);
  k.analyticsStatus = r.Status("simulation.analytics.dependencyStatus", k.analyticsStatus);
  k.mediationStart = r.Range("simulation.mediation.startDelay", k.mediationStart);
  k.directStart = r.Range("simulation.direct.startDelay", k.directStart);
  k.directOwnAdapterReady = settings.GetBool("simulation.direct.ownAdapterReady", k.directOwnAdapterReady);
  k.directAdapters = r.Adapters("simulation.direct.adapters", std::move(k.directAdapters));
  MediationFormatKnobs& m = k.mediationAds;
  // The pairs hold pointers into k, so each result is written back in place, and the knob's
  // present value serves as its default. The name becomes part of the key, as in
  // simulation.mediation.banner.fillRate, so renaming one breaks existing settings.
  for (auto [name, knob] : {std::pair{"banner", &m.banner}, {"mrec", &m.mrec}, {"interstitial", &m.interstitial},
                            {"rewarded", &m.rewarded}, {"appOpen", &m.appOpen}})
    *knob = r.Format(fmt::format("simulation.mediation.{}", name), *knob, true);
  m.networkName = r.Text("simulation.mediation.networkName", m.networkName);
  DirectFormatKnobs& d = k.directAds;
  for (auto [name, knob] : {std::pair{"banner", &d.banner}, {"interstitial", &d.interstitial}, {"appOpen", &d.appOpen}})
    *knob = r.Format(fmt::format("simulation.direct.{}", name), *knob, false);
  d.currency = r.Currency("simulation.direct.currency", d.currency);
  // Shares the appOpen prefix with the format keys above but is stored beside the formats, since
  // it applies to one of them only.
  d.appOpenLifetimeHours = r.DoubleIn("simulation.direct.appOpen.lifetimeHours", d.appOpenLifetimeHours, 0.0,
                                      kLongestLifetimeHours, fmt::format("hours from 0 to {}", kLongestLifetimeHours));
  return k;
}

}  // namespace services
