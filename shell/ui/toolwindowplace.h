#pragma once
// Where the program's floating windows (quick help, Resource Manager) may stand:
// never over the main window's menu bar or toolbars, nor over the caret.
#include <QRect>
#include <QSize>

class QMainWindow;

// True when the rectangle (screen coordinates) covers the frame's menu bar or one of its visible toolbars.
bool CoversFrameBars(const QRect& rect, QMainWindow* frame);
// The caret of the active code view in screen coordinates; empty without one.
QRect ActiveCaretRect();
// True when the rectangle (screen coordinates) covers another visible window of the
// program that stands over the frame (the Resource Browser), self and the frame aside.
class QWidget;
bool CoversOtherWindows(const QRect& rect, const QWidget* self, QMainWindow* frame);
// A rectangle of this size in a corner of the frame's editing area that covers
// neither its bars nor the caret, nor (given self) the program's other windows:
// bottom right first, then bottom left, top right, top left.
QRect PlaceInEditingAreaCorner(const QSize& size, QMainWindow* frame, const QWidget* self = nullptr);
// Beside the frame on its screen (right, else left) when there is room; else the editing area's corner.
QRect PlaceBesideFrame(const QSize& size, QMainWindow* frame);
