#include "startup.hpp"

#include <wx/app.h>
#include <wx/init.h>

#include <stdexcept>

#include "game_context.hpp"
#include "game_module.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "media_output.hpp"
#include "settings_file.hpp"
#include "sound.hpp"
#include "sounds_archive.hpp"
#include "speech.hpp"
#include "workers.hpp"

namespace shell {

namespace {

class GameApp : public wxApp {
 public:
  // An exception that escapes an event handler ends that handler only; the
  // game goes on.
  bool OnExceptionInMainLoop() override { return true; }
};

// The GUI application, made the way a program that is itself a library
// loaded at run time has to: without wx's own main().
class GuiApplication {
 public:
  GuiApplication() {
    wxApp::SetInstance(new GameApp());  // wx owns and deletes it
    // On failure wxEntryStart has already deleted the application again.
    if (!wxEntryStart(argc_, argv_))
      throw std::runtime_error("the GUI toolkit cannot start (is there a display?)");
    if (!wxTheApp->CallOnInit()) {
      wxEntryCleanup();
      throw std::runtime_error("the GUI application cannot start");
    }
  }
  ~GuiApplication() {
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
  GuiApplication(const GuiApplication&) = delete;
  GuiApplication& operator=(const GuiApplication&) = delete;

  // Until the last top-level window has been destroyed.
  void run() { wxTheApp->OnRun(); }

 private:
  char name_[11] = "runewright";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
};

}  // namespace

void settle_player(const std::string& settings_file) {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string guest = draw_guest_name(random);
  const auto stored = read_settings(settings_file);
  auto guard = lorekeep::hold();
  auto& g = lorekeep::state();
  g.username = guest;
  if (stored) {
    g.username = stored->username;
    g.dict = stored->dict;
  }
}

void main(const StartOptions& options) {
  const std::string settings_file =
      options.settings_file.empty() ? settings_path() : options.settings_file;
  {
    auto archive = open_sounds_archive(options.sounds_archive);
    auto guard = lorekeep::hold();
    lorekeep::state().zf = std::move(archive);
  }
  settle_player(settings_file);

  // Destroyed in reverse: the workers are waited for while the toolkit is
  // still up, and the sounds stop before the audio output closes.
  AudioDevice audio;
  ScreenReaderSpeech speech;
  SoundPlayer sounds(lorekeep::state().zf);
  MediaOutput output(speech, sounds);
  GuiApplication application;
  gameplay::SleepingPauses pauses;
  gameplay::Dice dice;
  gameplay::Generation generation;
  Workers workers;
  // A top-level window belongs to wx; endit destroys it, which ends the loop.
  new Mywin(nullptr, "Runewright. By Quillfen.",
            gameplay::Table{output, pauses, dice, generation, workers}, settings_file);
  application.run();
}

}  // namespace shell

void runewright_game_load() { shell::main(); }
