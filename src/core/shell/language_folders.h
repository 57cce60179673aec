#pragma once
// Where language files and flag pictures are looked up. A program that keeps its
// files beside itself has one language folder; an installed program has the
// user's own folder ahead of the folder shipped with it, so that a user's file
// takes the place of the shipped file of the same name.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaril {

class LanguageFolders {
public:
    // The one language folder of a program that keeps its files beside itself.
    LanguageFolders(std::filesystem::path folder);

    // The user's own folder `own`, ahead of the read-only folder `shipped`.
    LanguageFolders(std::filesystem::path own, std::filesystem::path shipped);

    // The folders, the one whose files take precedence first.
    const std::vector<std::filesystem::path>& in_precedence() const { return folders_; }

    // The regular file `file_name` from the first folder that holds one, or nothing.
    std::optional<std::filesystem::path> find(std::string_view file_name) const;

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace tessaril
