#include "main_window.hpp"

#include <wx/sizer.h>

#include <utility>

#include "accessibility.hpp"
#include "lorekeep.hpp"

namespace shell {

Mywin::Mywin(wxWindow* parent, const wxString& title, gameplay::Table table,
             std::string settings_file)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(850, 850), wxDEFAULT_FRAME_STYLE),
      output_(table.out),
      settings_file_(std::move(settings_file)),
      workers_(table.workers),
      table_(table),
      good_dict_(lorekeep::State{}.dict) {
  set_accessible_name(this, "Runewright.");
  reload_dictionary();
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endit(); });
}

void Mywin::showpanel(wxPanel* screen) {
  screen->Show();
  screen->Fit();
  screen->Layout();
  screen->Update();
  Show();
  Fit();
  Update();
  Refresh();
  Center();
  Maximize(true);
}

wxPanel* Mywin::make_screen_panel() {
  accel_tbl = wxAcceleratorTable();
  SetAcceleratorTable(accel_tbl);
  return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
}

void Mywin::arrange_in_row(wxPanel* screen, std::initializer_list<wxWindow*> controls) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (wxWindow* control : controls) row->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  column->Add(row, 0, 0, 0);
  screen->SetSizer(column);
}

void Mywin::reload_dictionary() {
  splash([this] { dictionary_loaded(); }, [this] { dictionary_failed(); }, &Mywin::load_dict,
         loading_message);
}

void Mywin::dictionary_loaded() {
  {
    auto guard = lorekeep::hold();
    good_dict_ = lorekeep::state().dict;
  }
  mainmenu();
}

void Mywin::dictionary_failed() {
  {
    auto guard = lorekeep::hold();
    lorekeep::state().dict = good_dict_;
  }
  endit();
}

}  // namespace shell
