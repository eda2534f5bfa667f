// What a plug-in tells its host through the callback: automation, edit
// gestures, display updates, I/O changes and window size requests, kept in
// order of arrival.  Any thread may add or read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

enum class HostEventKind {
  kAutomate,       // index = parameter, opt = value
  kBeginEdit,      // index = parameter
  kEndEdit,        // index = parameter
  kUpdateDisplay,
  kIOChanged,
  kSizeWindow,     // index = width, value = height
};

struct HostEvent {
  HostEventKind kind;
  int32_t index;
  intptr_t value;
  float opt;
};

struct Automation {
  int32_t index;
  float value;
  bool operator==(const Automation&) const = default;
};

class HostLog {
 public:
  void add(const HostEvent& event);
  void clear();
  std::vector<HostEvent> events() const;
  std::vector<Automation> automations() const;
  size_t count(HostEventKind kind) const;

 private:
  mutable std::mutex mutex_;
  std::vector<HostEvent> events_;
};
