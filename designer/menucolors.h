#pragma once
// The colour scheme of a web menu: six colours in the COLORDEF block of
// "webmenu.js", three text colours in "webmenu.css", and named presets of all
// nine in "Bin/ColorScheme/*.cdef".
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

class CMenuColorScheme {
public:
    // Preset order: text, background and highlight of levels 0, 1 and 2.
    enum Color { Text0, Text1, Text2, Back0, Back1, Back2, High0, High1, High2, Count };

    CMenuColorScheme();

    // False (after "Marker not found") when the COLORDEF block is not complete;
    // then nothing is read.
    bool LoadColors(const QString& folder);
    // Rewrites the block and the three colour lines; a file that cannot be read,
    // or a script without both markers, is left as it is.
    void SaveColors(const QString& folder) const;

    static QString PresetFolder();
    static QStringList ListPresets();
    // Colours the file does not hold keep their values.
    void LoadPreset(const QString& name);
    // The name gets ".cdef" unless it already holds it in any case; the name
    // actually used is returned.
    QString SavePreset(const QString& name) const;

    COLORREF colors[Count];
};
