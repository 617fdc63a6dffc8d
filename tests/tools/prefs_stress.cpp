// Saves the preference store over and over, printing each value once its save
// has returned; the kill test stops it with SIGKILL at random moments.
#include <cstdio>
#include <string>
#include "engine/prefs.h"

int main(int argc, char** argv) {
    if (argc < 2) { std::fprintf(stderr, "usage: prefs_stress DIR\n"); return 2; }
    kiru::Preferences p;
    p.open(argv[1]);
    int start = p.getInt("counter", 0);
    std::string pad(4000, 'x');
    for (int i = start + 1;; ++i) {
        p.setInt("counter", i);
        p.setString("pad", pad + std::to_string(i));
        p.setFloat("half", float(i) / 2);
        if (!p.save()) return 1;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
