// The copies of a run's inputs in the output folder, each beside only the
// answers that belong to it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/Files.h"

namespace drim {

class OutputFolder {
 public:
  // Files of the folder, each with the base names of the inputs it is for.
  using Written = std::map<std::string, std::set<std::string>>;

  // dir: the output folder; written: what the run writes there; inputs: the
  // run's inputs. Neither an input nor a file written for an input of
  // another base name is ever removed as an earlier answer.
  OutputFolder(std::string dir, Written written, const InputSet& inputs);

  // Writes in's text into the folder under its file name (with in's
  // permissions, less the umask). When the copy there held another text, or
  // none, the answers of in's base name that the folder holds are removed
  // before the new copy is renamed into place, as they were about another
  // text: BASE.cr, BASE.sn, BASE.acph, BASE.csiho, every BASE.wanda...,
  // and own, the answers that this input's steps write. A failed write or
  // removal ends the run.
  void copy(const Input& in, const std::vector<std::string>& own);

 private:
  // The folder's names when first listed, and the copies made since.
  const std::set<std::string>& names();
  // Whether the folder may hold name: names() has it, or the run writes it.
  bool mayHold(const std::string& name);
  bool writtenForOther(const std::string& path, const std::string& base) const;
  std::vector<std::string> earlierAnswers(const std::string& base, const std::vector<std::string>& own);
  std::string dir_;
  Written written_;
  const InputSet& inputs_;
  // Read once at the first copy: a run of many inputs into a large folder
  // lists it once, and names it does not hold cost no look-up on disk.
  std::optional<std::set<std::string>> names_;
};

}  // namespace drim
