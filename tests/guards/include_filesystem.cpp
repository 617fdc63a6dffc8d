// Game code may not reach the file system itself: the build refuses this file.
#include <filesystem>
bool probe() { return std::filesystem::exists("/"); }
