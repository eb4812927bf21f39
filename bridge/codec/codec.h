#pragma once
// The bridge's byte encoding, shared by the app and the core. Every value that
// crosses the bridge is written and read by the templates here; nobody writes
// an encoder or a decoder for one function or one record by hand. The layout:
//
//   bool      1 byte, 0 false; a reader takes any other byte as true
//   uint8     1 byte            uint16  2 bytes        int32  4 bytes
//   int64     8 bytes           double  8 bytes (IEEE 754 bits as they are)
//   text      int32 byte count, then that many bytes of UTF-8, no terminator
//   bytes     int32 count, then the raw bytes
//   list<T>   int32 count, then the items in order
//   optional  presence byte (0 absent, anything else present), then the value
//   pair      its two members in order
//   map       a list of pairs; a reader keeps the later value of a repeated key
//   enum      the member's index in declaration order, as int32
//   record    its fields in declaration order, nothing else
//
// All numbers are little-endian, with no alignment and no padding.
//
// A reader never trusts a count: a negative count fails with "capacity
// overflow", and a count that cannot fit in the bytes left fails as a short
// read before anything is reserved. Every decoding failure throws DecodeFault;
// the bridge turns it into a panic frame of the call.
//
// Records and enums take part by specialising RecordTraits (a list of member
// pointers, in wire order) and EnumTraits (name and member count); the bridge
// generator writes those specialisations.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/codec/utf8.h"

static_assert(std::endian::native == std::endian::little,
              "the bridge encoding is written with little-endian copies");

namespace tovra::bridge::codec {

// A malformed argument buffer: a fault of the call, never an orderly error.
class DecodeFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kShortRead = "failed to fill whole buffer";
inline constexpr const char* kNegativeCount = "capacity overflow";

// Bytes owned through malloc/free, so that the app can release a frame by its
// address and length alone, and a frame can be shrunk without a copy.
struct Buffer {
  uint8_t* data = nullptr;
  int32_t size = 0;
};

// A growable byte array that values are appended to. When a value does not
// fit, the capacity becomes the largest of twice the old capacity, the length
// needed, and 8.
class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  Writer(Writer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  Writer& operator=(Writer&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~Writer() { std::free(data_); }

  void put(const void* bytes, size_t count) {
    if (count == 0) return;
    reserve_for(count);
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
  }
  void put_byte(uint8_t byte) { put(&byte, 1); }

  // Writes an int32 count; a writer never writes a longer text or list than
  // an int32 can count.
  void put_count(size_t count) {
    if (count > static_cast<size_t>(INT32_MAX)) {
      throw std::length_error("a bridge text or list holds at most 2147483647 items");
    }
    int32_t value = static_cast<int32_t>(count);
    put(&value, sizeof value);
  }

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // Hands the bytes over, shrunk to their exact length. The writer is empty
  // afterwards.
  Buffer release() {
    if (size_ > static_cast<size_t>(INT32_MAX)) throw std::length_error("a frame longer than 2 GiB");
    if (size_ != 0 && size_ < capacity_) {
      if (auto* shrunk = static_cast<uint8_t*>(std::realloc(data_, size_))) data_ = shrunk;
    }
    Buffer out{data_, static_cast<int32_t>(size_)};
    if (size_ == 0) {
      std::free(data_);
      out.data = nullptr;
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
    return out;
  }

 private:
  void reserve_for(size_t count) {
    if (capacity_ - size_ >= count) return;
    size_t wanted = size_ + count;
    size_t grown = std::max({capacity_ * 2, wanted, size_t{8}});
    auto* bigger = static_cast<uint8_t*>(std::realloc(data_, grown));
    if (bigger == nullptr) throw std::bad_alloc();
    data_ = bigger;
    capacity_ = grown;
  }

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads values one after another from bytes it does not own.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t position() const { return position_; }
  size_t remaining() const { return size_ - position_; }

  // Takes the next count bytes. A read past the end moves the position to the
  // end and fails.
  const uint8_t* take(size_t count) {
    if (count > remaining()) {
      position_ = size_;
      throw DecodeFault(kShortRead);
    }
    const uint8_t* at = data_ + position_;
    position_ += count;
    return at;
  }

  template <class T>
  T take_scalar() {
    T value;
    std::memcpy(&value, take(sizeof value), sizeof value);
    return value;
  }

  // Reads a count and checks that count items of at least min_item_size
  // bytes each can still follow; nothing is reserved before that check.
  size_t take_count(size_t min_item_size) {
    int32_t count = take_scalar<int32_t>();
    if (count < 0) throw DecodeFault(kNegativeCount);
    if (min_item_size != 0 && static_cast<size_t>(count) > remaining() / min_item_size) {
      position_ = size_;
      throw DecodeFault(kShortRead);
    }
    return static_cast<size_t>(count);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// The member pointers of a record, in wire order, as template arguments: a
// type, so that declaring a layout costs the compiler nothing until a record
// is actually written or read.
template <auto... Members>
struct FieldList {};

// Record layouts: specialise with
// `using fields = FieldList<&R::first, &R::second, ...>;` in wire order.
template <class T>
struct RecordTraits;

// Enum layouts: specialise with `static constexpr std::string_view name` and
// `static constexpr int32_t count` (members are 0 .. count-1).
template <class T>
struct EnumTraits;

template <class T>
concept BridgeRecord = requires { typename RecordTraits<T>::fields; };

template <class T>
concept BridgeEnum = std::is_enum_v<T> && requires { EnumTraits<T>::count; };

template <class T>
struct Codec;

template <class T>
void write(Writer& w, const T& value) {
  Codec<T>::write(w, value);
}

template <class T>
T read(Reader& r) {
  return Codec<T>::read(r);
}

// The fewest bytes a value of T can take on the wire; bounds list counts.
template <class T>
constexpr size_t min_wire_size() {
  return Codec<T>::kMinSize;
}

template <class T>
  requires(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
           std::is_same_v<T, int64_t> || std::is_same_v<T, double>)
struct Codec<T> {
  static constexpr size_t kMinSize = sizeof(T);
  static void write(Writer& w, T value) { w.put(&value, sizeof value); }
  static T read(Reader& r) { return r.take_scalar<T>(); }
};

template <>
struct Codec<bool> {
  static constexpr size_t kMinSize = 1;
  static void write(Writer& w, bool value) { w.put_byte(value ? 1 : 0); }
  static bool read(Reader& r) { return r.take_scalar<uint8_t>() != 0; }
};

template <>
struct Codec<std::string> {
  static constexpr size_t kMinSize = 4;
  static void write(Writer& w, const std::string& value) {
    w.put_count(value.size());
    w.put(value.data(), value.size());
  }
  static std::string read(Reader& r) {
    size_t count = r.take_count(1);
    const uint8_t* bytes = r.take(count);
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    if (auto bad = utf8_error(text)) {
      throw DecodeFault("called `Result::unwrap()` on an `Err` value: " + *bad);
    }
    return std::string(text);
  }
};

template <>
struct Codec<std::vector<uint8_t>> {
  static constexpr size_t kMinSize = 4;
  static void write(Writer& w, const std::vector<uint8_t>& value) {
    w.put_count(value.size());
    w.put(value.data(), value.size());
  }
  static std::vector<uint8_t> read(Reader& r) {
    size_t count = r.take_count(1);
    const uint8_t* bytes = r.take(count);
    return std::vector<uint8_t>(bytes, bytes + count);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr size_t kMinSize = 4;
  static void write(Writer& w, const std::vector<T>& items) {
    w.put_count(items.size());
    for (const T& item : items) codec::write(w, item);
  }
  static std::vector<T> read(Reader& r) {
    size_t count = r.take_count(min_wire_size<T>());
    std::vector<T> items;
    // Items of size 0 cannot be bounded by the bytes left; they cost nothing
    // to read, so only the reservation is capped.
    items.reserve(min_wire_size<T>() == 0 ? std::min(count, r.remaining()) : count);
    for (size_t i = 0; i < count; ++i) items.push_back(codec::read<T>(r));
    return items;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static constexpr size_t kMinSize = 1;
  static void write(Writer& w, const std::optional<T>& value) {
    w.put_byte(value ? 1 : 0);
    if (value) codec::write(w, *value);
  }
  static std::optional<T> read(Reader& r) {
    if (r.take_scalar<uint8_t>() == 0) return std::nullopt;
    return codec::read<T>(r);
  }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
  static constexpr size_t kMinSize = min_wire_size<A>() + min_wire_size<B>();
  static void write(Writer& w, const std::pair<A, B>& value) {
    codec::write(w, value.first);
    codec::write(w, value.second);
  }
  static std::pair<A, B> read(Reader& r) {
    A first = codec::read<A>(r);
    B second = codec::read<B>(r);
    return {std::move(first), std::move(second)};
  }
};

template <class K, class V>
struct Codec<std::unordered_map<K, V>> {
  static constexpr size_t kMinSize = 4;
  static void write(Writer& w, const std::unordered_map<K, V>& map) {
    w.put_count(map.size());
    for (const auto& [key, value] : map) {
      codec::write(w, key);
      codec::write(w, value);
    }
  }
  static std::unordered_map<K, V> read(Reader& r) {
    size_t count = r.take_count(min_wire_size<K>() + min_wire_size<V>());
    std::unordered_map<K, V> map;
    map.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      K key = codec::read<K>(r);
      V value = codec::read<V>(r);
      map.insert_or_assign(std::move(key), std::move(value));
    }
    return map;
  }
};

template <BridgeEnum T>
struct Codec<T> {
  static constexpr size_t kMinSize = 4;
  static void write(Writer& w, T value) { codec::write(w, static_cast<int32_t>(value)); }
  static T read(Reader& r) {
    int32_t index = r.take_scalar<int32_t>();
    if (index < 0 || index >= EnumTraits<T>::count) {
      throw DecodeFault("internal error: entered unreachable code: Invalid variant for " +
                        std::string(EnumTraits<T>::name) + ": " + std::to_string(index));
    }
    return static_cast<T>(index);
  }
};

template <class T, class M>
constexpr size_t member_min_size(M T::*) {
  return min_wire_size<M>();
}

template <BridgeRecord T>
struct Codec<T> {
  using Fields = typename RecordTraits<T>::fields;

  template <auto... M>
  static constexpr size_t min_size(FieldList<M...>) {
    return (size_t{0} + ... + member_min_size(M));
  }
  static constexpr size_t kMinSize = min_size(Fields{});

  template <auto... M>
  static void write_fields(Writer& w, const T& value, FieldList<M...>) {
    (codec::write(w, value.*M), ...);
  }
  static void write(Writer& w, const T& value) { write_fields(w, value, Fields{}); }

  template <auto... M>
  static void read_fields(Reader& r, T& value, FieldList<M...>) {
    // A fold over the comma operator reads the fields strictly in order.
    ((value.*M = codec::read<std::remove_cvref_t<decltype(value.*M)>>(r)), ...);
  }
  static T read(Reader& r) {
    T value{};
    read_fields(r, value, Fields{});
    return value;
  }
};

// Reads a whole value from bytes that must hold exactly that value.
template <class T>
T read_exactly(const uint8_t* data, size_t size) {
  Reader r(data, size);
  T value = read<T>(r);
  if (r.remaining() != 0) throw DecodeFault("bytes left over after the value");
  return value;
}

}  // namespace tovra::bridge::codec
