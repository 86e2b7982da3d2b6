#pragma once
// Benchmarks run as alternate rounds of their cases in one process ("<case>/round:<n>"), so
// drifts of a shared machine (clock, other load) touch every case alike; this reporter prints
// the usual table and keeps each case's time per iteration over the rounds for a median.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// @brief The registered name of one round of a case.
[[nodiscard]] std::string RoundName(const std::string& caseName, int round);

class RoundsReporter : public benchmark::ConsoleReporter {
 public:
  /// @brief Colours only on a terminal, so a log of the run reads clean.
  RoundsReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  /// @brief The median over the rounds of a case's time per iteration, in the case's time
  /// unit; nothing when no round of it ran.
  [[nodiscard]] std::optional<double> Median(const std::string& caseName) const;

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace bench
