// The engine benchmark's baseline objects. Their classes live only here, so the benchmark's
// loop sees an abstract base and must call through the table; padding makes each object as
// big as the component the engine case updates, so both walks touch as much memory.
#include "BareObjects.h"

#include <cstddef>

#include "BenchTicker.h"

namespace bench {

namespace {

constexpr std::size_t kPadding = sizeof(Ticker) - sizeof(BareObject) - sizeof(int);

class Counter final : public BareObject {
 public:
  void Update() override { ++ticks_; }

 private:
  int ticks_ = 0;
  [[maybe_unused]] std::byte padding_[kPadding] = {};
};

class CountDown final : public BareObject {
 public:
  void Update() override { --ticks_; }

 private:
  int ticks_ = 0;
  [[maybe_unused]] std::byte padding_[kPadding] = {};
};

static_assert(sizeof(Counter) == sizeof(Ticker), "a bare object is as big as the engine's component");
static_assert(sizeof(CountDown) == sizeof(Ticker), "a bare object is as big as the engine's component");

}  // namespace

std::vector<std::unique_ptr<BareObject>> MakeBareObjects(std::size_t n, int kind) {
  std::vector<std::unique_ptr<BareObject>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (kind == 0)
      out.push_back(std::make_unique<Counter>());
    else
      out.push_back(std::make_unique<CountDown>());
  }
  return out;
}

std::size_t BareObjectSize(int kind) { return kind == 0 ? sizeof(Counter) : sizeof(CountDown); }

}  // namespace bench
