// A folder of one's own for a test, a benchmark or a fuzz target: made by mkdtemp, removed whole.
#include "temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zu::test {

TemporaryFolder::TemporaryFolder(const std::string& label, const std::filesystem::path& below) {
  std::string pattern = (below / ("zu-" + label + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  if (!cameFrom_.empty()) std::filesystem::current_path(cameFrom_, ignored);
  if (!keep_) std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::Enter() {
  if (cameFrom_.empty()) cameFrom_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

}  // namespace zu::test
