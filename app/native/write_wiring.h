#pragma once
// Which write rules a repository applies, and the refusals of a write.
//
// BusinessWrites: business data. On a device that works as a LAN terminal of
// a hub, only the terminal-writable tables may be written; every other table
// is managed on the hub and a write to it is refused with HubManagedWrite
// before anything is sent. DeviceSettingsWrites and CredentialWrites write
// data that stays on this device and skip that rule; so does the plain
// WriteWiring (the activity log uses it). The rule tests for BusinessWrites
// exactly.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/generated/records.h"

namespace tovra::app::native {

class WriteWiring {
 public:
  virtual ~WriteWiring() = default;
  // The kind every write of such a repository sends to the store: business,
  // or local credential for data that stays on this device.
  virtual bridge::WriteKind writeKind() const { return bridge::WriteKind::business; }
  virtual bool isBusiness() const { return false; }
};

class BusinessWrites final : public WriteWiring {
 public:
  bool isBusiness() const override { return true; }
};

class DeviceSettingsWrites final : public WriteWiring {
 public:
  bridge::WriteKind writeKind() const override { return bridge::WriteKind::localCredential; }
};

class CredentialWrites final : public WriteWiring {
 public:
  bridge::WriteKind writeKind() const override { return bridge::WriteKind::localCredential; }
};

// Shared constant wirings.
const std::shared_ptr<const WriteWiring>& businessWrites();
const std::shared_ptr<const WriteWiring>& deviceSettingsWrites();
const std::shared_ptr<const WriteWiring>& credentialWrites();
const std::shared_ptr<const WriteWiring>& plainWrites();

// A write the app refuses; reason() is what the screen shows.
class WriteRefused : public std::exception {
 public:
  explicit WriteRefused(std::string reason) : reason_(std::move(reason)) {}
  virtual std::string reason() const { return reason_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string reason_;
};

// A write to a table that the hub manages. Its reason is the current answer
// of describe(), which the root view replaces with the message in the display
// language.
class HubManagedWrite final : public WriteRefused {
 public:
  HubManagedWrite();
  std::string reason() const override { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

  static inline constexpr std::string_view kDefaultText =
      "This is managed on the main device. Make the change there.";
  static std::function<std::string()> describe;

 private:
  std::string text_;
};

// Whether a LAN terminal may write the table through BusinessWrites.
bool isTerminalWritable(std::string_view table);

// The table named by a store refusal "LAN_HUB_MANAGED: <table>" anywhere in
// the text (lower-case letters and underscores), or none.
std::optional<std::string> hubManagedTableIn(std::string_view errorText);

}  // namespace tovra::app::native
