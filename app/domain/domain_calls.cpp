#include "app/domain/domain_calls.h"

namespace tovra::app::domain {

DomainCalls& domainCalls() {
  static DomainCalls calls;
  return calls;
}

}  // namespace tovra::app::domain
