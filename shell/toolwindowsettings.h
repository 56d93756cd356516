#pragma once
// The settings of the two floating tool windows, each a value with an owner in the
// window (see foundation/settings/settingsowner.h). Their keys are written into the
// store when the workspace is saved, and the workspace writes the file.
#include "foundation/settings/settingsowner.h"

#include <QPoint>
#include <QRect>
#include <QString>

// Quick Help, section "QuickHelp": its rectangle as "x", "y", "Width", "Height";
// a missing key keeps its default.
class CQuickHelpSettings {
public:
    void Load(const CIniFile& store);
    void Save(CIniFile& store) const;
    bool operator==(const CQuickHelpSettings& other) const
    {
        return m_rect == other.m_rect && m_placeStored == other.m_placeStored;
    }

    QRect m_rect{570, 24, 216, 348};
    // Whether "x" and "y" were both stored (else the window is at its built-in first place).
    bool m_placeStored = false;
};

// The Resource Manager, section "ResBws": "x" and "y" (where the window is made;
// read, never written), the small and the big rectangle "s" and "b"
// ("left,top,width,height"), "Small", "Visible" (missing means 1) and the clip art
// folder "Clip".
class CResourceBrowserSettings {
public:
    void Load(const CIniFile& store);
    // Writes the rectangle of the current size, "Visible", "Small" and "Clip" (the
    // other size's rectangle was written when the size was switched).
    void Save(CIniFile& store) const;
    // Writes the rectangle of the current size alone (switching the size).
    void SaveRect(CIniFile& store) const;
    bool operator==(const CResourceBrowserSettings& other) const;

    QPoint m_origin;
    // The small size shows little more than the title strip.
    QRect m_smallRect{700, 128, 121, 21};
    QRect m_bigRect{700, 128, 221, 396};
    // Whether "s" and "b" are stored (a damaged text counts: the user placed the
    // window once).
    bool m_hasSmallRect = false;
    bool m_hasBigRect = false;
    bool m_small = false;
    bool m_visible = true;
    // Empty when none is stored (then the clip art that comes with the program).
    QString m_clip;
};

using CQuickHelpSettingsOwner = TSettingsOwner<CQuickHelpSettings>;
using CResourceBrowserSettingsOwner = TSettingsOwner<CResourceBrowserSettings>;
