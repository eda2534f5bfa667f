// The operations an edition with latency settings adds to those the
// controls call: the info page's latency text and the preferences page's
// latency compensation mode.  An edition without latency settings has no
// such operations at all; the plot finds them on its editor or goes without.
#pragma once

#include <cstddef>

class CLatencyListener {
 public:
  virtual ~CLatencyListener() = default;
  // The info page's latency text, NUL-terminated within size bytes.
  virtual void getLatency(char* text, size_t size) = 0;
  // The latency compensation mode 0, 1 or 2.
  virtual void getLatencySettings(long* mode) = 0;
  virtual void setLatencySettings(long mode) = 0;
};
