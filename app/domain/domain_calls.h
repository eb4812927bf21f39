#pragma once
// The synchronous native domain functions that the adapters of this folder
// call, gathered in one process-wide table. By default every entry is the
// generated bridge wrapper of the same name; a test swaps entries for
// stand-ins through DomainCallsOverride, which puts the table back when it
// goes out of scope. Only the event loop's thread touches the table.

#include <functional>

#include "bridge/generated/client_calls.h"

namespace tovra::app::domain {

#define TOVRA_DOMAIN_CALLS(X)          \
  X(domainAttemptLocalSignIn)          \
  X(domainResolveLocalAuthUser)        \
  X(domainHasConfiguredLocalAccount)   \
  X(domainLocalAuthRouteTarget)        \
  X(domainPlanUserSave)                \
  X(domainPermissionsForRole)          \
  X(domainResolveConnectionBanner)     \
  X(domainWholesalePriceOrder)         \
  X(domainWholesaleTillUnitId)         \
  X(domainWholesaleOrderListId)        \
  X(domainWholesaleMatchBarcode)       \
  X(domainWholesaleSplitStock)         \
  X(domainWholesalePacksToBase)        \
  X(domainWholesaleMergeCandidates)    \
  X(domainWholesaleUnitLabel)          \
  X(domainPlanReturn)                  \
  X(domainRefundedAmountForOrder)      \
  X(domainMaxRefundableAmount)         \
  X(domainLineRoom)                    \
  X(domainReturnableByLine)            \
  X(domainReturnableByProduct)         \
  X(domainReturnedBaseByLine)          \
  X(domainAllocatePayment)             \
  X(domainPaymentMethodOptions)        \
  X(domainFormatMoney)                 \
  X(domainFormatMoneyDigits)           \
  X(domainCompactMoney)                \
  X(domainJsRound)                     \
  X(domainJsNumberToString)            \
  X(domainJsToNumber)                  \
  X(domainCountryCatalogue)            \
  X(domainCountrySettingsPatch)        \
  X(domainMergeTovraSettingsPatch)     \
  X(domainNormalizeTovraSettings)      \
  X(domainNormalizePhone)              \
  X(domainSalesOrderListViewFromQuery) \
  X(domainIsOnlineRetailOrder)         \
  X(domainIsPosReceipt)                \
  X(domainOnlineOrderStage)

struct DomainCalls {
#define TOVRA_DOMAIN_CALL_MEMBER(name) \
  std::function<decltype(::tovra::app::native::name)> name = &::tovra::app::native::name;
  TOVRA_DOMAIN_CALLS(TOVRA_DOMAIN_CALL_MEMBER)
#undef TOVRA_DOMAIN_CALL_MEMBER
};

// The table the adapters call through.
DomainCalls& domainCalls();

// Keeps a copy of the table and restores it on destruction.
class DomainCallsOverride {
 public:
  DomainCallsOverride() : saved_(domainCalls()) {}
  ~DomainCallsOverride() { domainCalls() = saved_; }
  DomainCallsOverride(const DomainCallsOverride&) = delete;
  DomainCallsOverride& operator=(const DomainCallsOverride&) = delete;

  DomainCalls* operator->() { return &domainCalls(); }

 private:
  DomainCalls saved_;
};

}  // namespace tovra::app::domain
