/*
 * Collects log records in memory from the callers' threads and, on post(), sends them as one
 * URL-encoded form. log() and captured_log() share records_ under mutex_; form_body() goes through
 * captured_log() and post() through form_body(), so the text sent is what had been logged by that
 * moment. The libcurl handles, lists and strings sit in unique_ptrs, so they are released when a
 * step throws as well.
 */
#include "error_reporter.hpp"

#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <utility>

namespace launcher {

namespace {

// A report is small; anything slower than this is a network that is not
// there, and the player is waiting for the program to end.
constexpr long connect_seconds = 5;
// Covers the whole transfer, the connecting included, so post() blocks its caller for about this
// long at worst.
constexpr long total_seconds = 15;

struct EasyCleanup {
  void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
struct CurlFree {
  void operator()(char* text) const noexcept { curl_free(text); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

const char* level_name(ErrorReporter::Level level) {
  switch (level) {
    case ErrorReporter::Level::info: return "INFO";
    case ErrorReporter::Level::warning: return "WARNING";
    case ErrorReporter::Level::error: return "ERROR";
  }
  // Reached only by a value outside the enumeration, which is logged as an error.
  return "ERROR";
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Percent-encodes the value so that an "&" or "=" inside the log cannot split the form: "a&b"
// under "log" gives "log=a%26b". `name` goes in as it is and must need no encoding.
std::string form_field(CURL* curl, const char* name, const std::string& value) {
  std::unique_ptr<char, CurlFree> escaped(curl_easy_escape(curl, value.data(), static_cast<int>(value.size())));
  if (!escaped) throw std::runtime_error("cannot encode the report");
  return std::string(name) + "=" + escaped.get();
}

// Claiming every byte as handled lets the transfer finish; a smaller number would make libcurl
// abort it. Without this callback the answer would be written to standard output.
size_t ignore_answer(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

ErrorReporter::ErrorReporter(std::string endpoint, std::string program, std::string version)
    : endpoint_(std::move(endpoint)), program_(std::move(program)), version_(std::move(version)) {}

void ErrorReporter::log(Level level, std::string_view message, std::string_view traceback) {
  std::string record = timestamp() + " " + level_name(level) + " " + std::string(message) + "\n";
  if (!traceback.empty()) {
    record += traceback;
    if (record.back() != '\n') record += '\n';
  }
  // The record is complete by now, so the lock covers only the append and records from several
  // threads never mix.
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::string ErrorReporter::captured_log() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& record : records_) text += record;
  return text;
}

// Must not be called with mutex_ held: captured_log() locks it, and it is not recursive.
std::string ErrorReporter::form_body() const {
  Easy curl(curl_easy_init());
  if (!curl) throw std::runtime_error("no HTTP client");
  return form_field(curl.get(), "name", program_) + "&" + form_field(curl.get(), "version", version_) + "&" +
         form_field(curl.get(), "log", captured_log());
}

void ErrorReporter::post() {
  try {
    const std::string body = form_body();
    Easy curl(curl_easy_init());
    if (!curl) return;
    // Large bodies would otherwise wait for a "100 Continue" first.
    std::unique_ptr<curl_slist, ListCleanup> headers(curl_slist_append(nullptr, "Expect:"));
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, endpoint_.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect is not followed, so the report goes to the configured endpoint and nowhere else.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which do not go well with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connect_seconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, total_seconds);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps the pointer and makes no copy, so `body` must stay alive and unchanged until
    // the transfer returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ignore_answer);
    curl_easy_perform(c);  // the outcome changes nothing: the program ends either way
  } catch (...) {
    // Sending a report must never become a second failure.
  }
}

}  // namespace launcher
