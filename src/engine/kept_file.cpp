#include "engine/kept_file.h"
#include "engine/files.h"
#include "engine/log.h"

namespace kiru {

KeptFileRead readKeptFile(const std::string& path, const KeptFileShape& shape, nlohmann::json& content) {
    const std::string label = shape.label;
    std::string text, error;
    const FileStatus st = readSmallFile(path, shape.maxBytes, text, error);
    if (st == FileStatus::Missing) return KeptFileRead::Missing;
    if (st != FileStatus::Read) {
        // Something is there that cannot be read: leave it alone, keep this run's in memory.
        Log::write(label + " : " + shape.unreadableNote, error);
        return KeptFileRead::NotUsed;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object()) {
        auto f = doc.find("format");
        auto m = doc.find(shape.member);
        if (f != doc.end() && f->is_string() && f->get<std::string>() == shape.format && m != doc.end() &&
            m->type() == shape.type) {
            content = std::move(*m);
            return KeptFileRead::Read;
        }
    }
    std::string err;
    const std::string aside = moveAside(path, "damaged", err);
    Log::write(label + " : damaged file moved aside", aside.empty() ? err : aside);
    return aside.empty() ? KeptFileRead::NotUsed : KeptFileRead::MovedAside;
}

}
