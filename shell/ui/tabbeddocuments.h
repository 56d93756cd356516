#pragma once
// The document windows as tabs (one per window, titled like the window, so a
// modified document shows its " *"; closable and movable; closing a tab closes the
// window the way its close box does) or, by the user's choice, as free windows that
// cascade, tile, minimise and maximise. The choice is kept in the user's profile.
#include "platform/ui/customizepage.h"

class CMainFrame;
class QCheckBox;

class CTabbedDocuments {
public:
    // Sets the document area up as the profile says (tabs when nothing is stored).
    static void Install(CMainFrame* frame);
    static bool IsTabbed(CMainFrame* frame);
    // Switches the open windows over and stores the choice.
    static void SetTabbed(CMainFrame* frame, bool tabbed);

private:
    static void Apply(CMainFrame* frame, bool tabbed);
};

// The Customize page that turns the tabs on and off.
class CTabbedDocumentsPage : public CCustomizePage {
    Q_OBJECT
public:
    explicit CTabbedDocumentsPage(CMainFrame* frame);
    void PreparePage() override;
    bool ApplyPage() override;

private:
    CMainFrame* m_frame;
    QCheckBox* m_tabbed;
};
