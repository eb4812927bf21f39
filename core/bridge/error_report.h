#pragma once
// The error report of an error frame: the message, then its causes.
//
//   <message>
//
//   Caused by:
//       <the one cause, further lines indented by four spaces>
//
// With two or more causes each is numbered from 0, the number right-aligned in
// five columns and followed by ": ", further lines indented by seven spaces.

#include <string>

#include "core/bridge/result.h"

namespace tovra::bridge {

std::string error_report(const Error& error);

}  // namespace tovra::bridge
