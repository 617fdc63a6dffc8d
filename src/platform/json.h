#pragma once
// The JSON reader the game uses for level data and server answers.
#include <nlohmann/json.hpp>

namespace kiru {
using Json = nlohmann::json;
}
