/*
 * Gives each test a bare Scintilla control and a host that records what it is asked to do and
 * answers from public fields the test can set. The host keeps a plain pointer to the control, so
 * the control is created first and, being declared first, destroyed last. A test loads text,
 * selects a range, runs a command and then reads back the text, the selection or the host's
 * records. Prompts are answered by a handler that has to be installed before the command runs.
 */
#pragma once
// An editing control with the fakes the insert and text commands talk to: the
// view host, the main window's roles and the prompt service.
#include "editor/ui/codeviewhost.h"
#include "support/fakeframeroles.h"
#include "support/fakeprompt.h"

#include <QLineEdit>
#include <QStringList>
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <memory>

class CFakeCodeViewHost : public ICodeViewHost {
public:
    explicit CFakeCodeViewHost(QsciScintillaBase* ctrl) : m_ctrl(ctrl) {}
    QWidget* DialogParent() override { return m_ctrl; }
    QString GetDocPathName() override { return docPath; }
    QString GetDocFolder() override { return docFolder; }
    void GoToLine(int line) override
    {
        // The request is recorded first, then carried out on the control: a folded line is made
        // visible before the caret goes to its start.
        linesGoneTo << line;
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, line);
    }
    bool OpenQuotedItem() override { return opensItem; }
    void InsertTemplate(const QByteArray& text, long start, long end, const QByteArray& indent) override
    {
        // Both arguments are kept as they came in, before the line feeds are replaced below.
        templateText = text;
        templateIndent = indent;
        // The plain case of template insertion: line feeds take the indent.
        QByteArray t = text;
        // The indent takes the place of the line feed, so it has to bring its own line break:
        // "a\nb" with the indent "\n  " becomes "a\n  b". The closing line feed is added
        // afterwards so that it gets no indent.
        t.replace("\n", indent);
        t += "\n";
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, t.constData());
    }
    void TrackCodeMenuAtCursor(int index) override { menusShown << index; }
    QString GetResourceManagerFile() override { return resourceFile; }

    QString docPath, docFolder, resourceFile;
    bool opensItem = false;
    QList<int> linesGoneTo, menusShown;
    QByteArray templateText, templateIndent;

private:
    QsciScintillaBase* m_ctrl;
};

class CodeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctrl = std::make_unique<QsciScintillaBase>();
        // With the UTF-8 code page, positions count bytes, not characters.
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001L);
        host = std::make_unique<CFakeCodeViewHost>(ctrl.get());
    }

    void SetText(const QByteArray& text)
    {
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
        // Without this, Undo() could also take back the loading of the text and not just the
        // command under test.
        ctrl->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    // Selects from anchor to caret.
    void Select(long anchor, long caret) { ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret); }
    QByteArray Text() const
    {
        const long n = ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // Scintilla ends the text with a NUL, so "abc" needs 4 bytes; the chop below removes the
        // extra one.
        QByteArray buffer(n + 1, '\0');
        ctrl->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), buffer.data());
        buffer.chop(1);
        return buffer;
    }
    long SelStart() const { return ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART); }
    long SelEnd() const { return ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND); }
    long Caret() const { return ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    void Undo() { ctrl->SendScintilla(QsciScintillaBase::SCI_UNDO); }

    // Answers the next text prompts with these texts (an empty optional = Cancel).
    void AnswerTextPrompt(const QString& answer, bool ok = true)
    {
        // The handler stays installed for later prompts. It notes the initial text before
        // overwriting it, and the dialog must have a QLineEdit named "edit". Cancel is chosen by
        // ok being false, not by an empty answer.
        prompt.dialogHandlers["TextPrompt"] = [this, answer, ok](QDialog& d) {
            promptCaptions << d.windowTitle();
            promptInitial << d.findChild<QLineEdit*>("edit")->text();
            d.findChild<QLineEdit*>("edit")->setText(answer);
            return ok ? IDOK : IDCANCEL;
        };
    }

    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    std::unique_ptr<QsciScintillaBase> ctrl;
    std::unique_ptr<CFakeCodeViewHost> host;
    QStringList promptCaptions, promptInitial;
};
