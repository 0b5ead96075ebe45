/*
 * Keeps a list of file types matched by extension and hands out 1-based positions in that list as
 * type IDs; a default TypeID stands for none found.
 */
#include "FTM/FileTypeManager.h"

namespace FTM {

TypeID FileTypeManager::SearchForType(const FileType& type) const {
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i].GetExtension() == type.GetExtension())
            return TypeID{static_cast<int32_t>(i + 1)};
    return TypeID{};
}

TypeID FileTypeManager::AddType(const FileType& type, GroupID) {
    // Adding a type whose extension is already listed returns the existing ID, so each extension
    // keeps one ID.
    const TypeID known = SearchForType(type);
    if (known.IsValid())
        return known;
    types_.push_back(type);
    return TypeID{static_cast<int32_t>(types_.size())};
}

const FileType* FileTypeManager::GetType(TypeID id) const {
    // Rejects 0, negatives and IDs past the end before turning the ID back into an index.
    if (id.id < 1 || static_cast<std::size_t>(id.id) > types_.size())
        return nullptr;
    return &types_[static_cast<std::size_t>(id.id - 1)];
}

} // namespace FTM
