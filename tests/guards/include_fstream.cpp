// Game code may not open files itself: the build refuses this file.
#include <fstream>
bool probe() { return std::ifstream("/etc/hostname").good(); }
