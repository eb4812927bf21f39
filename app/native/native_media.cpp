#include "app/native/native_media.h"

#include <stdexcept>

namespace tovra::app::native {

std::expected<std::filesystem::path, std::string> productPicturePath(const std::filesystem::path& workspaceRoot,
                                                                     std::string_view mediaId) {
  const bool refused = mediaId.empty() || mediaId.find('/') != std::string_view::npos ||
                       mediaId.find('\\') != std::string_view::npos || mediaId.find("..") != std::string_view::npos ||
                       mediaId.find('\0') != std::string_view::npos || mediaId == ".";
  if (refused) {
    return std::unexpected("A picture id must be a plain file name: \"" + std::string(mediaId) + "\" is refused.");
  }
  return workspaceRoot / "media" / std::string(mediaId);
}

bool removeProductPicture(const std::filesystem::path& workspaceRoot, std::string_view mediaId) {
  auto path = productPicturePath(workspaceRoot, mediaId);
  if (!path) throw std::invalid_argument(path.error());
  return std::filesystem::remove(*path);
}

}  // namespace tovra::app::native
