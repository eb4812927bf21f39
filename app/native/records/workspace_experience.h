// The workspace's experience settings, read from the company settings
// payload.
#pragma once

#include <optional>
#include <string>

namespace tovra::app::native {

struct WorkspaceExperience {
  // "retail", "wholesale" or "restaurant"; "retail" when the payload names
  // none of them.
  std::string businessType = "retail";
  bool simpleMode = false;
  bool modeChosen = false;

  // From the settings row's payload (JSON, may be absent). A payload that is
  // blank, not JSON or not an object reads as the empty object.
  static WorkspaceExperience fromPayload(const std::optional<std::string>& payload);

  bool operator==(const WorkspaceExperience&) const = default;
};

}  // namespace tovra::app::native
