#pragma once
// The store's queue of approval-policy proposals waiting to be published to
// the cloud (NativePolicyProposals), and one proposal ready to be queued
// (NativePolicyProposal), checked when it is made.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tovra::app::native {

class NativeWorkspace;

// A proposal that fails its check.
class InvalidPolicyProposal : public std::runtime_error {
 public:
  InvalidPolicyProposal() : std::runtime_error("Invalid native policy proposal") {}
};

class NativePolicyProposal {
 public:
  // Builds {"workspaceUserId", "submissionKey", "document"} and checks it;
  // throws InvalidPolicyProposal.
  NativePolicyProposal(std::string companyId, const nlohmann::json& document, std::string origin,
                       std::string submissionKey, std::string workspaceUserId);
  // A stored proposal, rebuilt from its body text by the same check.
  static NativePolicyProposal fromStored(std::string companyId, std::string origin, std::string bodyJson);

  const std::string& companyId() const { return companyId_; }
  const std::string& origin() const { return origin_; }
  const std::string& bodyJson() const { return bodyJson_; }
  int64_t expectedVersion() const { return expectedVersion_; }
  const std::string& workspaceUserId() const { return workspaceUserId_; }
  const std::string& submissionKey() const { return submissionKey_; }

 private:
  NativePolicyProposal() = default;
  void validate();

  std::string companyId_;
  std::string origin_;
  std::string bodyJson_;
  int64_t expectedVersion_ = 0;
  std::string workspaceUserId_;
  std::string submissionKey_;
};

class NativePolicyProposals {
 public:
  explicit NativePolicyProposals(NativeWorkspace& workspace) : workspace_(&workspace) {}

  QCoro::Task<std::vector<nlohmann::json>> list(std::string workspaceUserId);
  QCoro::Task<nlohmann::json> queue(std::string workspaceUserId, std::string bodyJson, std::string origin);
  QCoro::Task<nlohmann::json> begin(std::string workspaceUserId, std::string origin, std::string submissionKey);
  QCoro::Task<void> finish(std::string workspaceUserId, std::string submissionKey,
                           std::optional<std::string> errorCode = std::nullopt,
                           std::optional<std::string> publicationJson = std::nullopt);

 private:
  NativeWorkspace* workspace_;
};

}  // namespace tovra::app::native
