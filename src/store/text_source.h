// Where a text is read from a piece at a time: a file too large to hold whole (the CSV import
// of tens of thousands of dishes), or, for the same code, a text in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace store {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // Up to out.size() bytes of the text from offset at; how many were read, 0 at its end (a
  // source that cannot be read tells it its own way).
  virtual size_t Read(uint64_t at, std::span<char> out) = 0;
};

class MemorySource : public TextSource {
 public:
  explicit MemorySource(std::string_view text) : text_(text) {}
  size_t Read(uint64_t at, std::span<char> out) override {
    if (at >= text_.size()) return 0;
    const std::string_view part = text_.substr(static_cast<size_t>(at), out.size());
    std::copy(part.begin(), part.end(), out.begin());
    return part.size();
  }

 private:
  std::string_view text_;
};

}  // namespace store
