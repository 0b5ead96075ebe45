/*
 * Edits a location's path one component at a time. Trimmed drops trailing separators before each
 * edit, and IsValidName makes sure an added or replaced name is a single component.
 */
#include "IO/Location.h"

namespace IO {

namespace {

// The path without trailing separators (the root keeps its own).
std::filesystem::path Trimmed(const std::filesystem::path& path) {
    std::string s = path.string();
    // "/a/b//" becomes "/a/b", while "/" keeps its one separator.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return std::filesystem::path(s);
}

bool IsValidName(const Name& name, std::string* utf8) {
    if (name.IsEmpty())
        return false;
    *utf8 = name.ToString().ToUtf8();
    // Rejects names that would step to the same folder or its parent.
    if (*utf8 == "." || *utf8 == "..")
        return false;
    return utf8->find('/') == std::string::npos && utf8->find('\0') == std::string::npos;
}

} // namespace

GSErrCode Location::DeleteLastLocalName() {
    const std::filesystem::path p = Trimmed(path_);
    // A root-only or empty path has no last name to remove.
    if (!p.has_filename())
        return ErrNoName;
    // "/a/b/" becomes "/a".
    path_ = p.parent_path();
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name) {
    std::string utf8;
    if (!IsValidName(name, &utf8))
        return ErrBadName;
    // On an empty location the name alone becomes a relative path.
    path_ = path_.empty() ? std::filesystem::path(utf8) : Trimmed(path_) / utf8;
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const {
    const std::filesystem::path p = Trimmed(path_);
    if (!p.has_filename())
        return ErrNoName;
    // A null name lets callers just test whether a last name exists.
    if (name != nullptr)
        *name = Name(GS::UniString::FromUtf8(p.filename().string()));
    return NoError;
}

GSErrCode Location::SetLastLocalName(const Name& name) {
    std::filesystem::path p = Trimmed(path_);
    if (!p.has_filename())
        return ErrNoName;
    std::string utf8;
    if (!IsValidName(name, &utf8))
        return ErrBadName;
    p.replace_filename(utf8);
    path_ = p;
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* path) const {
    if (path == nullptr)
        return ErrBadParameter;
    if (path_.empty())
        return ErrEmptyLocation;
    *path = GS::UniString::FromUtf8(path_.string());
    return NoError;
}

} // namespace IO
