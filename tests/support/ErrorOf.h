// The message of the error that an action throws, for comparing in tests.
#pragma once

#include <functional>
#include <string>

namespace drim::test {

// What errorOf gives when the action throws nothing.
inline const std::string kNoError = "(no error)";

// The message of the Error that act throws, or kNoError.
std::string errorOf(const std::function<void()>& act);

}  // namespace drim::test
