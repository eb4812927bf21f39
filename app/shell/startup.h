#pragma once

namespace tovra::app {

// Starts the app: finds the workspace folder, loads the bridge library beside
// the program and opens the main window. Returns the process exit code.
int runApp(int argc, char** argv);

}  // namespace tovra::app
