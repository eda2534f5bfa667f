/*
 * Every member holds the mutex for its whole body, so events added from the plug-in's threads and
 * reads from others each see whole events; readers get copies, never references into the log.
 */
#include "host/host_log.h"

#include <algorithm>

void HostLog::add(const HostEvent& event) {
  std::lock_guard<std::mutex> guard(mutex_);
  events_.push_back(event);
}

void HostLog::clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  events_.clear();
}

std::vector<HostEvent> HostLog::events() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return events_;
}

std::vector<Automation> HostLog::automations() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<Automation> result;
  // Arrival order is kept; the value comes from opt, where the automate callback carries it.
  for (const HostEvent& e : events_)
    if (e.kind == HostEventKind::kAutomate) result.push_back({e.index, e.opt});
  return result;
}

size_t HostLog::count(HostEventKind kind) const {
  std::lock_guard<std::mutex> guard(mutex_);
  return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                           [kind](const HostEvent& e) { return e.kind == kind; }));
}
