#pragma once
// Where the client looks for tovra_bridge.
//
// A release build opens only the library beside the program (the folder of the
// running executable; app.so lies in data/ below it): no environment variable
// and no search path can make it load another file, since whatever it loads
// runs with the user's rights over every workspace.
//
// A debug build first looks in the folder named by TOVRA_BRIDGE_DIR when that
// is set, else in the development folder (the build's own out/ folder), and
// falls back to the library beside the program when the file is not there.

#include <functional>
#include <string>

namespace tovra::app::native {

inline constexpr const char* kBridgeLibraryFile = "libtovra_bridge.so";
inline constexpr const char* kBridgeFolderVariable = "TOVRA_BRIDGE_DIR";

struct LibrarySearch {
  std::string programFolder;
  std::string overrideFolder;      // TOVRA_BRIDGE_DIR; empty when unset
  std::string developmentFolder;   // empty when the build has none
  bool debugBuild = false;
};

struct LibraryChoice {
  std::string path;         // the file to open
  std::string description;  // how it was chosen, for diagnostics
};

LibraryChoice chooseBridgeLibrary(const LibrarySearch& search,
                                  const std::function<bool(const std::string& path)>& exists);

// The search of this build and process.
LibrarySearch currentLibrarySearch();

}  // namespace tovra::app::native
