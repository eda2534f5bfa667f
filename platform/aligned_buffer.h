// Heap blocks aligned to 16 bytes for the two-lane vector code.  Allocated
// once (in constructors) and freed by their owner; zeroed on allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

template <typename T>
class AlignedBuffer {
 public:
  static constexpr std::align_val_t kAlignment{16};

  AlignedBuffer() = default;
  explicit AlignedBuffer(size_t count) { allocate(count); }
  ~AlignedBuffer() { release(); }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  AlignedBuffer(AlignedBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      other.data_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }

  void allocate(size_t count) {
    release();
    data_ = static_cast<T*>(::operator new(count * sizeof(T), kAlignment));
    size_ = count;
    clear();
  }
  // Room for at least `count`: when it has less, a new zeroed block takes the
  // place of the old, allocated first, so running out of memory
  // (std::bad_alloc) leaves the buffer as it was.
  void reserve(size_t count) {
    if (size_ >= count) return;
    AlignedBuffer grown(count);
    *this = std::move(grown);
  }
  void clear() {
    if (data_) std::memset(static_cast<void*>(data_), 0, size_ * sizeof(T));
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  void release() {
    if (data_) ::operator delete(static_cast<void*>(data_), kAlignment);
    data_ = nullptr;
    size_ = 0;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
};
