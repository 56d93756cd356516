#pragma once
// The page viewer in the main frame: made once, hidden, while the frame is made;
// View/Internal Page Viewer shows the active page in it and the Functions list's
// Call runs the selected function there.
void InstallPageViewer();
