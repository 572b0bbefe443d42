#pragma once
// Byte streams: where log lines and files are written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/handle.h"

class TStream {
 public:
  virtual ~TStream() = default;
  // Returns the number of bytes written, which may be short.
  virtual size_t Write(const void* data, size_t size) = 0;
  virtual int64_t Position() = 0;
};

class TFileStream : public TStream {
 public:
  // Takes over an open file handle.
  explicit TFileStream(unique_hfile file) : file_(std::move(file)) {}
  TFileStream(TFileStream&&) noexcept = default;
  TFileStream& operator=(TFileStream&&) noexcept = default;

  size_t Write(const void* data, size_t size) override;
  int64_t Position() override;
  int64_t SeekToEnd();
  HANDLE Handle() const { return file_.get(); }

 private:
  unique_hfile file_;
};
