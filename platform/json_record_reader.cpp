#include "platform/json_record_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace tovra::platform {

std::string JsonFault::text() const {
  return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

JsonShape JsonShape::text(std::string& out) {
  JsonShape shape(Kind::Text, "a string");
  shape.onText_ = [&out](std::string&& value) -> std::optional<std::string> {
    out = std::move(value);
    return std::nullopt;
  };
  return shape;
}

JsonShape JsonShape::text(std::optional<std::string>& out) {
  JsonShape shape(Kind::Text, "a string");
  shape.onText_ = [&out](std::string&& value) -> std::optional<std::string> {
    out = std::move(value);
    return std::nullopt;
  };
  shape.onNull_ = [&out] { out.reset(); };
  return shape;
}

JsonShape JsonShape::word(std::string_view expected, std::span<const std::string_view> words,
                          std::function<void(std::size_t)> chosen) {
  JsonShape shape(Kind::Text, std::string(expected));
  shape.onText_ = [words, chosen = std::move(chosen)](std::string&& value) -> std::optional<std::string> {
    const auto found = std::find(words.begin(), words.end(), value);
    if (found != words.end()) {
      chosen(static_cast<std::size_t>(found - words.begin()));
      return std::nullopt;
    }
    std::string refusal = "unknown variant `" + value + "`, expected one of ";
    for (std::size_t i = 0; i < words.size(); ++i) {
      refusal += (i == 0 ? "`" : ", `");
      refusal.append(words[i]);
      refusal += '`';
    }
    return refusal;
  };
  return shape;
}

JsonShape JsonShape::whole(std::uint64_t& out) {
  JsonShape shape(Kind::Whole, "u64");
  shape.max_ = std::numeric_limits<std::uint64_t>::max();
  shape.onWhole_ = [&out](std::uint64_t value) { out = value; };
  return shape;
}

JsonShape JsonShape::whole(std::uint32_t& out) {
  JsonShape shape(Kind::Whole, "u32");
  shape.max_ = std::numeric_limits<std::uint32_t>::max();
  shape.onWhole_ = [&out](std::uint64_t value) { out = static_cast<std::uint32_t>(value); };
  return shape;
}

JsonShape JsonShape::record(std::string_view name, std::function<JsonMembers()> open, bool alsoAsArray) {
  JsonShape shape(Kind::Record, "struct " + std::string(name));
  shape.open_ = std::move(open);
  shape.alsoAsArray_ = alsoAsArray;
  return shape;
}

JsonShape JsonShape::list(std::function<JsonShape()> next) {
  JsonShape shape(Kind::List, "a sequence");
  shape.next_ = std::move(next);
  return shape;
}

JsonShape JsonShape::orNull(std::function<void()> onNull) && {
  onNull_ = std::move(onNull);
  return std::move(*this);
}

namespace detail {

// nlohmann-json's SAX handler that holds the values to their shapes. The
// parser hands over checked tokens without their offsets; the reader finds
// each one again in the text, which a light scan can do because the parser
// has already checked it.
class JsonShapeReader {
 public:
  JsonShapeReader(std::string_view text, const JsonShape& root, int depthAllowance)
      : text_(text), root_(root), depth_(depthAllowance) {}

  std::optional<JsonFault> fault;

  bool failAt(std::size_t at, std::string description) {
    JsonFault f;
    f.description = std::move(description);
    const std::size_t end = std::min(at, text_.size());
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++f.line;
        lineStart = i + 1;
      }
    }
    f.column = end - lineStart + 1;
    fault = std::move(f);
    return false;
  }

  // The SAX interface.
  bool null() { return scalar(Found::Null, nullptr); }
  bool boolean(bool) { return scalar(Found::Boolean, nullptr); }
  bool number_integer(std::int64_t) { return scalar(Found::Number, nullptr); }
  bool number_unsigned(std::uint64_t) { return scalar(Found::Number, nullptr); }
  bool number_float(double, const std::string&) { return scalar(Found::Number, nullptr); }
  bool string(std::string& value) { return scalar(Found::String, &value); }
  bool binary(nlohmann::json::binary_t&) { return true; }  // not in JSON text
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    const std::size_t at = take();
    Frame& frame = frames_.back();
    if (frame.kind != Frame::Kind::Object) return true;
    frame.next = kNone;
    for (std::size_t i = 0; i < frame.members.size(); ++i) {
      if (frame.members[i].name != name) continue;
      if (frame.seen[i]) return failAt(at, "duplicate field `" + name + "`");
      frame.seen[i] = true;
      frame.next = i;
      break;
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) {
    if (rootDone_) return failAt(skipWhite(end_), "trailing characters");
    // Anything but the closing bracket after the last member of a record
    // written as an array.
    if (const std::size_t next = skipWhite(end_); next < text_.size() && !frames_.empty() &&
                                                  frames_.back().kind == Frame::Kind::Array &&
                                                  frames_.back().next >= frames_.back().members.size())
      return failAt(next, "trailing characters");
    // The parser's position counts the bytes it has read, the faulty one last.
    const std::size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
    if (at == text_.size()) {
      const std::size_t next = nextToken();
      const bool inString = next < text_.size() && text_[next] == '"';
      return failAt(at, inString ? "EOF while parsing a string" : "EOF while parsing a value");
    }
    // The parser's own wording, without its own position.
    std::string_view what = error.what();
    if (const auto colon = what.find(": "); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    } else if (const auto bracket = what.find("] "); bracket != std::string_view::npos) {
      what.remove_prefix(bracket + 2);
    }
    return failAt(at, std::string(what));
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  enum class Found { Null, Boolean, Number, String };

  struct Frame {
    // Object and Array: a record in either form; List: a list; Skip: an
    // undeclared member's value, however deep.
    enum class Kind { Object, Array, List, Skip };
    Kind kind = Kind::Skip;
    std::optional<JsonShape> shape;
    JsonMembers members;
    std::vector<bool> seen;
    // Object: the member the last key named (kNone: skipped); Array: the
    // member whose value comes next.
    std::size_t next = 0;
    std::size_t open = 0;  // Skip: brackets open
  };

  static bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  std::size_t skipWhite(std::size_t at) const {
    while (at < text_.size() && isWhite(text_[at])) ++at;
    return at;
  }

  // Moves past the token just handed over, which follows white space and at
  // most one separator; answers where it starts.
  std::size_t take() {
    previousEnd_ = end_;
    const std::size_t at = nextToken();
    end_ = tokenEnd(at);
    return at;
  }

  std::size_t nextToken() const {
    std::size_t at = skipWhite(end_);
    if (at < text_.size() && (text_[at] == ',' || text_[at] == ':')) at = skipWhite(at + 1);
    return at;
  }

  std::size_t tokenEnd(std::size_t at) const {
    if (at >= text_.size()) return at;
    switch (text_[at]) {
      case '{':
      case '}':
      case '[':
      case ']':
        return at + 1;
      case '"':
        for (++at; at < text_.size() && text_[at] != '"'; ++at) {
          if (text_[at] == '\\') ++at;
        }
        return std::min(at + 1, text_.size());
      case 't':
      case 'n':
        return at + 4;
      case 'f':
        return at + 5;
      default: {
        // A number: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
        const auto digits = [&] {
          while (at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at]))) ++at;
        };
        if (text_[at] == '-') ++at;
        if (at < text_.size() && text_[at] == '0') {
          ++at;
        } else {
          digits();
        }
        if (at < text_.size() && text_[at] == '.') {
          ++at;
          digits();
        }
        if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
          ++at;
          if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
          digits();
        }
        return at;
      }
    }
  }

  std::string_view token(std::size_t at) const { return text_.substr(at, end_ - at); }

  static bool integerForm(std::string_view number) {
    return number.find_first_of(".eE") == std::string_view::npos;
  }

  bool invalidType(std::size_t at, const std::string& found, const JsonShape& shape) {
    return failAt(at, "invalid type: " + found + ", expected " + shape.expected_);
  }

  // The shape that the value starting now must have, none when the value is
  // skipped; false on a fault.
  bool expectHere(std::optional<JsonShape>& shape) {
    if (frames_.empty()) {
      shape = root_;
      return true;
    }
    Frame& frame = frames_.back();
    switch (frame.kind) {
      case Frame::Kind::Skip:
        return true;
      case Frame::Kind::Object:
        if (frame.next != kNone) shape = frame.members[frame.next].shape;
        return true;
      case Frame::Kind::Array:
        if (frame.next >= frame.members.size()) return failAt(skipWhite(previousEnd_), "trailing characters");
        shape = frame.members[frame.next++].shape;
        return true;
      case Frame::Kind::List:
        shape = frame.shape->next_();
        return true;
    }
    return true;
  }

  bool scalar(Found found, std::string* value) {
    const std::size_t at = take();
    std::optional<JsonShape> shape;
    if (!expectHere(shape)) return false;
    if (shape && !store(*shape, found, value, at)) return false;
    return completed();
  }

  bool store(const JsonShape& shape, Found found, std::string* value, std::size_t at) {
    if (found == Found::Null && shape.onNull_) {
      shape.onNull_();
      return true;
    }
    if (found == Found::String && shape.kind_ == JsonShape::Kind::Text) {
      if (auto refusal = shape.onText_(std::move(*value))) return failAt(end_, std::move(*refusal));
      return true;
    }
    const std::string_view raw = token(at);
    switch (found) {
      case Found::Null:
        return invalidType(at, "null", shape);
      case Found::Boolean:
        return invalidType(at, "boolean `" + std::string(raw) + "`", shape);
      case Found::String:
        return invalidType(at, "string \"" + *value + "\"", shape);
      case Found::Number:
        break;
    }
    if (!integerForm(raw)) return invalidType(at, "floating point `" + std::string(raw) + "`", shape);
    if (shape.kind_ != JsonShape::Kind::Whole)
      return invalidType(at, "integer `" + std::string(raw) + "`", shape);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
    if (error != std::errc() || end != raw.data() + raw.size() || number > shape.max_)
      return failAt(at, "invalid value: integer `" + std::string(raw) + "`, expected " + shape.expected_);
    shape.onWhole_(number);
    return true;
  }

  bool open(bool object) {
    const std::size_t at = take();
    if (!frames_.empty() && frames_.back().kind == Frame::Kind::Skip) {
      ++frames_.back().open;
      return true;
    }
    std::optional<JsonShape> shape;
    if (!expectHere(shape)) return false;
    Frame frame;
    if (!shape) {
      frame.open = 1;
      frames_.push_back(std::move(frame));
      return true;
    }
    if (shape->kind_ == JsonShape::Kind::Record && (object || shape->alsoAsArray_)) {
      frame.kind = object ? Frame::Kind::Object : Frame::Kind::Array;
      frame.members = shape->open_();
      frame.seen.assign(frame.members.size(), false);
      frame.next = object ? kNone : 0;
    } else if (shape->kind_ == JsonShape::Kind::List && !object) {
      frame.kind = Frame::Kind::List;
    } else {
      return invalidType(at, object ? "map" : "sequence", *shape);
    }
    if (--depth_ <= 0) return failAt(end_, "recursion limit exceeded");
    frame.shape = std::move(shape);
    frames_.push_back(std::move(frame));
    return true;
  }

  bool close() {
    const std::size_t at = take();
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Kind::Skip) {
      if (--frame.open > 0) return true;
      frames_.pop_back();
      return completed();
    }
    if (frame.kind == Frame::Kind::Object) {
      for (std::size_t i = 0; i < frame.members.size(); ++i) {
        if (!frame.seen[i] && !frame.members[i].optional)
          return failAt(at, "missing field `" + std::string(frame.members[i].name) + "`");
      }
    }
    if (frame.kind == Frame::Kind::Array && frame.next < frame.members.size())
      return failAt(at, "invalid length " + std::to_string(frame.next) + ", expected " +
                            frame.shape->expected_ + " with " + std::to_string(frame.members.size()) +
                            " elements");
    frames_.pop_back();
    ++depth_;
    return completed();
  }

  bool completed() {
    if (frames_.empty()) rootDone_ = true;
    return true;
  }

  std::string_view text_;
  const JsonShape& root_;
  int depth_;
  std::vector<Frame> frames_;
  std::size_t end_ = 0;
  std::size_t previousEnd_ = 0;
  bool rootDone_ = false;
};

}  // namespace detail

JsonStatus readJson(std::string_view text, const JsonShape& shape, int depthAllowance) {
  detail::JsonShapeReader reader(text, shape, depthAllowance);
  if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) {
    reader.failAt(0, "expected value");
  } else {
    nlohmann::json::sax_parse(text, &reader);
  }
  if (reader.fault) return std::unexpected(std::move(*reader.fault));
  return {};
}

}  // namespace tovra::platform
