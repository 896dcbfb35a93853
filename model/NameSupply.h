// The fresh-name supply of one analysis: a counter stepped modulo 100, the
// number of values it has given out, and the names of the system under
// analysis, which no drawn name may meet. A plain value: a question whose
// draws must not count runs on a copy.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace drim {

class NameSupply {
 public:
  using Reserved = std::shared_ptr<const std::unordered_set<std::string>>;

  // Stores (n + 1) mod 100 and gives it; stays in 0..99 even after a negative value was set.
  int draw() {
    ++drawn_;
    return counter_ = ((counter_ + 1) % 100 + 100) % 100;
  }
  int value() const { return counter_; }
  void set(int v) { counter_ = v; }
  // How many values draw has given out: a computation that did not change it
  // read nothing from the supply.
  long drawn() const { return drawn_; }

  // The names a fresh name must not meet; null: none.
  const Reserved& reserved() const { return reserved_; }
  void setReserved(Reserved r);
  bool meets(const std::string& name) const { return reserved_ && reserved_->count(name) != 0; }
  // Whether some base followed by the counter value v (0..99) is a reserved
  // name: a few look-ups, made only for values that end some reserved name.
  bool suffixMeets(const std::vector<std::string>& bases, int v) const;

 private:
  int counter_ = 0;
  long drawn_ = 0;
  Reserved reserved_;
  // The reserved names split into a base and a counter value they end in.
  // The bases are views into the names, which the index keeps.
  struct Suffixes {
    Reserved names;
    std::bitset<100> any;
    std::unordered_map<std::string_view, std::bitset<100>> byBase;
  };
  std::shared_ptr<const Suffixes> suffixes_;
  friend class ReserveNames;
};

// Reserves names in ns for the guard's lifetime; the names reserved before come back after.
class ReserveNames {
 public:
  ReserveNames(NameSupply& ns, NameSupply::Reserved names)
      : ns_(ns), saved_(ns.reserved()), savedSuffixes_(ns.suffixes_) {
    ns_.setReserved(std::move(names));
  }
  ~ReserveNames() {
    ns_.reserved_ = std::move(saved_);
    ns_.suffixes_ = std::move(savedSuffixes_);
  }
  ReserveNames(const ReserveNames&) = delete;
  ReserveNames& operator=(const ReserveNames&) = delete;

 private:
  NameSupply& ns_;
  NameSupply::Reserved saved_;
  std::shared_ptr<const NameSupply::Suffixes> savedSuffixes_;
};

}  // namespace drim
