#ifndef KV_TESTS_TEMPDIR_H
#define KV_TESTS_TEMPDIR_H

#include <filesystem>
#include <string>
#include <vector>

/// A fresh folder under the system's temporary folder, removed with
/// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return fPath; }
    /// Path of `name` inside the folder.
    std::string file(const std::string& name) const { return (fPath / name).string(); }
    /// Writes `contents` to `name` inside the folder and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    /// Reads a whole file; empty when it cannot be read.
    static std::string read(const std::string& path);
    /// The names in a folder (hidden ones too), sorted.
    static std::vector<std::string> namesIn(const std::filesystem::path& folder);

private:
    std::filesystem::path fPath;
};

#endif
