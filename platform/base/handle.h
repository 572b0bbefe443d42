#pragma once
// One owning wrapper per kernel handle kind: non-copyable, movable, closed
// once. put() releases the old value before handing out its address.
#include <utility>

#include <windows.h>

template <class Traits>
class UniqueHandle {
 public:
  using type = typename Traits::type;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(type value) noexcept : value_(value) {}
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  type get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Traits::Invalid(); }
  type release() noexcept { return std::exchange(value_, Traits::Invalid()); }
  void reset(type value = Traits::Invalid()) noexcept {
    const type old = std::exchange(value_, value);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  type* put() noexcept {
    reset();
    return &value_;
  }

 private:
  type value_ = Traits::Invalid();
};

struct KernelHandleTraits {
  using type = HANDLE;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { CloseHandle(h); }
};
struct FileHandleTraits {
  using type = HANDLE;
  static type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(type h) noexcept { CloseHandle(h); }
};

// Mutexes, events, processes, threads: null when absent.
using unique_handle = UniqueHandle<KernelHandleTraits>;
// CreateFile results: INVALID_HANDLE_VALUE when absent.
using unique_hfile = UniqueHandle<FileHandleTraits>;
