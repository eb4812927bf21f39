// The app library's entry, called by tovra_app with the program's arguments.
#include "app/shell/startup.h"

extern "C" __attribute__((visibility("default"))) int tovra_app_main(int argc, char** argv) {
  return tovra::app::runApp(argc, argv);
}
