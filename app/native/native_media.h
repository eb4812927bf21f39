#pragma once
// Product picture files: the folder "media" of the workspace root holds one
// file per picture, named by its media id. A media id comes from data (rows,
// peers, imports), so it must be a bare file name: an empty id, a path
// separator, ".." or a NUL is refused, and nothing outside the media folder
// is ever touched.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tovra::app::native {

// <workspaceRoot>/media/<mediaId>, or the reason the id is refused.
std::expected<std::filesystem::path, std::string> productPicturePath(const std::filesystem::path& workspaceRoot,
                                                                     std::string_view mediaId);

// Deletes the picture's file (a link is removed, not what it points to).
// Answers whether a file was there; throws std::invalid_argument for a
// refused id and std::filesystem::filesystem_error when the file cannot go.
bool removeProductPicture(const std::filesystem::path& workspaceRoot, std::string_view mediaId);

}  // namespace tovra::app::native
