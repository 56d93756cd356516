#pragma once
// The script host's view of an editing control: text, selection and call tips
// through the editing component's messages.
#include "langtools/scriptsite.h"

#include <QPointer>
#include <functional>

class QsciScintillaBase;

class CScintillaScriptEditor : public IScriptEditor {
public:
    // docPath gives the document's path (empty for an unsaved document).
    CScintillaScriptEditor(QsciScintillaBase* control, std::function<QString()> docPath = {});

    QByteArray GetText() override;
    void SetText(const QByteArray& text) override;
    QByteArray GetSelectedText() override;
    void ReplaceSelection(const QByteArray& text) override;
    void GetSelection(int& anchor, int& caret) override;
    int LineFromPosition(int pos) override;
    int PositionFromLine(int line) override;
    int LineEndPosition(int line) override;
    void SetSelection(int anchor, int caret) override;
    void ShowCallTip(int pos, const QString& text) override;
    int TabWidth() override;
    QString DocPathName() override;

private:
    QPointer<QsciScintillaBase> m_control;
    std::function<QString()> m_docPath;
};
