#pragma once
// The nine switches that govern how the editing component shows and filters
// pages. One record serves every designer window for the whole run.

class CDesignerOptions {
public:
    CDesignerOptions();

    int m_bDtcUpdateOnSave;         // 1: filter flag 2
    int m_bPreserveServerScript;    // 2: filter flag 8
    int m_bPreserveFormatting;      // 3: filter flag 16
    int m_bGlyphsAllTags;           // 4: glyphs for all tags (View/Tags)
    int m_bShowZeroBorders;         // 5: outlines of elements with zero borders
    int m_nMiscReserved;            // 6: carried by the Misc page, used by nothing
    int m_bActivateDtcs;            // 7
    int m_bActivateActiveX;         // 8
    int m_bActivateApplets;         // 9

    // Inverts the glyph switch (0 becomes 1, any other value 0).
    void ToggleTags() { m_bGlyphsAllTags = m_bGlyphsAllTags == 0 ? 1 : 0; }
};

// The flags for loading a page through the source filter: 1 when none of the
// three filter switches is on, else 2, 8 and 16 for those holding exactly 1.
int GetFilterFlags(const CDesignerOptions& options);

// The application's record.
CDesignerOptions& TheDesignerOptions();
