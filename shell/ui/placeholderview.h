#pragma once
// A plain document and view for a template whose own classes are not installed:
// the document keeps the file's bytes, the view shows them read-only.
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QByteArray>

class QPlainTextEdit;

class CPlaceholderDoc : public CDocument {
    Q_OBJECT
public:
    void Serialize(CArchive& ar) override;
    void DeleteContents() override { m_bytes.clear(); }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class CPlaceholderView : public CView {
    Q_OBJECT
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);
    void OnInitialUpdate() override;

private:
    QPlainTextEdit* m_text;
};
