// errorOf: only the one exception type of the program is caught, so any
// other exception still fails the test.
#include "tests/support/ErrorOf.h"

#include "model/Types.h"

namespace drim::test {

std::string errorOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const Error& e) {
    return e.what();
  }
  return kNoError;
}

}  // namespace drim::test
