// One output buffer for the printers, with the outer-parenthesis rule applied
// to a finished piece in constant time: the closing ")" is popped and the
// opening "(" only marked, and every mark is dropped in one pass at the end.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/Types.h"

namespace drim {

class TextBuf {
 public:
  std::string& out() { return buf_; }
  size_t mark() const { return buf_.size(); }
  // Most pieces are a bracket or a comma: one character is pushed.
  TextBuf& operator<<(std::string_view s) {
    if (s.size() == 1) buf_.push_back(s[0]);
    else buf_.append(s);
    return *this;
  }
  TextBuf& operator<<(const std::string& s) { return *this << std::string_view(s); }
  TextBuf& operator<<(const char* s) { return *this << std::string_view(s); }
  TextBuf& operator<<(char c) { buf_ += c; return *this; }

  // smartPar of the text written since `from`. A piece always starts and
  // ends with characters that no inner smartPar removed, because every
  // printer writes a literal before and after each piece it smartPars.
  void smartPar(size_t from) {
    if (buf_.size() - from >= 2 && buf_[from] == '(' && buf_.back() == ')') {
      buf_.pop_back();
      dropped_.push_back(from);
    }
  }

  std::string take() {
    if (!dropped_.empty()) {
      std::sort(dropped_.begin(), dropped_.end());
      size_t w = 0, d = 0;
      for (size_t r = 0; r < buf_.size(); ++r) {
        if (d < dropped_.size() && dropped_[d] == r) { ++d; continue; }
        buf_[w++] = buf_[r];
      }
      buf_.resize(w);
      dropped_.clear();
    }
    return std::move(buf_);
  }

 private:
  std::string buf_;
  std::vector<size_t> dropped_;
};

}  // namespace drim
