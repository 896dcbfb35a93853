// Stand-in until the command line lands.
#include "driver/Com.h"

namespace drim {

int runMain(int, char**) { return 0; }

}  // namespace drim
