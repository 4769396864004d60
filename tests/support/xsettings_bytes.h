#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of an XSETTINGS list, as a settings manager writes them into its property
// _XSETTINGS_SETTINGS, built a setting at a time in either byte order. Its parts can be
// left out or given wrong, for the lists a broken manager could write.
class XSettingsBytes {
public:
  enum Order : std::uint8_t { LeastFirst = 0, MostFirst = 1 };

  explicit XSettingsBytes(Order order = LeastFirst, std::uint32_t serial = 1)
      : order_(order), serial_(serial) {}

  XSettingsBytes &integer(const std::string &name, std::int32_t value) {
    head(0, name);
    number(static_cast<std::uint32_t>(value), 4, settings_);
    return *this;
  }
  XSettingsBytes &string(const std::string &name, const std::string &value) {
    head(1, name);
    number(static_cast<std::uint32_t>(value.size()), 4, settings_);
    text(value);
    return *this;
  }
  XSettingsBytes &colour(const std::string &name) {
    head(2, name);
    for (std::uint32_t channel : {0xffffu, 0x8000u, 0x0000u, 0xffffu}) // red, blue, green, alpha
      number(channel, 2, settings_);
    return *this;
  }
  // Raw bytes at the end of the settings so far: a part written wrong.
  XSettingsBytes &raw(const std::vector<unsigned char> &bytes) {
    settings_.insert(settings_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The count the header gives, in place of the number of settings added.
  XSettingsBytes &claimCount(std::uint32_t count) {
    claimed_ = count;
    claimedSet_ = true;
    return *this;
  }

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out{static_cast<unsigned char>(order_), 0, 0, 0};
    number(serial_, 4, out);
    number(claimedSet_ ? claimed_ : count_, 4, out);
    out.insert(out.end(), settings_.begin(), settings_.end());
    return out;
  }

private:
  void head(std::uint8_t type, const std::string &name) {
    ++count_;
    settings_.push_back(type);
    settings_.push_back(0);
    number(static_cast<std::uint32_t>(name.size()), 2, settings_);
    text(name);
    number(serial_, 4, settings_); // the setting's last change
  }
  void text(const std::string &t) {
    settings_.insert(settings_.end(), t.begin(), t.end());
    settings_.resize(settings_.size() + (4 - t.size() % 4) % 4, 0);
  }
  void number(std::uint32_t n, int bytes, std::vector<unsigned char> &to) const {
    for (int k = 0; k < bytes; ++k) {
      const int shift = 8 * (order_ == MostFirst ? bytes - 1 - k : k);
      to.push_back(static_cast<unsigned char>(n >> shift));
    }
  }

  Order order_;
  std::uint32_t serial_;
  std::vector<unsigned char> settings_;
  std::uint32_t count_ = 0, claimed_ = 0;
  bool claimedSet_ = false;
};
