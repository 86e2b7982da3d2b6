// The autopilot's event lines, word for word in one place. Depends on fmt only.
#include "app/autopilot/Narrator.h"

#include <fmt/format.h>

#include <utility>

namespace app::autopilot {

// Turns the events of a run into single stamped text lines and hands them to a reporter callback.
// Each event method only words its line, using Quoted for names and Where for positions, and
// passes it to Say, the one place that adds the time and calls the reporter. The callback is moved
// in and kept here, but the clock is held by reference and must outlive this object; RunContext
// ensures that by declaring its clock before its narrator.
Narrator::Narrator(Autopilot::Reporter report, const RunClock& clock) : report_(std::move(report)), clock_(clock) {}

std::string Narrator::Quoted(const std::string& s) { return "\"" + s + "\""; }

// One decimal per axis: (12.34, 0, -5.06) reads as "(12.3, 0.0, -5.1)".
std::string Narrator::Where(const glm::vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

// Minutes come from the whole seconds and never roll over into hours: 65.5 gives 65 / 60 = 1 and a
// rest of 5.5, so "01:05.5", while 3600 gives "60:00.0".
std::string Narrator::Clock(double seconds) {
  const int whole = static_cast<int>(seconds);
  // The width of 4 counts the point and the decimal, which is what pads 5.5 to "05.5".
  return fmt::format("{:02d}:{:04.1f}", whole / 60, seconds - 60.0 * (whole / 60));
}

// With no reporter set, the line is dropped before any stamp is made. The clock is read here, so
// the stamp is the moment of the call: "[01:05.5] back at the main menu".
void Narrator::Say(const std::string& line) const {
  if (report_) report_(fmt::format("[{}] {}", Clock(clock_.Now()), line));
}

void Narrator::SceneLoaded(const std::string& scene) const { Say("scene " + Quoted(scene)); }

void Narrator::ConsentPressed(const std::string& label) const { Say("consent: pressed " + Quoted(label)); }

void Narrator::NoInternet(const std::string& shown) const {
  Say("no internet: the connectivity check shows " + Quoted(shown));
}

void Narrator::MenuPressed(const std::string& label) const { Say("menu: pressed " + Quoted(label)); }

void Narrator::ModeChosen(const std::string& label) const { Say("menu: chose the mode " + Quoted(label)); }

void Narrator::RewardOverlayPressed(const std::string& label, int code) const {
  Say(fmt::format("reward overlay: pressed {} (reward code {})", Quoted(label), code));
}

void Narrator::NoRewardedVideo(double seconds) const {
  Say(fmt::format("reward overlay: no rewarded video came in {:.1f} s", seconds));
}

void Narrator::RewardOverlayClosed(const std::string& label) const {
  Say("reward overlay: pressed " + Quoted(label));
}

void Narrator::Coins(int coins) const { Say(fmt::format("menu: {} coins", coins)); }

void Narrator::BackAtMenu() const { Say("back at the main menu"); }

void Narrator::Escaped(const std::string& scene) const { Say("escaped: " + Quoted(scene) + " is loaded"); }

void Narrator::WinScenePressed(const std::string& label) const { Say("win scene: pressed " + Quoted(label)); }

void Narrator::AdOnScreen(const std::string& what) const { Say("ad: \"Test ad\" on screen (" + what + ")"); }

void Narrator::AdClosed(const std::string& label, double seconds, bool watchedToEnd) const {
  // The flag alone picks the closing words; the seconds are printed but not compared with
  // anything.
  Say(fmt::format("ad: pressed {} after {:.1f} s ({})", Quoted(label), seconds,
                  watchedToEnd ? "watched to the end" : "before the end, no reward"));
}

void Narrator::CoinVideoOnScreen() const { Say("ad: the coin video: watching it to the end"); }

void Narrator::AdBreakShown(const std::string& panel) const { Say("ad break: " + Quoted(panel) + " is shown"); }

void Narrator::AdBreakEnded(const std::string& label, const std::string& op) const {
  Say("ad break: pressed " + Quoted(label) + " (" + op + ")");
}

// The g format drops trailing zeros, so 75.0 prints as 75 and 62.5 stays 62.5.
void Narrator::HitTaken(float health) const { Say(fmt::format("hit taken: health {:g}", health)); }

void Narrator::PickedUp(const std::string& item) const { Say("picked up " + Quoted(item)); }

// Four integers in a row compile in any order, so callers must keep to mission, missions,
// delivered, needed: 2, 5, 1, 3 reads "(mission 2 of 5: 1 of 3)".
void Narrator::Delivered(const std::string& item, int mission, int missions, int delivered, int needed) const {
  Say(fmt::format("item delivered: {} (mission {} of {}: {} of {})", Quoted(item), mission, missions, delivered,
                  needed));
}

void Narrator::MissionComplete(int mission, int missions) const {
  Say(fmt::format("mission {} of {} complete", mission, missions));
}

void Narrator::AllMissionsComplete() const { Say("all missions complete"); }

void Narrator::DoorOpened(const std::string& door) const { Say("door opened: " + Quoted(door)); }

void Narrator::ChainButtonPressed(int step, int buttons) const {
  Say(fmt::format("pressed chain button {} of {}", step, buttons));
}

// The number three is fixed wording here; it does not follow the count given to
// ChainButtonPressed.
void Narrator::ChainComplete() const { Say("door opened: the chain of three buttons is complete"); }

void Narrator::RatTook(const std::string& item) const { Say("a rat took " + Quoted(item)); }

void Narrator::Died(const glm::vec3& where, float health) const {
  Say(fmt::format("died at {} (health {:g})", Where(where), health));
}

void Narrator::Resumed() const { Say("resumed the game"); }

void Narrator::Dropped(const std::string& item) const { Say("dropped " + Quoted(item) + " (not needed now)"); }

void Narrator::PressedEscapeSwitch() const { Say("pressed the escape switch"); }

void Narrator::PressedSwitch(const std::string& path) const { Say("pressed the switch " + Quoted(path)); }

// Both texts go in as they are, so a caller that wants a name in quotes passes it through Quoted
// first.
void Narrator::GaveUp(const std::string& what, const std::string& why) const {
  Say("gave up " + what + " for now: " + why);
}

void Narrator::RunningFromMonster(const glm::vec3& monster) const {
  Say("running from the monster at " + Where(monster));
}

void Narrator::Restarting(const std::string& why) const { Say("restarting the level: " + why); }

void Narrator::RetryPressed(const std::string& label, const std::string& panel) const {
  Say("retry: pressed " + Quoted(label.empty() ? std::string("Retry") : label) + " on the " + panel + " panel");
}

}  // namespace app::autopilot
