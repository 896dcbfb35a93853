#include "model/NameSupply.h"

#include <cctype>

namespace drim {

// A name ending in one digit, or in two not starting with 0, is its base
// followed by that counter value (x12 is both x1 with 2 and x with 12).
void NameSupply::setReserved(Reserved r) {
  reserved_ = std::move(r);
  suffixes_.reset();
  if (!reserved_) return;
  auto index = std::make_shared<Suffixes>();
  index->names = reserved_;
  index->byBase.reserve(reserved_->size());
  for (const std::string& name : *reserved_) {
    int value = 0;
    int scale = 1;
    for (std::size_t k = 1; k <= 2 && k < name.size(); ++k) {
      const char c = name[name.size() - k];
      if (!std::isdigit(static_cast<unsigned char>(c))) break;
      value += (c - '0') * scale;
      scale *= 10;
      if (k == 2 && c == '0') break;
      index->any.set(static_cast<std::size_t>(value));
      index->byBase[std::string_view(name).substr(0, name.size() - k)].set(static_cast<std::size_t>(value));
    }
  }
  suffixes_ = std::move(index);
}

bool NameSupply::suffixMeets(const std::vector<std::string>& bases, int v) const {
  const auto bit = static_cast<std::size_t>(v);
  if (!suffixes_ || !suffixes_->any.test(bit)) return false;
  for (const std::string& base : bases) {
    auto it = suffixes_->byBase.find(base);
    if (it != suffixes_->byBase.end() && it->second.test(bit)) return true;
  }
  return false;
}

}  // namespace drim
