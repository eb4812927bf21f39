#include "core/bridge/error_report.h"

#include <fmt/format.h>

#include <string_view>

namespace tovra::bridge {
namespace {

void append_indented(std::string& out, std::string_view message, std::string_view indent) {
  size_t start = 0;
  bool first = true;
  while (true) {
    size_t end = message.find('\n', start);
    std::string_view line = message.substr(start, end == std::string_view::npos ? end : end - start);
    if (!first) {
      out += '\n';
      out += indent;
    }
    out += line;
    first = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

std::string error_report(const Error& error) {
  std::string out = error.message();
  const auto& causes = error.causes();
  if (causes.empty()) return out;
  out += "\n\nCaused by:";
  if (causes.size() == 1) {
    out += "\n    ";
    append_indented(out, causes.front(), "    ");
    return out;
  }
  for (size_t i = 0; i < causes.size(); ++i) {
    out += fmt::format("\n{:>5}: ", i);
    append_indented(out, causes[i], "       ");
  }
  return out;
}

}  // namespace tovra::bridge
