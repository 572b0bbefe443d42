#pragma once
// A short-lived file of a note command in the data folder: deleted after its
// one use, and again when the command lets go of it, should Outlook still
// have held it the first time. A deletion that fails is ignored.
#include <string>
#include <utility>

class TTempFile {
 public:
  TTempFile() = default;
  explicit TTempFile(std::wstring path) : path_(std::move(path)) {}
  ~TTempFile() { Delete(); }
  TTempFile(TTempFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TTempFile& operator=(TTempFile&& other) noexcept;
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  const std::wstring& Path() const noexcept { return path_; }
  // Deletes the file if it exists.
  void Delete() noexcept;

 private:
  std::wstring path_;
};
