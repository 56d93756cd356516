/*
 * Fills the options record with its starting values, hands out the one shared instance and packs
 * the three filter switches into a number.
 */
#include "designer/designeroptions.h"

CDesignerOptions::CDesignerOptions()
    : m_bDtcUpdateOnSave(1), m_bPreserveServerScript(1), m_bPreserveFormatting(1), m_bGlyphsAllTags(0),
      m_bShowZeroBorders(1), m_nMiscReserved(0), m_bActivateDtcs(0), m_bActivateActiveX(0), m_bActivateApplets(0)
{
}

int GetFilterFlags(const CDesignerOptions& options)
{
    // All three off gives 1 and never 0; the starting values give 2 + 8 + 16 = 26.
    if (!options.m_bDtcUpdateOnSave && !options.m_bPreserveServerScript && !options.m_bPreserveFormatting)
        return 1;
    int flags = 0;
    if (options.m_bDtcUpdateOnSave == 1)
        flags += 2;
    if (options.m_bPreserveServerScript == 1)
        flags += 8;
    if (options.m_bPreserveFormatting == 1)
        flags += 16;
    return flags;
}

CDesignerOptions& TheDesignerOptions()
{
    // Built on the first call; callers change this very object through the reference.
    static CDesignerOptions options;
    return options;
}
