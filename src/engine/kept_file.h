#pragma once
// The small JSON files the game keeps beside its store (reminders, achievements, the test
// store's pending purchases): {"format": FORMAT, MEMBER: ...}, read through the files part
// of the port (engine/files.h). What is not such a file is moved aside, not read half, and
// what cannot be read at all is left where it is.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace kiru {

// What one kind of kept file looks like, and how its log lines begin.
struct KeptFileShape {
    const char* label;    // "reminders": the log's "reminders : damaged file moved aside"
    const char* format;   // the value its "format" member must hold
    const char* member;   // the member that holds the content
    nlohmann::json::value_t type;  // object or array: what the member must be
    size_t maxBytes = 64 * 1024;
    const char* unreadableNote = "file not used";  // "LABEL : NOTE" when it cannot be read
};

enum class KeptFileRead {
    Read,        // `content` holds the member
    Missing,     // nothing there: start empty, save as usual
    MovedAside,  // damaged, moved aside (logged): start empty, save as usual
    NotUsed,     // unreadable, or damaged and not movable (logged): start empty, save nothing this run
};

// Reads the kept file at `path` into `content` (the member), logging what stood in the way.
KeptFileRead readKeptFile(const std::string& path, const KeptFileShape& shape, nlohmann::json& content);

}
