// A file the layer rules exempt (KIRU_PORT_EXEMPT, as the developer tools are) may.
#include <cstdlib>
#include <filesystem>
#include <fstream>
bool probe() { return std::getenv("HOME") && std::filesystem::exists("/") && std::ifstream("/").good(); }
