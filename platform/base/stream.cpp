#include "platform/base/stream.h"

#include <algorithm>

// WriteFile takes a DWORD count, so the bytes go in pieces of at most 1 GiB until all are written.
// A failure or a zero-byte write stops the loop and returns the short total.
size_t TFileStream::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t total = 0;
  while (total < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - total, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes + total, chunk, &written, nullptr) || written == 0) break;
    total += written;
  }
  return total;
}

int64_t TFileStream::Position() {
  LARGE_INTEGER zero{}, position{};
  // A zero-distance move from the current position reports where the file pointer is without
  // moving it; -1 on failure.
  if (!SetFilePointerEx(file_.get(), zero, &position, FILE_CURRENT)) return -1;
  return position.QuadPart;
}

int64_t TFileStream::SeekToEnd() {
  LARGE_INTEGER zero{}, position{};
  if (!SetFilePointerEx(file_.get(), zero, &position, FILE_END)) return -1;
  return position.QuadPart;
}
