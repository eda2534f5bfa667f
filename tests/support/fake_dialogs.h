// File dialogs that answer what the test says, and alerts kept as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/gui/desktop_dialogs.h"

struct FakeDialogs : DesktopDialogs {
  bool available = true;
  std::optional<std::string> answer;
  std::vector<FileDialogRequest> requests;
  std::vector<std::string> alerts;
  bool canRunFileDialogs() override { return available; }
  std::optional<std::string> runFileDialog(const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  void showAlert(const char* message) override { alerts.emplace_back(message); }
};
