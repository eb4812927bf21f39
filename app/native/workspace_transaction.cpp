#include "app/native/workspace_transaction.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tovra::app::native::detail {

WorkspaceQueues& WorkspaceQueues::global() {
  static WorkspaceQueues queues;
  return queues;
}

std::shared_ptr<QueueTurn> WorkspaceQueues::enqueue(int64_t handle) {
  auto turn = std::make_shared<QueueTurn>();
  auto& line = lines_[handle];
  turn->granted = line.empty();
  line.push_back(turn);
  return turn;
}

void WorkspaceQueues::release(int64_t handle) {
  auto it = lines_.find(handle);
  if (it == lines_.end()) return;
  auto& line = it->second;
  if (!line.empty()) line.pop_front();
  if (line.empty()) {
    lines_.erase(it);
    return;
  }
  std::shared_ptr<QueueTurn> next = line.front();
  next->granted = true;
  auto resume = [next] {
    if (auto h = std::exchange(next->waiter, {})) h.resume();
  };
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, resume, Qt::QueuedConnection);
  } else {
    resume();
  }
}

}  // namespace tovra::app::native::detail
