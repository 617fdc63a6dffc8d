#pragma once
// The persistent key-value store: integers, reals and texts under plain string
// keys. Reads and writes are in memory; save() writes the file atomically
// (temporary file, flush, rename) and keeps the previous good copy beside it.
#include <map>
#include <string>
#include <variant>

namespace kiru {

class Preferences {
public:
    using Value = std::variant<int, double, std::string>;

    // Uses DIR/prefs.json; loads it (or its previous good copy) if present.
    // A damaged file is moved aside under a dated name and reported in the log.
    void open(const std::string& dir);
    // A store that lives only in memory (tests); save() then does nothing.
    void openInMemory();

    // A missing key, or one stored with another type, gives the default.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void setInt(const std::string& key, int v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, double(v)); }
    void setString(const std::string& key, const std::string& v) { set(key, v); }
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file when anything changed since the last save; false on failure (logged).
    bool save();
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }

    // Parses the stored form; false when the text is not a valid store.
    static bool parse(const std::string& text, std::map<std::string, Value>& out);
    static std::string serialise(const std::map<std::string, Value>& values);

private:
    void set(const std::string& key, Value v);
    bool loadFile(const std::string& file, std::map<std::string, Value>& out, bool& damaged);
    std::map<std::string, Value> values_;
    std::string dir_, path_;
    bool dirty_ = false;
};

}
