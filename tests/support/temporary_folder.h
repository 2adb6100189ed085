// Test support: a folder of one's own below the temporary directory, gone with its owner.
#pragma once

#include <filesystem>
#include <string>

namespace zu::test {

// A new, empty folder zu-LABEL-XXXXXX below `below` (the system's temporary directory, TMPDIR
// honoured, unless given). It goes with all it holds when the object goes, unless kept. A
// folder that cannot be made throws std::runtime_error naming the place and the reason.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& label,
                           const std::filesystem::path& below =
                               std::filesystem::temp_directory_path());
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Makes the folder the current directory; when the object goes, the directory that was
  // current before comes back first.
  void Enter();
  // Leaves the folder and what it holds behind: a failed run's files are worth a look.
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  std::filesystem::path cameFrom_;
  bool keep_ = false;
};

}  // namespace zu::test
