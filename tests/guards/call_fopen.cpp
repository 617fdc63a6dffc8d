// Game code may not open files with the C library either.
#include <cstdio>
bool probe() { return std::fopen("/etc/hostname", "r") != nullptr; }
