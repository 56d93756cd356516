#pragma once
// The active view and document of the main window; each gives nullptr when there is none.
class CView;
class CDocument;

CView* GetActiveFrameView();
CView* GetActiveMdiView();
CDocument* GetActiveMdiDocument();
