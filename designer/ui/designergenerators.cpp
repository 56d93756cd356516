#include "designer/ui/designergenerators.h"

#include "designer/ui/insertdlgs.h"
#include "designer/ui/insimagedlg.h"
#include "editor/editor_ids.h"

bool CDesignerGenerators::Provides(int commandId) const
{
    switch (commandId) {
    case ID_INSERT_TABLE:
    case ID_INSERT_SYMBOL:
    case ID_INSERT_LINK:
    case ID_INSERT_IMAGE:
        return true;
    default:
        return CSimpleHtmlGenerators::Provides(commandId);
    }
}

QByteArray CDesignerGenerators::RunTableDialog(const QByteArray& indent, QWidget* parent)
{
    CTableDlg dialog(indent, parent);
    return dialog.DoModal() == IDOK ? dialog.GetHTML() : QByteArray();
}

QByteArray CDesignerGenerators::RunSymbolDialog(QWidget* parent)
{
    CSymbolDlg dialog(parent);
    return dialog.DoModal() == IDOK ? dialog.GetEntity() : QByteArray();
}

QByteArray CDesignerGenerators::RunLinkDialog(QWidget* parent)
{
    CLinkDlg dialog(parent);
    return dialog.DoModal() == IDOK ? dialog.GetURL().toUtf8() : QByteArray();
}

QByteArray CDesignerGenerators::GetImageHTML(QWidget* parent, const QString& docPath)
{
    return ::GetImageHTML(parent, docPath);
}

void InstallDesignerGenerators()
{
    static CDesignerGenerators generators;
    InstallHtmlGenerators(&generators);
}
