#include "app/domain/js_number.h"

#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

std::int64_t jsRound(double x) { return domainCalls().domainJsRound(x); }

std::string jsNumberToString(double x) { return domainCalls().domainJsNumberToString(x); }

double jsToNumber(double x) { return domainCalls().domainJsToNumber("number", x, 0.0); }

}  // namespace tovra::app::domain
