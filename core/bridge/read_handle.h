#pragma once
// The workspace handle of a bridge function marked `reads` in the bridge
// definition: a function that only reads that workspace. Its body hands the
// read to run_workspace_read (workspace_read.h), which runs it on a reader
// connection of the workspace, or in the workspace's queue while the app holds
// a transaction on it. The generated declaration takes this type in place of
// the plain handle, so marking or unmarking a function in the definition
// without changing its body does not compile.

#include <cstdint>

namespace tovra::bridge {

class ReadHandle {
 public:
  // Implicit: callers pass a workspace handle as they would to any function.
  ReadHandle(std::int64_t handle) : handle_(handle) {}  // NOLINT(google-explicit-constructor)

  std::int64_t value() const { return handle_; }

 private:
  std::int64_t handle_;
};

}  // namespace tovra::bridge
