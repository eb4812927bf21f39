#include "update/src/json_reader.h"

#include <charconv>

#include <fmt/format.h>

namespace tovra::update {

std::string JsonFault::text() const { return fmt::format("{} at line {} column {}", description, line, column); }

JsonCursor::JsonCursor(std::string_view text, int depth_allowance) : text_(text), depth_(depth_allowance) {}

JsonFault JsonCursor::fault_at(std::size_t pos, std::string description) const {
  JsonFault f;
  f.description = std::move(description);
  std::size_t line_start = 0;
  std::size_t line = 1;
  const std::size_t end = pos < text_.size() ? pos : text_.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  f.line = line;
  f.column = end - line_start + 1;
  return f;
}

void JsonCursor::skip_ws() {
  while (!at_end() && (cur() == ' ' || cur() == '\t' || cur() == '\n' || cur() == '\r')) ++pos_;
}

JsonCursor::Next JsonCursor::peek() {
  skip_ws();
  if (at_end()) return Next::End;
  switch (cur()) {
    case '{': return Next::Object;
    case '[': return Next::Array;
    case '"': return Next::String;
    case 't': return Next::True;
    case 'f': return Next::False;
    case 'n': return Next::Null;
    default:
      if (cur() == '-' || (cur() >= '0' && cur() <= '9')) return Next::Number;
      return Next::Other;
  }
}

JsonStatus JsonCursor::expect_char(char c) {
  skip_ws();
  if (at_end()) return std::unexpected(fault("EOF while parsing a value"));
  if (cur() != c) return std::unexpected(fault(fmt::format("expected `{}`", c)));
  ++pos_;
  return {};
}

JsonStatus JsonCursor::enter() {
  if (--depth_ <= 0) return std::unexpected(fault("recursion limit exceeded"));
  return {};
}

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

JsonResult<std::string> JsonCursor::parse_string() {
  ++pos_;  // opening quote
  std::string out;
  while (true) {
    if (at_end()) return std::unexpected(fault("EOF while parsing a string"));
    const unsigned char c = static_cast<unsigned char>(cur());
    if (c == '"') {
      ++pos_;
      return out;
    }
    if (c < 0x20) return std::unexpected(fault("control character (\\u0000-\\u001F) found while parsing a string"));
    if (c == '\\') {
      ++pos_;
      if (at_end()) return std::unexpected(fault("EOF while parsing a string"));
      const char e = cur();
      ++pos_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto read4 = [&]() -> JsonResult<std::uint32_t> {
            if (pos_ + 4 > text_.size()) return std::unexpected(fault("EOF while parsing a string"));
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
              const int h = hex_value(text_[pos_ + k]);
              if (h < 0) return std::unexpected(fault("invalid escape"));
              v = v * 16 + static_cast<std::uint32_t>(h);
            }
            pos_ += 4;
            return v;
          };
          auto hi = read4();
          if (!hi) return std::unexpected(hi.error());
          std::uint32_t cp = *hi;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(fault("lone leading surrogate in hex escape"));
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
              return std::unexpected(fault("unexpected end of hex escape"));
            pos_ += 2;
            auto lo = read4();
            if (!lo) return std::unexpected(lo.error());
            if (*lo < 0xDC00 || *lo > 0xDFFF) return std::unexpected(fault("lone leading surrogate in hex escape"));
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*lo - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default: return std::unexpected(fault_at(pos_ - 1, "invalid escape"));
      }
      continue;
    }
    const std::size_t n = utf8_sequence(text_, pos_);
    if (n == 0) return std::unexpected(fault("invalid unicode code point"));
    out.append(text_.substr(pos_, n));
    pos_ += n;
  }
}

JsonResult<std::pair<std::string_view, bool>> JsonCursor::parse_number() {
  const std::size_t start = pos_;
  bool integer = true;
  auto digit = [&] { return !at_end() && cur() >= '0' && cur() <= '9'; };
  if (!at_end() && cur() == '-') ++pos_;
  if (!digit()) return std::unexpected(fault("invalid number"));
  if (cur() == '0') {
    ++pos_;
  } else {
    while (digit()) ++pos_;
  }
  if (!at_end() && cur() == '.') {
    integer = false;
    ++pos_;
    if (!digit()) return std::unexpected(fault("invalid number"));
    while (digit()) ++pos_;
  }
  if (!at_end() && (cur() == 'e' || cur() == 'E')) {
    integer = false;
    ++pos_;
    if (!at_end() && (cur() == '+' || cur() == '-')) ++pos_;
    if (!digit()) return std::unexpected(fault("invalid number"));
    while (digit()) ++pos_;
  }
  return std::pair{text_.substr(start, pos_ - start), integer};
}

JsonStatus JsonCursor::parse_literal(std::string_view word) {
  if (text_.substr(pos_, word.size()) != word) return std::unexpected(fault("expected value"));
  pos_ += word.size();
  return {};
}

JsonResult<std::string> JsonCursor::describe_value() {
  switch (peek()) {
    case Next::End: return std::unexpected(fault("EOF while parsing a value"));
    case Next::Object: return std::string("map");
    case Next::Array: return std::string("sequence");
    case Next::String: {
      auto s = parse_string();
      if (!s) return std::unexpected(s.error());
      return fmt::format("string \"{}\"", *s);
    }
    case Next::Number: {
      auto n = parse_number();
      if (!n) return std::unexpected(n.error());
      if (n->second) return fmt::format("integer `{}`", n->first);
      return fmt::format("floating point `{}`", n->first);
    }
    case Next::True:
      if (auto r = parse_literal("true"); !r) return std::unexpected(r.error());
      return std::string("boolean `true`");
    case Next::False:
      if (auto r = parse_literal("false"); !r) return std::unexpected(r.error());
      return std::string("boolean `false`");
    case Next::Null:
      if (auto r = parse_literal("null"); !r) return std::unexpected(r.error());
      return std::string("null");
    case Next::Other: break;
  }
  return std::unexpected(fault("expected value"));
}

JsonFault JsonCursor::invalid_type(std::size_t at, const std::string& found, std::string_view expected) const {
  return fault_at(at, fmt::format("invalid type: {}, expected {}", found, expected));
}

JsonResult<std::string> JsonCursor::read_string(std::string_view expected) {
  if (peek() == Next::String) return parse_string();
  const std::size_t at = pos_;
  auto found = describe_value();
  if (!found) return std::unexpected(found.error());
  return std::unexpected(invalid_type(at, *found, expected));
}

JsonResult<std::uint64_t> JsonCursor::read_unsigned(std::string_view expected, std::uint64_t max) {
  const std::size_t at = (skip_ws(), pos_);
  if (peek() == Next::Number) {
    auto n = parse_number();
    if (!n) return std::unexpected(n.error());
    const auto [token, integer] = *n;
    if (!integer) return std::unexpected(invalid_type(at, fmt::format("floating point `{}`", token), expected));
    std::uint64_t v = 0;
    const bool negative = token.front() == '-';
    if (!negative) {
      auto r = std::from_chars(token.data(), token.data() + token.size(), v);
      if (r.ec == std::errc() && v <= max) return v;
    }
    return std::unexpected(fault_at(at, fmt::format("invalid value: integer `{}`, expected {}", token, expected)));
  }
  auto found = describe_value();
  if (!found) return std::unexpected(found.error());
  return std::unexpected(invalid_type(at, *found, expected));
}

JsonStatus JsonCursor::read_null() {
  if (peek() != Next::Null) return std::unexpected(fault("expected null"));
  return parse_literal("null");
}

JsonStatus JsonCursor::skip_value() {
  std::vector<char> stack;
  auto read_key = [&]() -> JsonStatus {
    skip_ws();
    if (at_end()) return std::unexpected(fault("EOF while parsing an object"));
    if (cur() != '"') return std::unexpected(fault("key must be a string"));
    if (auto k = parse_string(); !k) return std::unexpected(k.error());
    return expect_char(':');
  };
  while (true) {
    // A value is expected here.
    switch (peek()) {
      case Next::End: return std::unexpected(fault("EOF while parsing a value"));
      case Next::Object:
        ++pos_;
        skip_ws();
        if (!at_end() && cur() == '}') {
          ++pos_;
          break;
        }
        stack.push_back('}');
        if (auto k = read_key(); !k) return k;
        continue;
      case Next::Array:
        ++pos_;
        skip_ws();
        if (!at_end() && cur() == ']') {
          ++pos_;
          break;
        }
        stack.push_back(']');
        continue;
      case Next::String:
        if (auto s = parse_string(); !s) return std::unexpected(s.error());
        break;
      case Next::Number:
        if (auto n = parse_number(); !n) return std::unexpected(n.error());
        break;
      case Next::True:
        if (auto r = parse_literal("true"); !r) return r;
        break;
      case Next::False:
        if (auto r = parse_literal("false"); !r) return r;
        break;
      case Next::Null:
        if (auto r = parse_literal("null"); !r) return r;
        break;
      case Next::Other: return std::unexpected(fault("expected value"));
    }
    // After a complete value: close containers or move to the next element.
    while (true) {
      if (stack.empty()) return {};
      skip_ws();
      if (at_end()) return std::unexpected(fault(stack.back() == '}' ? "EOF while parsing an object" : "EOF while parsing a list"));
      if (cur() == ',') {
        ++pos_;
        if (stack.back() == '}') {
          if (auto k = read_key(); !k) return k;
        }
        break;
      }
      if (cur() == stack.back()) {
        ++pos_;
        stack.pop_back();
        continue;
      }
      return std::unexpected(fault(stack.back() == '}' ? "expected `,` or `}`" : "expected `,` or `]`"));
    }
  }
}

JsonStatus JsonCursor::expect_end() {
  skip_ws();
  if (!at_end()) return std::unexpected(fault("trailing characters"));
  return {};
}

JsonStatus JsonCursor::read_list(const std::function<JsonStatus()>& item) {
  if (peek() != Next::Array) {
    const std::size_t at = pos_;
    auto found = describe_value();
    if (!found) return std::unexpected(found.error());
    return std::unexpected(invalid_type(at, *found, "a sequence"));
  }
  ++pos_;
  if (auto d = enter(); !d) return d;
  skip_ws();
  if (!at_end() && cur() == ']') {
    ++pos_;
    leave();
    return {};
  }
  while (true) {
    if (auto r = item(); !r) return r;
    skip_ws();
    if (at_end()) return std::unexpected(fault("EOF while parsing a list"));
    if (cur() == ',') {
      ++pos_;
      skip_ws();
      if (!at_end() && cur() == ']') return std::unexpected(fault("trailing comma"));
      continue;
    }
    if (cur() == ']') {
      ++pos_;
      leave();
      return {};
    }
    return std::unexpected(fault("expected `,` or `]`"));
  }
}

JsonStatus JsonCursor::read_record(std::string_view struct_name, const std::vector<Field>& fields, bool allow_array,
                                   const std::function<JsonStatus(std::size_t)>& on_field) {
  const Next next = peek();
  if (next == Next::Array && allow_array) {
    ++pos_;
    if (auto d = enter(); !d) return d;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      skip_ws();
      if (at_end()) return std::unexpected(fault("EOF while parsing a list"));
      if (cur() == ']')
        return std::unexpected(fault(fmt::format("invalid length {}, expected struct {} with {} elements", i,
                                                 struct_name, fields.size())));
      if (i > 0) {
        if (cur() != ',') return std::unexpected(fault("expected `,` or `]`"));
        ++pos_;
      }
      if (auto r = on_field(i); !r) return r;
    }
    skip_ws();
    if (at_end()) return std::unexpected(fault("EOF while parsing a list"));
    if (cur() != ']') return std::unexpected(fault("trailing characters"));
    ++pos_;
    leave();
    return {};
  }
  if (next != Next::Object) {
    const std::size_t at = pos_;
    auto found = describe_value();
    if (!found) return std::unexpected(found.error());
    return std::unexpected(invalid_type(at, *found, fmt::format("struct {}", struct_name)));
  }
  ++pos_;
  if (auto d = enter(); !d) return d;
  std::vector<bool> seen(fields.size(), false);
  skip_ws();
  bool first = true;
  while (true) {
    skip_ws();
    if (at_end()) return std::unexpected(fault("EOF while parsing an object"));
    if (cur() == '}') {
      if (!first) return std::unexpected(fault("trailing comma"));
      break;
    }
    if (cur() != '"') return std::unexpected(fault("key must be a string"));
    const std::size_t key_at = pos_;
    auto key = parse_string();
    if (!key) return std::unexpected(key.error());
    if (auto c = expect_char(':'); !c) return c;
    std::size_t index = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name == *key) {
        index = i;
        break;
      }
    }
    if (index == fields.size()) {
      if (auto s = skip_value(); !s) return s;
    } else {
      if (seen[index]) return std::unexpected(fault_at(key_at, fmt::format("duplicate field `{}`", *key)));
      seen[index] = true;
      if (auto r = on_field(index); !r) return r;
    }
    first = false;
    skip_ws();
    if (at_end()) return std::unexpected(fault("EOF while parsing an object"));
    if (cur() == ',') {
      ++pos_;
      skip_ws();
      if (!at_end() && cur() == '}') return std::unexpected(fault("trailing comma"));
      continue;
    }
    if (cur() == '}') break;
    return std::unexpected(fault("expected `,` or `}`"));
  }
  const std::size_t close_at = pos_;
  ++pos_;
  leave();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!seen[i] && !fields[i].optional)
      return std::unexpected(fault_at(close_at, fmt::format("missing field `{}`", fields[i].name)));
  }
  return {};
}

}  // namespace tovra::update
