#pragma once
// Readies the web module in the event loop's spare time while a page the designer
// opens is in the active window, so that the first designer window of a session
// does not wait for the engine to start. A session that only edits scripts never
// loads it.
class CMDIFrameWnd;
class QString;

// Watches the frame's windows; called once the frame exists.
void InstallWebWarmUp(CMDIFrameWnd* frame);
// How long the user leaves keys and mouse alone before the warm-up begins.
void SetWebWarmUpIdle(int ms);
// A file that F7 would hand to the page designer as a page.
bool IsDesignerPageFile(const QString& path);
