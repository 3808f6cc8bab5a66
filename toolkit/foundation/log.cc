#include "toolkit/foundation/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace ui {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DebugPrintSink& sink() {
  static DebugPrintSink installed;
  return installed;
}

}  // namespace

void debugPrint(std::string_view line) {
  DebugPrintSink current;
  {
    std::lock_guard lock(sinkMutex());
    current = sink();
  }
  if (current) {
    current(line);
    return;
  }
  std::string out(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void logTagged(std::string_view tag, std::string_view message) {
  std::string line;
  line.reserve(tag.size() + message.size() + 3);
  line.push_back('[');
  line.append(tag);
  line.append("] ");
  line.append(message);
  debugPrint(line);
}

DebugPrintSink setDebugPrintSink(DebugPrintSink next) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(sink(), std::move(next));
}

}  // namespace ui
