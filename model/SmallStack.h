// A stack that holds its first N items in place: the walks over the many
// small terms of a run then allocate nothing, and a deep term still fits.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace drim {

// SmallStack = [T], the first N in place, the rest on the heap.
template <class T, std::size_t N = 32>
class SmallStack {
 public:
  SmallStack() = default;
  SmallStack(std::initializer_list<T> items) {
    for (const T& x : items) push_back(x);
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T& back() { return size_ <= N ? in_[size_ - 1] : more_.back(); }
  const T& back() const { return size_ <= N ? in_[size_ - 1] : more_.back(); }
  void push_back(T x) {
    if (size_ < N) in_[size_] = std::move(x);
    else more_.push_back(std::move(x));
    ++size_;
  }
  template <class... A>
  void emplace_back(A&&... a) {
    push_back(T{std::forward<A>(a)...});
  }
  void pop_back() {
    if (size_ > N) more_.pop_back();
    --size_;
  }
  // Only shrinks.
  void resize(std::size_t n) {
    if (n < N) more_.clear();
    else more_.resize(n - N);
    size_ = n;
  }

 private:
  std::array<T, N> in_{};
  std::vector<T> more_;
  std::size_t size_ = 0;
};

}  // namespace drim
