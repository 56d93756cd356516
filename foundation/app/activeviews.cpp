/*
 * Forwards to the window that FrameRoles() currently holds as activeWindow, looked up anew on each
 * call, so no view is cached here.
 */
#include "foundation/app/activeviews.h"

#include "foundation/app/frameroles.h"

CView* GetActiveFrameView() { return GetActiveMdiView(); }

CView* GetActiveMdiView()
{
    IActiveWindow* active = FrameRoles().activeWindow;
    return active ? active->GetActiveView() : nullptr;
}

CDocument* GetActiveMdiDocument()
{
    IActiveWindow* active = FrameRoles().activeWindow;
    return active ? active->GetActiveDocument() : nullptr;
}
