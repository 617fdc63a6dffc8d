// Game code may not read the environment: settings come through the platform port.
#include <cstdlib>
const char* probe() { return std::getenv("HOME"); }
