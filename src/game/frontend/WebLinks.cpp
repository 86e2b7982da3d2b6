// Opening the front end's web pages: only http and https addresses are handed to the device;
// an empty or other address is refused here with a warning that says which setting to fix.
#include "game/frontend/WebLinks.h"

#include <fmt/format.h>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace weblinks {

void Open(engine::Engine& engine, std::string_view page, const std::string& url, std::string_view source) {
  if (!engine::IsOpenableUrl(url)) {
    engine.log().Warning(fmt::format("{}: '{}' from {} is not an http(s) web address; not opened", page, url, source));
    return;
  }
  engine.device().OpenURL(url);
}

void OpenSetting(engine::Engine& engine, std::string_view page, std::string_view key) {
  Open(engine, page, engine.settings().GetString(key), fmt::format("the build setting {}", key));
}

}  // namespace weblinks
