// File types known to the plug-in's dialogs: a type is a name with a file
// extension, kept by a named manager in its root group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FTM {

// A file type; only the extension is used here ("txt", without the dot).
class FileType {
  public:
    FileType(const char* description, const char* extension)
        : description_(description != nullptr ? description : ""),
          extension_(extension != nullptr ? extension : "") {}

    const std::string& GetDescription() const { return description_; }
    const std::string& GetExtension() const { return extension_; }

  private:
    std::string description_;
    std::string extension_;
};

// Names a type within its manager; 0 names none.
struct TypeID {
    int32_t id = 0;
    bool IsValid() const { return id != 0; }
};

// The groups of a manager; types are added to the root group.
enum class GroupID : int32_t { Root = 0 };

class FileTypeManager {
  public:
    explicit FileTypeManager(const char* name) : name_(name != nullptr ? name : "") {}

    // The type of that extension in the root group; an invalid id when unknown.
    TypeID SearchForType(const FileType& type) const;
    // Adds the type to the group; answers its id (the known one when the
    // extension is there already).
    TypeID AddType(const FileType& type, GroupID group = GroupID::Root);
    // The type of an id, or null.
    const FileType* GetType(TypeID id) const;

  private:
    std::string name_;
    std::vector<FileType> types_; // id = position + 1
};

} // namespace FTM
