#include "engine/log.h"
#include <cstdio>
#include <deque>

namespace kiru {
namespace {
struct LogState {
    std::vector<std::string> lines;
    size_t dropped = 0;
    FILE* file = nullptr;
    bool echo = false;
};
LogState& state() { static LogState s; return s; }
constexpr size_t kMaxLines = 20000;
}

void Log::write(const std::string& line) {
    auto& s = state();
    if (s.lines.size() >= kMaxLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
        s.dropped += kMaxLines / 2;
    }
    s.lines.push_back(line);
    if (s.file) { std::fprintf(s.file, "%s\n", line.c_str()); std::fflush(s.file); }
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::write(const std::string& label, const std::string& value) { write(label + " : " + value); }

bool Log::openFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::setEcho(bool e) { state().echo = e; }
const std::vector<std::string>& Log::lines() { return state().lines; }
size_t Log::total() { return state().dropped + state().lines.size(); }

size_t Log::findSince(size_t from, const std::string& text) {
    auto& s = state();
    size_t start = from > s.dropped ? from - s.dropped : 0;
    for (size_t i = start; i < s.lines.size(); ++i)
        if (s.lines[i].find(text) != std::string::npos) return s.dropped + i + 1;
    return 0;
}

void Log::clear() { state().lines.clear(); state().dropped = 0; }

}
