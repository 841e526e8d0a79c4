// Assets: designer files under the assets folder, loaded by path, typed and cached.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflect.h"

namespace eng {

// How an asset type is read from its file. The default (in platform/codecs.h) reads a JSON object
// into a reflected record.
template <class T>
struct AssetTraits {
    static std::shared_ptr<T> Load(const std::filesystem::path& file, std::string& error);
};

class AssetDatabase {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    // Media made at build time: asset paths starting with "generated/" resolve below this folder.
    static void SetGeneratedRoot(std::filesystem::path root);
    static const std::filesystem::path& generatedRoot();

    // An asset path ("settings/GameSettings.json") as a file under the root; empty for a path that
    // is absolute or climbs out of the root.
    static std::filesystem::path Resolve(std::string_view path);
    static bool ReadText(std::string_view path, std::string& out, std::string& error);
    // Parses JSON; on failure error reads "<path>: line L, column C: <what>".
    static bool ReadJson(std::string_view path, json& out, std::string& error);
    // The same for a file given by its location on disk; errors name it as label (default: the file).
    static bool ReadJsonFile(const std::filesystem::path& file, json& out, std::string& error,
                             std::string_view label = {});

    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path, std::string& error) {
        const Key key{std::type_index(typeid(T)), std::string(path)};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
        const std::filesystem::path file = Resolve(path);
        if (file.empty()) {
            error = std::string(path) + ": not a path inside the assets folder";
            return nullptr;
        }
        std::shared_ptr<T> asset = AssetTraits<T>::Load(file, error);
        if (!asset) return nullptr;
        cache[key] = asset;
        return asset;
    }

    // The asset path of a file that Resolve produced (under the root or the generated root).
    static std::string PathOf(const std::filesystem::path& file);

    // Paths of the cached assets of type T, in path order.
    template <class T>
    static std::vector<std::string> LoadedPaths() {
        std::vector<std::string> out;
        for (const auto& [key, asset] : Cache())
            if (key.first == std::type_index(typeid(T))) out.push_back(key.second);
        return out;
    }

    // Frees every cached asset that nothing else holds.
    static void UnloadUnused();
    static void Clear();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<const void>>& Cache();
};

// A field that refers to an asset by path. Its identity is the file name without extension.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> p, std::string path) : ptr_(std::move(p)), path_(std::move(path)) {}
    const T* get() const { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }
    const T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::string& path() const { return path_; }
    std::string name() const { return std::filesystem::path(path_).stem().string(); }
    bool operator==(const Asset& o) const { return ptr_ == o.ptr_; }

    static Asset Load(std::string_view path, std::string& error) {
        auto p = AssetDatabase::Load<T>(path, error);
        return p ? Asset(std::move(p), std::string(path)) : Asset();
    }

private:
    std::shared_ptr<const T> ptr_;
    std::string path_;
};

}  // namespace eng
