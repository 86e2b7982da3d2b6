// Focus from window events: keyboard focus and minimising both count.
#include "platform/window/FocusState.h"

namespace engine {

std::optional<bool> FocusState::Apply(WindowFocusEvent e) {
  const bool before = Focused();
  switch (e) {
    case WindowFocusEvent::FocusGained: keyboard_ = true; break;
    case WindowFocusEvent::FocusLost: keyboard_ = false; break;
    case WindowFocusEvent::Minimized: minimized_ = true; break;
    case WindowFocusEvent::Restored: minimized_ = false; break;
  }
  if (Focused() == before) return std::nullopt;
  return Focused();
}

}  // namespace engine
