// Rounds of benchmark cases and their medians; see the header.
#include "RoundsReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {
// Names built by RoundName are cut again at this marker in ReportRuns, so the times of a case's
// rounds gather under its plain name, ready for Median.
constexpr const char* kRound = "/round:";
}  // namespace

RoundsReporter::RoundsReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

std::string RoundName(const std::string& caseName, int round) { return caseName + kRound + std::to_string(round); }

void RoundsReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
    const std::string name = r.benchmark_name();
    const auto at = name.find(kRound);
    // The cut also drops what the library appends after the round, such as "/iterations:2"; a name
    // without the marker is printed but not kept.
    if (at != std::string::npos) times_[name.substr(0, at)].push_back(r.GetAdjustedRealTime());
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RoundsReporter::Median(const std::string& caseName) const {
  const auto it = times_.find(caseName);
  if (it == times_.end() || it->second.empty()) return std::nullopt;
  std::vector<double> v = it->second;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace bench
