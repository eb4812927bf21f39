#include "app/ui/feedback.h"

namespace tovra::app::ui {

TovraFeedback& TovraFeedback::instance() {
  static TovraFeedback shared;
  return shared;
}

}  // namespace tovra::app::ui
