// An error that ends the run with advice: lines printed before and after
// its message, each as "PROG: line" like the message itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

struct NotedError : Error {
  NotedError(const std::string& message, std::vector<std::string> before, std::vector<std::string> after)
      : Error(message), before(std::move(before)), after(std::move(after)) {}
  std::vector<std::string> before;
  std::vector<std::string> after;
};

}  // namespace drim
