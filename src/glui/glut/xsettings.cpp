#include "xsettings.h"

// The format, every number in the byte order the first byte gives (0 least significant
// byte first, 1 most), each part padded to four bytes:
//
//   byte order (1), unused (3), serial (4), number of settings (4), then each setting:
//     type (1: 0 integer, 1 string, 2 colour), unused (1), name's length (2), name,
//     padding, serial of its last change (4), and its value:
//       integer: 4 bytes, signed
//       string:  length (4), the bytes, padding
//       colour:  red, blue, green, alpha (2 each)

namespace glui::xsettings {

namespace {

class Reader {
public:
  Reader(const unsigned char *data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == size_; }
  void setMostFirst(bool mostFirst) { mostFirst_ = mostFirst; }

  std::uint32_t number(std::size_t bytes) {
    if (!take(bytes))
      return 0;
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < bytes; ++k) {
      const std::size_t index = mostFirst_ ? k : bytes - 1 - k;
      n = n << 8 | data_[at_ - bytes + index];
    }
    return n;
  }
  // A text of this many bytes and its padding.
  std::string text(std::size_t length) {
    const std::size_t start = at_;
    if (!take(length) || !skip(padding(length)))
      return {};
    return {reinterpret_cast<const char *>(data_ + start), length};
  }
  bool skip(std::size_t bytes) { return take(bytes); }

private:
  static std::size_t padding(std::size_t length) { return (4 - length % 4) % 4; }
  // Once anything is missing the reader stays failed.
  bool take(std::size_t bytes) {
    if (!ok_ || bytes > size_ - at_)
      ok_ = false;
    else
      at_ += bytes;
    return ok_;
  }

  const unsigned char *data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool mostFirst_ = false;
  bool ok_ = true;
};

enum Type : std::uint8_t { Integer = 0, String = 1, Colour = 2 };

} // namespace

std::optional<std::map<std::string, std::int32_t>> integers(const unsigned char *data,
                                                            std::size_t size) {
  if (!data || size == 0 || data[0] > 1)
    return std::nullopt;
  Reader r(data, size);
  r.setMostFirst(data[0] == 1);
  r.skip(4);   // the byte order and three unused
  r.number(4); // the list's serial
  const std::uint32_t count = r.number(4);
  std::map<std::string, std::int32_t> found;
  // Each setting takes 12 bytes at least, so a count beyond what the bytes hold fails
  // within that many rounds, whatever it says.
  for (std::uint32_t k = 0; k < count && r.ok(); ++k) {
    const auto type = static_cast<std::uint8_t>(r.number(1));
    r.skip(1);
    const std::string name = r.text(r.number(2));
    r.number(4); // the serial of its last change
    switch (type) {
    case Integer: {
      const std::uint32_t value = r.number(4);
      if (r.ok())
        found[name] = static_cast<std::int32_t>(value);
      break;
    }
    case String:
      r.text(r.number(4));
      break;
    case Colour:
      r.skip(8);
      break;
    default:
      return std::nullopt; // its length unknown: nothing after it can be read
    }
  }
  // Bytes beyond the last setting mean the count is wrong too.
  if (!r.ok() || !r.atEnd())
    return std::nullopt;
  return found;
}

PointerSettings pointerSettings(const unsigned char *data, std::size_t size) {
  const auto all = integers(data, size);
  const auto value = [&](const char *name) -> std::optional<long long> {
    if (!all)
      return std::nullopt;
    const auto it = all->find(name);
    if (it == all->end())
      return std::nullopt;
    return it->second;
  };
  return pointerSettingsFrom(value("Net/DndDragThreshold"), value("Net/DoubleClickTime"),
                             value("Net/DoubleClickDistance"));
}

} // namespace glui::xsettings
