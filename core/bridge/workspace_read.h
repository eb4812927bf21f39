#pragma once
// Reads beside the workspace thread: how a bridge function marked `reads`
// (read_handle.h) runs its read, so that a small read never waits behind a
// long one and a sale never waits behind a report.
//
// A read first takes one short turn in the workspace thread's queue
// (workspace_thread.h), behind every job queued before it. In that turn:
// - a workspace that is not open answers "workspace <handle> is not open";
// - while the app holds a bridge transaction on the workspace, or when the
//   workspace has no readers (a memory workspace), the read runs there, on
//   the writer, and so sees the transaction's own writes;
// - otherwise the turn hands back the workspace's reader pool and its table
//   change counts (the list generations), and the read runs on the caller's
//   thread, on a leased reader, inside one read transaction.
// So a read sent after a write has answered begins its snapshot after that
// write's commit, and a read sees one snapshot however many statements it
// runs, while later writes commit beside it. A read cut short because its
// workspace closed answers kWorkspaceClosedText.
//
// The work, `Result<T>(store::Store&)`, may run on either thread: it reads
// only through the store it is given, and writes nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/bridge/open_workspace.h"
#include "core/bridge/read_handle.h"
#include "core/bridge/registry.h"
#include "core/bridge/workspace_thread.h"
#include "core/store/readers.h"
#include "core/store/sqlite.h"

namespace tovra::bridge {

namespace detail {

// What a read's turn in the queue answers: the read's own answer when it ran
// there, or what it needs to run on a reader.
template <class R>
struct ReadTurn {
  std::optional<R> answer;
  std::shared_ptr<store::ReaderPool> readers;
  std::map<std::string, std::uint64_t> change_counts;
};

// A reader leased for one read, holding the writer's change counts of the
// read's turn, with the read transaction begun.
class ReaderSession {
 public:
  // Fails with kWorkspaceClosedText when the pool closed meanwhile, or with
  // the error of a reader that cannot open or begin.
  static Result<ReaderSession> begin(std::shared_ptr<store::ReaderPool> readers,
                                     std::map<std::string, std::uint64_t> change_counts);

  store::Store& store() { return lease_.store(); }
  // The answer of a read: a failure while the pool was closing is the close.
  template <class R>
  R finish(R answer) {
    if (!answer && readers_->closed()) return std::unexpected(closed_error());
    return answer;
  }

 private:
  ReaderSession(std::shared_ptr<store::ReaderPool> readers, store::ReaderLease lease,
                store::Transaction snapshot)
      : readers_(std::move(readers)), lease_(std::move(lease)), snapshot_(std::move(snapshot)) {}
  static Error closed_error();

  std::shared_ptr<store::ReaderPool> readers_;
  store::ReaderLease lease_;
  // Declared after the lease: the transaction ends before the reader goes back.
  store::Transaction snapshot_;
};

}  // namespace detail

// Runs the read `work(store::Store&)` of workspace `handle` as described
// above, with `thread` as the workspace thread; blocks until it has run.
template <class Work>
auto run_read_on(WorkspaceThread& thread, ReadHandle handle, Work work)
    -> std::invoke_result_t<Work&, store::Store&> {
  using R = std::invoke_result_t<Work&, store::Store&>;
  const std::int64_t id = handle.value();
  // The turn borrows `work`: this thread waits until the turn has run.
  detail::ReadTurn<R> turn = run_on(thread, [&work, id](WorkspaceRegistry& registry) {
    detail::ReadTurn<R> here;
    OpenWorkspace* open = registry.find(id);
    if (open == nullptr) {
      here.answer.emplace(std::unexpected(workspace_not_open(id)));
    } else if (open->transaction || !open->readers) {
      here.answer.emplace(work(*open->store));
    } else {
      here.readers = open->readers;
      here.change_counts = open->store->table_change_counts();
    }
    return here;
  });
  if (turn.answer) return std::move(*turn.answer);
  auto session = detail::ReaderSession::begin(std::move(turn.readers), std::move(turn.change_counts));
  if (!session) return std::unexpected(session.error());
  return session->finish(work(session->store()));
}

// run_read_on the process's workspace thread.
template <class Work>
auto run_workspace_read(ReadHandle handle, Work work) -> std::invoke_result_t<Work&, store::Store&> {
  return run_read_on(start_workspace_thread(), handle, std::move(work));
}

}  // namespace tovra::bridge
