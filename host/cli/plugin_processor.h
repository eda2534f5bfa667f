// The plug-in as a block processor: each block goes through the host's own
// buffers in the precision chosen.
#pragma once

#include "host/cli/stream_render.h"
#include "host/plugin_host.h"

class PluginProcessor : public BlockProcessor {
 public:
  // The host must be set up for blocks of up to its block size.
  PluginProcessor(PluginHost& host, bool doublePrecision)
      : host_(host), double_(doublePrecision) {}

  int inputs() const override { return host_.numInputs(); }
  int outputs() const override { return host_.numOutputs(); }
  void process(const double* const* in, double* const* out, int32_t frames) override {
    if (double_)
      run(host_.inputsDouble(), host_.outputsDouble(), &PluginHost::processDouble, in, out, frames);
    else
      run(host_.inputs(), host_.outputs(), &PluginHost::process, in, out, frames);
  }

 private:
  template <typename T>
  void run(ChannelBuffers<T>& pluginIn, ChannelBuffers<T>& pluginOut,
           bool (PluginHost::*call)(int32_t), const double* const* in, double* const* out,
           int32_t frames) {
    for (int32_t c = 0; c < pluginIn.channels(); ++c) {
      T* dest = pluginIn.channel(c);
      for (int32_t f = 0; f < frames; ++f) dest[f] = static_cast<T>(in[c][f]);
    }
    pluginOut.fill(T(0));
    (host_.*call)(frames);
    for (int32_t c = 0; c < pluginOut.channels(); ++c) {
      const T* src = pluginOut.channel(c);
      for (int32_t f = 0; f < frames; ++f) out[c][f] = static_cast<double>(src[f]);
    }
  }

  PluginHost& host_;
  bool double_;
};
