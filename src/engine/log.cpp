#include "engine/log.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace kiru {
namespace {
struct LogState {
    std::vector<std::string> lines;
    size_t dropped = 0;
    FILE* file = nullptr;
    std::string fileName;
    bool echo = false;
};
LogState& state() { static LogState s; return s; }
constexpr size_t kMaxLines = 20000;
}

namespace {
// One line stays one line: control characters (a newline in a file name, an escape
// sequence in a server's answer) are written as \n, \r, \t or \xNN.
std::string escaped(const std::string& line) {
    bool plain = true;
    for (unsigned char c : line) plain = plain && c >= 0x20 && c != 0x7F;
    if (plain) return line;
    std::string out;
    for (unsigned char c : line) {
        if (c >= 0x20 && c != 0x7F) out += char(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

void Log::write(const std::string& raw) {
    auto& s = state();
    const std::string line = escaped(raw);
    if (s.lines.size() >= kMaxLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
        s.dropped += kMaxLines / 2;
    }
    s.lines.push_back(line);
    if (s.file && (std::fprintf(s.file, "%s\n", line.c_str()) < 0 || std::fflush(s.file) != 0)) {
        // Said once; the game goes on, its log kept in memory and on stderr when asked.
        std::fprintf(stderr, "kiru: the log file %s cannot be written (%s); it gets no more lines\n",
                     s.fileName.c_str(), std::strerror(errno));
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
#ifdef __ANDROID__
    // A phone has no stderr to read: every line goes to logcat, under the tag KIRU.
    __android_log_write(ANDROID_LOG_INFO, "KIRU", line.c_str());
#endif
}

void Log::write(const std::string& label, const std::string& value) { write(label + " : " + value); }

bool Log::openFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // A regular file only: a FIFO would hold the game up, a device swallow or refuse the lines.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    s.file = ::fdopen(fd, "a");
    if (!s.file) ::close(fd);
    s.fileName = path;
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

void Log::closeFile() {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileName.clear();
}

}
