/*
 * Draws the progress line. Construction records the start time and draws once, add advances the
 * frame count and redraws, and finish blanks the line and drops the stream so nothing is drawn
 * after it. Each redraw builds the text, writes it only when it differs from what is shown, pads
 * it with spaces over any longer earlier text, and registers its width for clearing on interrupt.
 */
#include "host/cli/progress_line.h"

#include <unistd.h>

#include <algorithm>

#include "host/cli/interrupt_cleanup.h"

ProgressLine::ProgressLine(std::FILE* out, uint64_t total)
    : out_(out && isatty(fileno(out)) ? out : nullptr),
      total_(total),
      start_(std::chrono::steady_clock::now()) {
  show();
}

void ProgressLine::add(const double*, size_t count) {
  done_ += count;
  show();
}

void ProgressLine::show() {
  if (!out_) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count();
  std::string text = "processing ";
  if (total_ > 0) {
    // Done is clamped to the total, so 150 frames of 100 still show 100%.
    const uint64_t percent = std::min<uint64_t>(done_, total_) * 100 / total_;
    const std::string number = std::to_string(percent);
    // Right-aligns the number in three columns: 7 becomes "  7%".
    text += std::string(3 - std::min<size_t>(number.size(), 3), ' ') + number + "%  ";
  }
  text += elapsedText(seconds) + " elapsed";
  // Written only when it changes: a few times a second at most.
  if (text == shown_) return;
  const size_t wider = shown_.size() > text.size() ? shown_.size() - text.size() : 0;
  // Whole on the terminal before an interrupt clears it.
  InterruptHold hold;
  std::fprintf(out_, "\r%s%s", text.c_str(), std::string(wider, ' ').c_str());
  std::fflush(out_);
  clearOnInterrupt(fileno(out_), std::max(text.size(), shown_.size()));
  shown_ = std::move(text);
}

void ProgressLine::finish() {
  if (!out_ || shown_.empty()) return;
  InterruptHold hold;
  clearOnInterrupt(-1, 0);
  std::fprintf(out_, "\r%s\r", std::string(shown_.size(), ' ').c_str());
  std::fflush(out_);
  shown_.clear();
  // With no stream, later add calls and the destructor's finish do nothing.
  out_ = nullptr;
}

std::string elapsedText(int64_t seconds) {
  const auto twoDigits = [](int64_t value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  };
  const int64_t hours = seconds / 3600;
  // Worked example: 3723 seconds gives 1 hour, 2 minutes and tail "03", so "1:02:03".
  const int64_t minutes = seconds / 60 % 60;
  const std::string tail = twoDigits(seconds % 60);
  if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + tail;
  return std::to_string(minutes) + ":" + tail;
}
