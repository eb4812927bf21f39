#pragma once
// Whether the workspace is linked to the cloud: the cloud sync set-up read
// from the settings payload's "sync" object.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/shell/providers_core.h"
#include "bridge/generated/records.h"

namespace tovra::app::features::cloud {

// The set-up of a settings payload text (device id and extra JSON left
// empty): the "sync" object must name a bearer token ("tokenType" "Bearer",
// a non-blank "token") with texts "uploadEndpoint" and "shapeBaseUrl"; the
// status endpoint defaults to "/api/sync/status" and is made absolute against
// the payload's "serverBaseUrl" (else the upload endpoint); the summary
// endpoint is kept when it is a text, the pull endpoint when it is not blank.
// None for anything else.
std::optional<bridge::CloudSyncSetup> cloudSyncSetupFromPayload(const std::optional<std::string>& payload);

// The cloud sync set-up of the current settings, or none when cloud sync is
// not set up (also while the settings load).
extern shell::Provider<std::optional<bridge::CloudSyncSetup>> syncCredentialsProvider;

// The start-up override that tells the shell whether cloud sync is set up
// (shell::cloudSyncSetUpProvider): exactly while syncCredentialsProvider
// holds a set-up.
shell::Override cloudSyncSetUpBinding();

}  // namespace tovra::app::features::cloud
