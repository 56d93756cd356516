#pragma once
// The main frame's options with their built-in defaults, read at start; a missing
// key keeps the default. The code editor's switches are the editor's own
// (editor/editorconfig.h).
#include <QByteArray>
#include <QString>

class CIniFile;

struct CFrameOptions {
    bool autoReload = true;          // reload files changed on disk
    bool loadWorkspace = true;       // reopen the last workspace at start
    bool noQuickHelp = false;
    short fennic = 0;                // hand pages to the sibling program instead of the designer
    bool cleanupAfterVisual = false;  // clean a page up when switching back from the designer (it rewrites the page)
    bool xmlAutoformat = true;
    bool xmlListFatal = false;
    short openExported = 1;          // open a file after exporting it
    bool closing = false;            // set by the close handler; watching is paused

    // Reads the keys in the order the frame's creation reads them (all but OpenExported).
    void Read(const CIniFile& settings);
    void ReadOpenExported(const CIniFile& settings);
};

