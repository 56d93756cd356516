#include "editor/ui/spellcommands.h"

#include "editor/editor_ids.h"
#include "editor/scintillasettings.h"
#include "editor/spellcheck.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/spellcheckdlg.h"
#include "foundation/pathutil.h"
#include "platform/profilestore.h"
#include "platform/prompt.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {
using B = QsciScintillaBase;

const char kNoDictionary[] = "Unable to spell check, dictionary file may be missing";

class CSpellCommands : public ICodeViewExtension {
public:
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        if (id != ID_EDIT_SPELL_CHECK)
            return false;
        if (kind == CCmdTarget::Kind::Update && ui)
            ui->Enable(true);
        if (kind == CCmdTarget::Kind::Execute)
            OnEditSpellCheck(view);
        return true;
    }

    void OnNotify(CScintillaMDIView& view, SCNotification& scn) override
    {
        if (scn.nmhdr.code != sci::SCN_DOUBLECLICK)
            return;
        CScintillaCtrl& c = view.GetCtrl();
        const long start = c.send(B::SCI_GETSELECTIONSTART);
        if (c.send(B::SCI_INDICATORVALUEAT, SPELL_INDICATOR, start) == 0)
            return;
        // Not from inside the control's mouse handling: a modal dialog started
        // there, or before the button is let go, gets no mouse input while the
        // control still holds the button.
        OpenWhenMouseIsUp(&view, kMouseUpTries);
    }

private:
    static constexpr int kMouseUpTries = 250; // 20 ms each: a button held longer is not waited for
    static void OpenWhenMouseIsUp(QPointer<CScintillaMDIView> view, int triesLeft)
    {
        QTimer::singleShot(triesLeft == kMouseUpTries ? 0 : 20, view, [view, triesLeft] {
            if (!view)
                return;
            if (QGuiApplication::mouseButtons() != Qt::NoButton && triesLeft > 0)
                OpenWhenMouseIsUp(view, triesLeft - 1);
            else
                OnEditSpellCheck(*view);
        });
    }
};
}

QString ActiveDictionaryPath()
{
    QString path;
    platform::UserProfile().ReadString(SpellCheckerProfileKey(), QStringLiteral("ActiveDictionary"), path);
    if (path.isEmpty() || !FileExists(path))
        path = DefaultDictionaryPath();
    return path;
}

void OnEditSpellCheck(CScintillaMDIView& view, bool background)
{
    const QString dictionary = ActiveDictionaryPath();
    const QByteArray selected = view.GetSelectedText();
    if (selected.isEmpty()) {
        SpellCheckDocument(view, dictionary, background);
        return;
    }
    CSpellCheckDlg dialog(dictionary, selected, &view);
    if (dialog.DoModal(true) == IDOK)
        view.GetCtrl().ReplaceSel(dialog.GetText());
}

bool SpellCheckDocument(CScintillaMDIView& view, const QString& dictionaryPath, bool background)
{
    ISpellCheck* checker = SharedSpellChecker(dictionaryPath);
    // The timer reports an unusable dictionary once, not every 15 seconds; once
    // a dictionary loads again a later failure is reported anew.
    static bool reported = false;
    if (!checker) {
        if (!background || !reported)
            platform::MessageBox(QLatin1String(kNoDictionary), MB_OK | MB_ICONEXCLAMATION);
        reported = reported || background;
        return false;
    }
    reported = false;
    static CPageSpellCheck page;
    CScintillaCtrl& c = view.GetCtrl();
    const QVector<CSpellRange> ranges = page.Check(c.GetText(), *checker);
    c.send(B::SCI_INDICSETSTYLE, SPELL_INDICATOR, B::INDIC_SQUIGGLE);
    c.send(B::SCI_INDICSETFORE, SPELL_INDICATOR, 0x0000FF);
    c.send(B::SCI_SETINDICATORCURRENT, SPELL_INDICATOR);
    c.send(B::SCI_INDICATORCLEARRANGE, 0, c.GetLength());
    for (const CSpellRange& r : ranges)
        c.send(B::SCI_INDICATORFILLRANGE, uintptr_t(r.start), r.length);
    return true;
}

void BackgroundSpellCheck(CScintillaMDIView& view)
{
    if (!theEditorSettings.m_backgroundSpellChecking)
        return;
    CScintillaCtrl& c = view.GetCtrl();
    if (c.send(B::SCI_GETSELECTIONSTART) != c.send(B::SCI_GETSELECTIONEND))
        return;
    OnEditSpellCheck(view, true);
}

void InstallSpellCommands()
{
    static CSpellCommands commands;
    AddCodeViewExtension(&commands);
}
