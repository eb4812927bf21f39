// The app library's entries, called by tovra_app: the main entry with the
// program's arguments, and the show request of a later start.
#include "app/features/composition/app_startup.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"

extern "C" __attribute__((visibility("default"))) int tovra_app_main(int argc, char** argv) {
  return tovra::app::runApp(argc, argv, tovra::app::features::composition::startupHooks());
}

// May be called from any thread, also before the window exists.
extern "C" __attribute__((visibility("default"))) void tovra_app_show() {
  tovra::app::shell::requestShowMainWindow();
}
