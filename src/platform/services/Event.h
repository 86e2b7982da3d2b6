#pragma once
// Event<Args...>: a notification of an outside service that the game subscribes to. Handlers
// run in subscription order, on the main loop only: stand-ins fire events from posted work,
// never on a service thread. A handler given an owner's life token is skipped once the owner
// is destroyed, so a component's handler never runs on a dead component.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace services {

/// @brief Identifies one subscription for Unsubscribe; 0 is none.
struct Subscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// @brief Adds a handler after the existing ones (subscribing twice runs it twice).
  Subscription Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
  /// @brief Same, skipped once `owner` (a component's Token()) has gone.
  Subscription Subscribe(Handler handler, const std::shared_ptr<engine::LifeToken>& owner) {
    return Add(std::move(handler), owner, true);
  }
  void Unsubscribe(Subscription s) {
    for (auto& e : entries_)
      if (e.id == s.id) e.handler = nullptr;
  }
  [[nodiscard]] std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
      if (e.handler && (!e.hasOwner || OwnerAlive(e))) ++n;
    return n;
  }

  /// @brief Stand-ins only, on the main loop. Handlers added while firing run from the next fire.
  void Fire(Args... args) const {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Handler h = entries_[i].handler;  // a copy: the handler may unsubscribe itself
      if (!h || (entries_[i].hasOwner && !OwnerAlive(entries_[i]))) continue;
      h(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
    std::weak_ptr<engine::LifeToken> owner;
    bool hasOwner;
  };
  static bool OwnerAlive(const Entry& e) {
    auto t = e.owner.lock();
    return t && t->alive;
  }
  Subscription Add(Handler handler, const std::shared_ptr<engine::LifeToken>& owner, bool hasOwner) {
    if (!handler) return {};
    entries_.push_back({++next_, std::move(handler), owner, hasOwner});
    return Subscription{next_};
  }

  std::vector<Entry> entries_;
  std::uint64_t next_ = 0;
};

}  // namespace services
