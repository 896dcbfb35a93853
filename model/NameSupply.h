// The fresh-name supply of one analysis: a counter stepped modulo 100 and the
// number of values it has given out. A plain value: a question whose draws must
// not count runs on a copy.
#pragma once

namespace drim {

class NameSupply {
 public:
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

 private:
  int counter_ = 0;
  long drawn_ = 0;
};

}  // namespace drim
