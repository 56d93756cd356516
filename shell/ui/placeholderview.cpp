/*
 * Keeps a file's bytes unchanged from load to save, and shows them as UTF-8 text once the view is
 * first filled.
 */
#include "shell/ui/placeholderview.h"

#include "platform/archive.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

void CPlaceholderDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        char buffer[65536];
        qint64 n = 0;
        // Each block is added to what m_bytes already holds, so the document must be emptied by
        // DeleteContents before a load. Zero or a negative count ends it.
        while ((n = ar.Read(buffer, sizeof(buffer))) > 0)
            m_bytes.append(buffer, int(n));
    } else {
        ar.Write(m_bytes.constData(), m_bytes.size());
    }
}

CPlaceholderView::CPlaceholderView(QWidget* parent) : CView(parent), m_text(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    m_text->setReadOnly(true);
    setFocusProxy(m_text);
}

void CPlaceholderView::OnInitialUpdate()
{
    if (auto* doc = qobject_cast<CPlaceholderDoc*>(GetDocument()))
        m_text->setPlainText(QString::fromUtf8(doc->Bytes()));
}
