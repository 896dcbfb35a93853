// The overload set of one std::visit over a value's constructors.
#pragma once

namespace drim {

// overloaded{[](const TmV&) {...}, [](const TmFun&) {...}, ...}: one lambda per
// constructor; std::visit refuses to compile when a constructor has none.
template <class... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

}  // namespace drim
