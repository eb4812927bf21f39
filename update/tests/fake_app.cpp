// A stand-in for the app in applier tests. It reads fake-app.conf in its
// working folder (lines key=value: state, build, verdict, linger_ms), notes its
// start in <state>/launches.log, then gives its verdict the way the app's
// health gate does: one of the two verdict words through exclusive creation
// of <state>/health-<build>, nothing ("silent"), an empty file ("empty"), or
// ends at once ("exit"). It then stays up for linger_ms and ends.
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/update_protocol.h"

int main() {
  // Let go of the applier's output pipe, so a test reading it sees its end.
  const int null_fd = ::open("/dev/null", O_WRONLY);
  ::dup2(null_fd, 1);
  ::dup2(null_fd, 2);
  std::map<std::string, std::string> conf;
  std::ifstream in("fake-app.conf");
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) conf[line.substr(0, eq)] = line.substr(eq + 1);
  }
  const std::string state = conf["state"];
  const std::string build = conf["build"];
  {
    std::ofstream log(state + "/launches.log", std::ios::app);
    log << build << ' ' << ::getpid() << '\n';
  }
  const std::string verdict = conf["verdict"];
  if (verdict == "exit") return 0;
  namespace protocol = tovra::platform::update_protocol;
  if (verdict == protocol::kHealthy || verdict == protocol::kRollback || verdict == "empty") {
    const std::string health = state + "/" + std::string(protocol::kHealthFilePrefix) + build;
    const int fd = ::open(health.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      if (verdict != "empty") {
        [[maybe_unused]] auto n = ::write(fd, verdict.data(), verdict.size());
      }
      ::fsync(fd);
      ::close(fd);
    }
  }
  const long linger = conf.count("linger_ms") ? std::stol(conf["linger_ms"]) : 5000;
  std::this_thread::sleep_for(std::chrono::milliseconds(linger));
  return 0;
}
