// The dish tables the benchmarks run on: the seed tool's made-up dishes, short ASCII texts,
// and full-width Japanese texts of every width, each with none to six ingredients.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct DataSet {
  std::string name;
  std::string db;  // the database file, made once and never changed afterwards
};

// Writes a dish database of n dishes in the style named ("ascii", "full-width", or "full":
// every field at its width and six ingredients each) to path.
// Numbers run 1 to n; the names are not in number order, so renumbering has work to do.
void WriteDishes(const std::string& path, const std::string& style, int n);

}  // namespace bench
