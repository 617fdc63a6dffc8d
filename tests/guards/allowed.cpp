// What game code may do: files through engine/files.h, the rest through the platform port.
// (Built with the same guards as the refused probes, so those fail for what they do alone.)
#include <nlohmann/json.hpp>
#include "engine/engine.h"
#include "engine/files.h"
std::string probe(kiru::Engine& e) {
    std::string out, error;
    kiru::readSmallFile(kiru::joinPath(e.port().saveFolder(), "x"), 10, out, error);
    return e.port().setting("HOME").value_or(nlohmann::json::object().dump());
}
