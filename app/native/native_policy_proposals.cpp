#include "app/native/native_policy_proposals.h"

#include <QUrl>
#include <cctype>
#include <limits>

#include "app/native/native_workspace.h"
#include "bridge/generated/client_calls.h"

namespace tovra::app::native {

namespace {

bool isUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

bool isPublishOrigin(const std::string& text) {
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https") return false;
  if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) return false;
  return url.path().isEmpty() || url.path() == "/";
}

}  // namespace

NativePolicyProposal::NativePolicyProposal(std::string companyId, const nlohmann::json& document, std::string origin,
                                           std::string submissionKey, std::string workspaceUserId)
    : companyId_(std::move(companyId)), origin_(std::move(origin)) {
  nlohmann::json body = {
      {"workspaceUserId", workspaceUserId}, {"submissionKey", submissionKey}, {"document", document}};
  bodyJson_ = body.dump();
  validate();
}

NativePolicyProposal NativePolicyProposal::fromStored(std::string companyId, std::string origin,
                                                      std::string bodyJson) {
  NativePolicyProposal p;
  p.companyId_ = std::move(companyId);
  p.origin_ = std::move(origin);
  p.bodyJson_ = std::move(bodyJson);
  p.validate();
  return p;
}

void NativePolicyProposal::validate() {
  if (companyId_.empty() || QString::fromStdString(companyId_).size() > 200) throw InvalidPolicyProposal();
  if (!isPublishOrigin(origin_)) throw InvalidPolicyProposal();
  if (bodyJson_.size() > 262144) throw InvalidPolicyProposal();
  nlohmann::json body = nlohmann::json::parse(bodyJson_, nullptr, false);
  if (!body.is_object()) throw InvalidPolicyProposal();
  auto user = body.find("workspaceUserId");
  auto key = body.find("submissionKey");
  auto document = body.find("document");
  if (user == body.end() || !user->is_string() || user->get<std::string>().empty()) throw InvalidPolicyProposal();
  if (key == body.end() || !key->is_string() || !isUuid(key->get<std::string>())) throw InvalidPolicyProposal();
  if (document == body.end() || !document->is_object()) throw InvalidPolicyProposal();
  auto version = document->find("expected_version");
  auto rules = document->find("rules");
  if (version == document->end() || !version->is_number_integer()) throw InvalidPolicyProposal();
  if (rules == document->end() || !rules->is_array()) throw InvalidPolicyProposal();
  int64_t v = 0;
  if (version->is_number_unsigned()) {
    if (version->get<uint64_t>() >= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      throw InvalidPolicyProposal();
    }
    v = static_cast<int64_t>(version->get<uint64_t>());
  } else {
    v = version->get<int64_t>();
  }
  if (v < 0 || v == std::numeric_limits<int64_t>::max()) throw InvalidPolicyProposal();
  expectedVersion_ = v;
  workspaceUserId_ = user->get<std::string>();
  submissionKey_ = key->get<std::string>();
}

QCoro::Task<std::vector<nlohmann::json>> NativePolicyProposals::list(std::string workspaceUserId) {
  std::string text = co_await listPolicyProposals(workspace_->handle(), workspaceUserId);
  nlohmann::json items = decodeJsonArray(text, "list_policy_proposals");
  std::vector<nlohmann::json> out;
  for (auto& item : items) {
    if (!item.is_object()) throw DecodingError("list_policy_proposals: expected every proposal to be an object");
    out.push_back(std::move(item));
  }
  co_return out;
}

QCoro::Task<nlohmann::json> NativePolicyProposals::queue(std::string workspaceUserId, std::string bodyJson,
                                                         std::string origin) {
  std::string text = co_await queuePolicyProposal(workspace_->handle(), workspaceUserId, origin, bodyJson);
  co_return decodeJsonObject(text, "queue_policy_proposal");
}

QCoro::Task<nlohmann::json> NativePolicyProposals::begin(std::string workspaceUserId, std::string origin,
                                                         std::string submissionKey) {
  std::string text = co_await beginPolicySubmission(workspace_->handle(), workspaceUserId, submissionKey, origin);
  co_return decodeJsonObject(text, "begin_policy_submission");
}

QCoro::Task<void> NativePolicyProposals::finish(std::string workspaceUserId, std::string submissionKey,
                                                std::optional<std::string> errorCode,
                                                std::optional<std::string> publicationJson) {
  co_await finishPolicySubmission(workspace_->handle(), workspaceUserId, submissionKey, publicationJson, errorCode);
}

}  // namespace tovra::app::native
