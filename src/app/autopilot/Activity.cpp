// The autopilot's activity put into words. Depends on the narrator's way of writing a place.
#include "app/autopilot/Activity.h"

#include "app/autopilot/Narrator.h"

namespace app::autopilot {

std::string Activity::Text() const {
  if (!where_) return text_ + after_;
  return text_ + " at " + Narrator::Where(*where_) + after_;
}

}  // namespace app::autopilot
