// The error reporter: keeps the launcher's log records in memory and, only
// when asked, sends them to the maker's error-report address.
#pragma once

#include "lorekeep.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// Where reports go; the program's only use of the network.
inline constexpr const char* report_endpoint = "https://reports.quillfen.example/logerrors.php";

class ErrorReporter : public lorekeep::Reporter {
 public:
  enum class Level { info, warning, error };

  ErrorReporter(std::string endpoint, std::string program, std::string version);

  // Adds a record to the captured log; `traceback` may be empty.
  void log(Level level, std::string_view message, std::string_view traceback = {});

  // Every record so far, oldest first, as the report's text.
  std::string captured_log() const;

  // Sends the form fields "name", "version" and "log" to the endpoint in
  // one POST. Gives up quietly when the report cannot be delivered.
  void post() override;

 private:
  std::string form_body() const;

  const std::string endpoint_;
  const std::string program_;
  const std::string version_;
  mutable std::mutex mutex_;
  std::vector<std::string> records_;
};

}  // namespace launcher
