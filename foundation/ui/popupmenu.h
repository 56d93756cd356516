#pragma once
// Context menus from the menu resources, and keeping a window on the screen.
class QWidget;

// Shows sub-menu subMenuIndex of menu resource menuId at (x, y) in screen
// coordinates (both -1: 5 pixels right of and below the cursor) and sends the chosen
// command to owner (or the nearest window above it that handles commands). Returns
// the chosen command id, 0 when none was chosen or the sub-menu does not exist.
int ShowPopupMenu(QWidget* owner, int x, int y, int menuId, int subMenuIndex);
int TrackMenuAtCursor(QWidget* owner, int menuId, int subMenuIndex);

// With one screen, moves a window that would start within 10 pixels of the screen's
// right or bottom edge (or beyond) to (10, 10), keeping its size; with several
// screens it does nothing.
void KeepWindowOnScreen(int x, int y, QWidget* window);
