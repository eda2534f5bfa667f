// Reference counting and the type test every kit object shares.
#pragma once

#include <atomic>
#include <cstring>

// An object starts with one reference, held by whoever made it; forget()
// on the last reference deletes it.  A copy starts afresh with one.
class CBaseObject {
 public:
  CBaseObject() = default;
  CBaseObject(const CBaseObject& /*other*/) {}
  CBaseObject& operator=(const CBaseObject& /*other*/) { return *this; }
  virtual ~CBaseObject() = default;

  void remember() { refCount.fetch_add(1, std::memory_order_relaxed); }
  void forget() {
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int getNbReference() const { return refCount.load(std::memory_order_relaxed); }

  // True for the class's own name and for every base class's name.
  virtual bool isTypeOf(const char* name) const {
    return name && std::strcmp(name, "CBaseObject") == 0;
  }

 private:
  std::atomic<int> refCount{1};
};

// remember()/forget() as a scope: holds one extra reference while it lives.
template <class T>
class CRememberGuard {
 public:
  explicit CRememberGuard(T* object) : object(object) {
    if (object) object->remember();
  }
  ~CRememberGuard() {
    if (object) object->forget();
  }
  CRememberGuard(const CRememberGuard&) = delete;
  CRememberGuard& operator=(const CRememberGuard&) = delete;

 private:
  T* object;
};
