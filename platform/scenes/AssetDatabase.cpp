/*
 * Maps asset paths such as "scenes/index.json" to files below one of two root folders, reads them
 * as text or JSON, and holds the shared cache of loaded assets. Path-based reads go through
 * Resolve, which answers an empty path for input it refuses; failures are reported as false plus
 * an error text naming the path. Roots and cache are function-local statics, made on first use and
 * shared by the whole process without locking here. Changing a root empties the cache, because its
 * entries came from the old folder.
 */
#include <fstream>
#include <sstream>

#include "platform/assets.h"
#include "platform/codecs.h"

namespace eng {

namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path r = "assets";
    return r;
}
std::filesystem::path& generatedPath() {
    static std::filesystem::path r = "generated";
    return r;
}
constexpr std::string_view kGenerated = "generated";

}  // namespace

void AssetDatabase::SetRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
    Clear();
}

const std::filesystem::path& AssetDatabase::root() { return rootPath(); }

void AssetDatabase::SetGeneratedRoot(std::filesystem::path root) {
    generatedPath() = std::move(root);
    Clear();
}

const std::filesystem::path& AssetDatabase::generatedRoot() { return generatedPath(); }

std::filesystem::path AssetDatabase::Resolve(std::string_view path) {
    const std::filesystem::path p{std::string(path)};
    if (p.empty() || p.is_absolute()) return {};
    // Refused even where the path would end up inside again, as in "a/../b".
    for (const auto& part : p)
        if (part == "..") return {};
    // The prefix is replaced, not kept: "generated/x.json" becomes x.json below the generated
    // root.
    if (*p.begin() == kGenerated) return generatedPath() / p.lexically_relative(kGenerated);
    return rootPath() / p;
}

std::string AssetDatabase::PathOf(const std::filesystem::path& file) {
    const std::filesystem::path gen = file.lexically_relative(generatedPath());
    // A leading ".." means the file lies outside the generated root, so it is named relative to
    // the assets root instead.
    if (!gen.empty() && *gen.begin() != "..") return (std::filesystem::path(kGenerated) / gen).generic_string();
    return file.lexically_relative(rootPath()).generic_string();
}

bool AssetDatabase::ReadText(std::string_view path, std::string& out, std::string& error) {
    const std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        error = std::string(path) + ": not a path inside the assets folder";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot be read (" + file.string() + ")";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool AssetDatabase::ReadJson(std::string_view path, json& out, std::string& error) {
    const std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        error = std::string(path) + ": not a path inside the assets folder";
        return false;
    }
    return ReadJsonFile(file, out, error, path);
}

bool AssetDatabase::ReadJsonFile(const std::filesystem::path& file, json& out, std::string& error,
                                 std::string_view label) {
    const std::string name = label.empty() ? file.string() : std::string(label);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + file.string() + ")";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!ParseJson(ss.str(), out, err)) {
        error = name + ": " + err;
        return false;
    }
    return true;
}

std::map<AssetDatabase::Key, std::shared_ptr<const void>>& AssetDatabase::Cache() {
    static std::map<Key, std::shared_ptr<const void>> c;
    return c;
}

void AssetDatabase::UnloadUnused() {
    auto& c = Cache();
    for (auto it = c.begin(); it != c.end();) {
        // A count of 1 means the cache holds the last reference. erase returns the next entry, so
        // the iterator is not advanced again.
        if (it->second.use_count() == 1) it = c.erase(it);
        else ++it;
    }
}

void AssetDatabase::Clear() { Cache().clear(); }

}  // namespace eng
