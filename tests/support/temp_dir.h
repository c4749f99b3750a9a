#pragma once

#include <filesystem>
#include <string_view>

namespace stackmate::test {

// A fresh folder under /tmp (/tmp/stackmate-test-XXXXXX), removed with everything in it
// (read-only parts included) when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace stackmate::test
