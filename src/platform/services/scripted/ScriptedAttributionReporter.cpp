// Scripted attribution reporter (tests).
#include "platform/services/scripted/ScriptedAttributionReporter.h"

#include "platform/services/ServiceText.h"

namespace services {

// Keeps a text line in the shared call record and the full typed copy in Records(), both in call
// order.
void ScriptedAttributionReporter::LogAdRevenue(const AdRevenueRecord& record) {
  core_->Record("LogAdRevenue " + Describe(record));
  records_.push_back(record);
}

}  // namespace services
