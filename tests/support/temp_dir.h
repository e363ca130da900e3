// A fresh folder per test, removed afterwards. With Enter(), the test works inside it (the
// program uses the current folder) and the old folder is restored at the end.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string old_cwd_;
};

}  // namespace testing_support
