// An error that remembers where it was raised, so a failure that stops
// start-up can be reported to the maker with its call stack.
#pragma once

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace shell {

namespace trace_detail {

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};

// backtrace_symbols() gives "file(mangled+0x1f) [0x7f...]"; the mangled name
// is replaced by its readable form where it is a C++ name.
inline std::string readable_frame(const char* frame) {
  std::string line(frame);
  const auto open = line.find('(');
  const auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, FreeDeleter> plain(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
  if (status != 0 || !plain) return line;
  return line.substr(0, open + 1) + plain.get() + line.substr(plus);
}

// The calling thread's stack, innermost frame first, one frame a line,
// leaving out this function's own frame.
[[gnu::noinline]] inline std::string capture_stack() {
  constexpr int max_frames = 64;
  void* frames[max_frames];
  const int count = backtrace(frames, max_frames);
  std::unique_ptr<char*, FreeDeleter> names(backtrace_symbols(frames, count));
  if (!names) return {};
  std::string text;
  for (int i = 1; i < count; ++i) {
    text += "  ";
    text += readable_frame(names.get()[i]);
    text += '\n';
  }
  return text;
}

}  // namespace trace_detail

class TracedError : public std::runtime_error {
 public:
  explicit TracedError(const std::string& message)
      : std::runtime_error(message),
        trace_(std::make_shared<const std::string>(trace_detail::capture_stack())) {}

  // The stack at the point the error was made, innermost frame first.
  const std::string& trace() const noexcept { return *trace_; }

 private:
  // Shared so that copying the error (as throwing does) cannot fail.
  std::shared_ptr<const std::string> trace_;
};

}  // namespace shell
