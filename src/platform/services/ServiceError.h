#pragma once
// ServiceError: what an outside service raises when a call fails outright (a fetch that cannot
// be requested, an event the analytics platform refuses). The message says what went wrong.

#include <stdexcept>

namespace services {

class ServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace services
