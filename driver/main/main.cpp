// The program: a thin entry over the driver library.
#include "driver/Com.h"

int main(int argc, char** argv) { return drim::runMain(argc, argv); }
