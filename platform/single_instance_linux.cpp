#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/single_instance.h"

namespace tovra::platform {

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    unsigned char lead = byteAt(i);
    char32_t cp = 0;
    std::size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      cp = lead, len = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F, len = 2, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F, len = 3, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07, len = 4, min = 0x10000;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    bool ok = i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      unsigned char next = byteAt(i + k);
      if ((next & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string singleInstanceKeyFor(const char* workspaceDir) {
  std::string key(kApplicationId);
  if (workspaceDir == nullptr || *workspaceDir == '\0') return key;
  std::u16string units = utf16FromUtf8(workspaceDir);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const std::uint64_t hash = fnv1a64({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return key + "." + std::to_string(hash);
}

std::string singleInstanceKey() { return singleInstanceKeyFor(std::getenv("TOVRA_WORKSPACE_DIR")); }

namespace {

bool privateFolderOfUser(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::string socketPath(const std::string& folder, const std::string& key) {
  return folder + "/" + key + ".sock";
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

class LinuxInstanceGate final : public InstanceGate {
 public:
  LinuxInstanceGate(std::string key, std::string folder, std::chrono::milliseconds wait)
      : key_(std::move(key)), folder_(std::move(folder)), wait_(wait) {}

  ~LinuxInstanceGate() override {
    stopping_ = true;
    if (wakeWrite_ >= 0) {
      char byte = 0;
      [[maybe_unused]] auto n = write(wakeWrite_, &byte, 1);
    }
    if (listener_.joinable()) listener_.join();
    if (server_ >= 0) {
      close(server_);
      // Only the holder of the lock ever binds the socket, so it is ours to remove.
      unlink(socketPath(folder_, key_).c_str());
    }
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
    // The program keeps its gate until it ends; closing releases the lock.
    if (lock_ >= 0) close(lock_);
  }

  bool runIfSingleInstance(bool autostarted) override {
    if (folder_.empty()) return true;
    const std::string lockPath = folder_ + "/" + key_ + ".lock";
    lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) return true;  // no guard: run unprotected
    if (flock(lock_, LOCK_EX | LOCK_NB) == 0) return takeOver();
    if (errno != EWOULDBLOCK) return true;
    if (!autostarted) sendShow(key_, folder_);
    const auto deadline = std::chrono::steady_clock::now() + wait_;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      if (flock(lock_, LOCK_EX | LOCK_NB) == 0) return takeOver();
      if (errno != EWOULDBLOCK) return true;
    }
    return false;
  }

  void setShowHandler(std::function<void()> handler) override {
    int pending = 0;
    {
      std::lock_guard lock(mutex_);
      handler_ = std::move(handler);
      pending = pending_;
      pending_ = 0;
    }
    for (int i = 0; i < pending; ++i) deliver();
  }

 private:
  bool takeOver() {
    startListening();
    return true;
  }

  void startListening() {
    const std::string path = socketPath(folder_, key_);
    sockaddr_un address{};
    if (!fillAddress(path, address)) return;
    server_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server_ < 0) return;
    unlink(path.c_str());  // left by an instance that ended without cleaning up
    const mode_t previous = umask(077);
    const bool bound = bind(server_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    int pipeFds[2];
    if (!bound || ::listen(server_, 8) != 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
      close(server_);
      server_ = -1;
      return;
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    listener_ = std::thread([this] { serve(); });
  }

  void serve() {
    while (!stopping_) {
      pollfd fds[2] = {{server_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (stopping_ || (fds[1].revents & POLLIN)) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int peer = accept4(server_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0) continue;
      if (fromSameUser(peer) && readsShow(peer)) deliver();
      close(peer);
    }
  }

  static bool fromSameUser(int peer) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == getuid();
  }

  static bool readsShow(int peer) {
    char buffer[16];
    std::size_t got = 0;
    while (got < sizeof buffer) {
      pollfd fd{peer, POLLIN, 0};
      if (poll(&fd, 1, 1000) <= 0) break;
      const ssize_t n = read(peer, buffer + got, sizeof buffer - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    std::string_view text(buffer, got);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text == "show";
  }

  void deliver() {
    std::function<void()> handler;
    {
      std::lock_guard lock(mutex_);
      if (!handler_) {
        ++pending_;
        return;
      }
      handler = handler_;
    }
    handler();
  }

  std::string key_;
  std::string folder_;
  std::chrono::milliseconds wait_;
  int lock_ = -1;
  int server_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread listener_;
  std::mutex mutex_;
  std::function<void()> handler_;
  int pending_ = 0;
};

}  // namespace

std::string defaultRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && privateFolderOfUser(runtime)) return runtime;
  const std::string fallback = "/tmp/tovra-" + std::to_string(getuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // Someone else's folder, or one others can write into, is no place for our socket.
  return privateFolderOfUser(fallback) ? fallback : std::string();
}

std::unique_ptr<InstanceGate> makeLinuxInstanceGate(std::string key, std::string runtimeFolder,
                                                    std::chrono::milliseconds wait) {
  return std::make_unique<LinuxInstanceGate>(std::move(key), std::move(runtimeFolder), wait);
}

bool sendShow(const std::string& key, const std::string& runtimeFolder) {
  sockaddr_un address{};
  if (!fillAddress(socketPath(runtimeFolder, key), address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              write(fd, "show\n", 5) == 5;
  close(fd);
  return sent;
}

}  // namespace tovra::platform
