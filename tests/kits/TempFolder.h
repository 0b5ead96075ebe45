// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Creates a unique folder under the system temp path by letting mkdtemp fill in the XXXXXX. It
// throws if the folder cannot be made, and the destructor removes the folder and everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kits_test_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer. On success,
        // pattern holds the real folder name.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Gives the owner full rights back before deleting, in case a test removed them. The
        // error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, so two objects can never delete the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Writes the bytes unchanged. The temporary stream flushes and closes at the end of the
        // statement.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        // Reads the whole file as raw bytes. A file that cannot be opened reads as an empty
        // string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};
