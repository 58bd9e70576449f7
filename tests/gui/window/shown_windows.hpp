// The toolkit's own windows that a window test answers as a player does.
#pragma once

#include <gtk/gtk.h>

namespace window_test {

// Calls `visit` with every shown toplevel window of GTK type `type`.
template <typename Visit>
void for_each_shown_window(GType type, Visit visit) {
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    auto* widget = GTK_WIDGET(item->data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_visible(widget)) visit(widget);
  }
  g_list_free(windows);
}

}  // namespace window_test
