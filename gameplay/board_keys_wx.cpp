// The board screen's keys.
#include "main_window.hpp"

namespace shell {

// Every key goes on to the grid, whose arrow keys move its cursor.
void Mywin::keypress(wxKeyEvent& event) { event.Skip(); }

}  // namespace shell
