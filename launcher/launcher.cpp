// The program the player starts: it loads the shared state and the game
// library from its own folder and runs the game. When start-up fails it says
// so and offers to send the maker an error report.
#include "error_reporter.hpp"
#include "game_module.hpp"
#include "lorekeep.hpp"
#include "message_box.hpp"
#include "traced_error.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <glib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cxxabi.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

namespace {

constexpr const char* box_text =
    "I've managed to catch an error during program execution. I can email this to the developer for you "
    "if you'd like, but please be aware, for data protection reasons, we may see the path on which you "
    "ran the program. Are you sure you want to email the error to the developer?";
constexpr const char* box_caption = "Oops.";

class LaunchError : public shell::TracedError {
 public:
  using shell::TracedError::TracedError;
};

// libcurl's process-wide set-up, made before anything else.
class HttpClient {
 public:
  HttpClient() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl cannot start");
  }
  ~HttpClient() { curl_global_cleanup(); }
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
};

// The libraries sit beside the program, wherever it was started from.
std::filesystem::path program_folder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw LaunchError("cannot find the program's own folder: " + error.message());
  return program.parent_path();
}

// Never closed: the state and the game stay loaded until the process ends.
void* load_library(const std::filesystem::path& file, int flags) {
  void* library = dlopen(file.c_str(), flags);
  if (!library) throw LaunchError(std::string("cannot load ") + file.string() + ": " + dlerror());
  return library;
}

template <typename Function>
Function* find_function(void* library, const char* name) {
  dlerror();
  void* found = dlsym(library, name);
  if (const char* error = dlerror()) throw LaunchError(std::string("cannot find ") + name + ": " + error);
  if (!found) throw LaunchError(std::string("cannot find ") + name);
  return reinterpret_cast<Function*>(found);
}

// The guarded part of start-up: everything from loading the state to the
// end of the game's event loop. `reporter` is set as soon as it exists.
void run_game(std::shared_ptr<launcher::ErrorReporter>& reporter) {
  const auto folder = program_folder();
  // Global, so the game library binds to this very instance of the state.
  void* state_library = load_library(folder / "liblorekeep.so", RTLD_NOW | RTLD_GLOBAL);
  lorekeep::State* state = find_function<lorekeep::State*()>(state_library, "lorekeep_state")();
  if (!state) throw LaunchError("the shared state is missing");
  reporter = std::make_shared<launcher::ErrorReporter>(launcher::report_endpoint, "Runewright", "1.0");
  state->log = reporter;
  void* game_library = load_library(folder / "libgame.so", RTLD_NOW);
  find_function<void()>(game_library, game_entry_point)();
}

std::string readable_type(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// The stack where the error was made when it recorded one, and always what
// the error was.
std::string traceback_of(const std::exception& error) {
  std::string text;
  if (const auto* traced = dynamic_cast<const shell::TracedError*>(&error))
    text = "Traceback (innermost frame first):\n" + traced->trace();
  else
    text = "No traceback was recorded.\n";
  return text + readable_type(typeid(error)) + ": " + error.what();
}

// wx's application object, for the box; the game's own may already be gone.
class BoxApplication {
 public:
  BoxApplication() {
    if (wxTheApp) return;
    wxApp::SetInstance(new wxApp());  // wx owns and deletes it
    started_ = wxEntryStart(argc_, argv_);
    if (started_) let_screen_reader_find_program();
  }
  ~BoxApplication() {
    if (started_) wxEntryCleanup();
  }
  BoxApplication(const BoxApplication&) = delete;
  BoxApplication& operator=(const BoxApplication&) = delete;

  bool ready() const { return wxTheApp != nullptr; }

 private:
  // The toolkit's accessibility bridge learns only from replies that come
  // through the event loop which events a screen reader listens for, and
  // drops every event until then: a box shown at once would take the focus
  // unheard. So the loop runs briefly before the box is shown.
  static void let_screen_reader_find_program() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  char name_[11] = "runewright";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
  bool started_ = false;
};

void report_failure(const std::string& message, const std::string& traceback,
                    launcher::ErrorReporter* reporter) {
  std::cout << message << '\n' << std::flush;
  BoxApplication application;
  if (reporter) reporter->log(launcher::ErrorReporter::Level::error, "Error", traceback);
  if (!application.ready()) return;  // no display: the message above is all there can be
  // No is the default: a key pressed before the question was heard sends
  // nothing.
  const int answer = shell::message_box(box_text, box_caption, wxYES_NO | wxNO_DEFAULT | wxICON_NONE);
  // Before the reporter existed there is nothing to send the report with.
  if (answer == wxYES && reporter) reporter->post();
}

}  // namespace

int main() {
  const HttpClient http;
  std::shared_ptr<launcher::ErrorReporter> reporter;
  try {
    run_game(reporter);
    return 0;
  } catch (const std::exception& error) {
    report_failure(error.what(), traceback_of(error), reporter.get());
  } catch (...) {
    report_failure("an unknown error stopped the game", "No traceback was recorded.", reporter.get());
  }
  return 1;
}
