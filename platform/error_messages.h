// Which unhandled errors the runtime shows in its message, shared by both hosts. A refresh
// that keeps failing is tried again every minute; its message appears once, not at every
// try, until a refresh completes. The guide tool runs when the user asks for it, so each of
// its errors is shown.
#pragma once

#include <string>

namespace platform {

class ErrorMessages {
 public:
  enum class Source { Refresh, Guide };

  // Whether the error's message is to be shown; a refresh error is then remembered.
  bool show(Source source, const std::string& text) {
    if (source == Source::Guide) return true;
    if (failing_ && text == lastRefreshError_) return false;
    failing_ = true;
    lastRefreshError_ = text;
    return true;
  }
  void refreshRecovered() {
    failing_ = false;
    lastRefreshError_.clear();
  }

 private:
  bool failing_ = false;
  std::string lastRefreshError_;
};

}  // namespace platform
