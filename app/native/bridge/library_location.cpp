#include "app/native/bridge/library_location.h"

#include <cstdlib>

#include "platform/program_folder.h"

namespace tovra::app::native {
namespace {

std::string inFolder(const std::string& folder, const char* file) {
  if (folder.empty()) return file;
  return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

LibraryChoice chooseBridgeLibrary(const LibrarySearch& search,
                                  const std::function<bool(const std::string& path)>& exists) {
  const std::string beside = inFolder(search.programFolder, kBridgeLibraryFile);
  if (!search.debugBuild) return {beside, beside + " (beside the program)"};

  const bool fromVariable = !search.overrideFolder.empty();
  const std::string& folder = fromVariable ? search.overrideFolder : search.developmentFolder;
  if (folder.empty()) return {beside, beside + " (beside the program)"};
  const std::string first = inFolder(folder, kBridgeLibraryFile);
  const char* why = fromVariable ? " (from " : " (the development folder)";
  std::string reason = fromVariable ? std::string(why) + kBridgeFolderVariable + ")" : why;
  if (exists(first)) return {first, first + reason};
  return {beside, beside + " (beside the program; " + first + reason + " was tried and does not exist)"};
}

LibrarySearch currentLibrarySearch() {
  LibrarySearch search;
  search.programFolder = platform::programFolder();
#ifdef NDEBUG
  search.debugBuild = false;
#else
  search.debugBuild = true;
  if (const char* value = std::getenv(kBridgeFolderVariable)) search.overrideFolder = value;
#ifdef TOVRA_DEVELOPMENT_BRIDGE_DIR
  search.developmentFolder = TOVRA_DEVELOPMENT_BRIDGE_DIR;
#endif
#endif
  return search;
}

}  // namespace tovra::app::native
