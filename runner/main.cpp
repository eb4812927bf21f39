// tovra_app: one instance per workspace folder; finds the app library in data/
// beside the program and enters it with the whole command line.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "runner/arguments.h"

int main(int argc, char** argv) {
  const bool autostarted = tovra::runner::isAutostarted(tovra::runner::commandLineArguments(argc, argv));
  auto gate = tovra::platform::makeLinuxInstanceGate(tovra::platform::singleInstanceKey(),
                                                     tovra::platform::defaultRuntimeFolder(),
                                                     std::chrono::seconds(10));
  // Another instance runs for this workspace folder: it was asked to show its
  // window, and this one ends quietly.
  if (!gate->runIfSingleInstance(autostarted)) return 0;

  const std::string library = tovra::platform::programFolder() + "/data/app.so";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "Tovra could not load its app library %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  using Entry = int (*)(int, char**);
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "tovra_app_main"));
  if (entry == nullptr) {
    std::fprintf(stderr, "Tovra's app library has no entry point: %s\n", dlerror());
    return 1;
  }
  // The app's main window answers a later start's "show" itself; the app
  // library queues it onto its own event loop.
  using Show = void (*)();
  if (auto show = reinterpret_cast<Show>(dlsym(handle, "tovra_app_show"))) gate->setShowHandler(show);
  const int code = entry(argc, argv);
  gate->setShowHandler(nullptr);
  return code;
}
