/*
 * Builds the solution picker and runs its buttons against the active code view. The library folder
 * and the selected tree path give one base path, and a suffix on it names each part of a solution:
 * its description, demo page, resource folder, head code or object code. Each selection change
 * reloads the description and enables the buttons for the parts the solution has. The view is
 * looked up again at each click, so the dialog holds no pointer to a view that may have been
 * closed since.
 */
#include "editor/ui/insertsolutiondlg.h"

#include "editor/codetemplates.h"
#include "editor/editor_ids.h"
#include "editor/solutionlibrary.h"
#include "editor/ui/etreectrl.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/pathutil.h"
#include "foundation/ui/linklabel.h"
#include "foundation/ui/timedmsgdlg.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using B = QsciScintillaBase;

QPushButton* Button(QWidget* parent, const QString& text, int id)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them. The numeric id serves as the object name, as for the other controls here.
    b->setAutoDefault(false);
    return b;
}

CLinkLabel* StepLabel(QWidget* parent, const QString& text, int id, int size, bool bold)
{
    auto* l = new CLinkLabel(id, text, parent);
    l->SetFontSize(size).SetBold(bold);
    return l;
}
}

CInsertSolutionDlg::CInsertSolutionDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QString::number(IDD_INSERT_SOLUTION_DLG));
    setWindowTitle(QStringLiteral("Insert Solution"));
    auto* grid = new QGridLayout(this);
    m_tree = new CETreeCtrl(this);
    m_tree->setObjectName(QString::number(IDC_SOLUTION_TREE));
    m_tree->setMinimumSize(200, 260);
    grid->addWidget(m_tree, 0, 0, 3, 1);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QString::number(IDC_SOLUTION_DESCRIPTION));
    m_description->setReadOnly(true);
    m_description->setMinimumWidth(300);
    grid->addWidget(m_description, 0, 1, 1, 2);

    auto* toUse = StepLabel(this, QStringLiteral("To use this solution:"), IDC_SOLUTION_TO_USE, 14, false);
    toUse->SetTextColor(RGB(0, 0, 128));
    grid->addWidget(toUse, 1, 1, 1, 2);
    auto* steps = new QGridLayout;
    m_stepA = StepLabel(this, QStringLiteral("A"), IDC_SOLUTION_STEP_A, 16, true);
    m_stepB = StepLabel(this, QStringLiteral("B"), IDC_SOLUTION_STEP_B, 16, true);
    m_stepC = StepLabel(this, QStringLiteral("C"), IDC_SOLUTION_STEP_C, 16, true);
    m_demo = Button(this, QStringLiteral("See &Demo"), IDC_SOLUTION_DEMO);
    m_copy = Button(this, QStringLiteral("Copy"), IDC_SOLUTION_COPY);
    m_viewResources = Button(this, QStringLiteral("View Resources"), IDC_SOLUTION_VIEW_RESOURCES);
    m_locateHead = Button(this, QStringLiteral("Locate </head>"), IDC_SOLUTION_LOCATE_HEAD);
    m_insertHead = Button(this, QStringLiteral("Insert header code"), IDC_SOLUTION_INSERT_HEAD);
    m_insertObject = Button(this, QStringLiteral("Insert object"), IDC_SOLUTION_INSERT_OBJECT);
    steps->addWidget(m_stepA, 0, 0);
    steps->addWidget(m_copy, 0, 1);
    steps->addWidget(m_viewResources, 0, 2);
    steps->addWidget(m_stepB, 1, 0);
    steps->addWidget(m_locateHead, 1, 1);
    steps->addWidget(m_insertHead, 1, 2);
    steps->addWidget(m_stepC, 2, 0);
    steps->addWidget(m_insertObject, 2, 1);
    steps->addWidget(m_demo, 2, 2);
    grid->addLayout(steps, 2, 1, 1, 2);

    connect(m_demo, &QPushButton::clicked, this, &CInsertSolutionDlg::OnSeeDemo);
    connect(m_viewResources, &QPushButton::clicked, this, &CInsertSolutionDlg::OnViewResources);
    connect(m_copy, &QPushButton::clicked, this, &CInsertSolutionDlg::OnCopy);
    connect(m_locateHead, &QPushButton::clicked, this, &CInsertSolutionDlg::OnLocateHead);
    connect(m_insertHead, &QPushButton::clicked, this, [this] { InsertCode(true); });
    connect(m_insertObject, &QPushButton::clicked, this, [this] { InsertCode(false); });

    m_library = SolutionLibraryFolder();
    // The item enters itself into the tree, which then owns it, so the result of new can be
    // dropped. It has to exist before the expandItem call below, which takes top-level item 0.
    new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Solutions")));
    m_tree->AddPaths(SolutionRelativePaths(m_library));
    m_tree->expandItem(m_tree->topLevelItem(0));
    // Connected only after the tree is filled, so that filling it does not run the handler. If the
    // start entry cannot be selected, OnSelChanged is called by hand to bring the description and
    // buttons into step with the tree.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CInsertSolutionDlg::OnSelChanged);
    if (!m_tree->SelectChild(QStringLiteral("Animation")))
        OnSelChanged();
}

QString CInsertSolutionDlg::GetSolutionBase() const { return SolutionBase(m_library, m_tree->GetSelectedPath()); }

void CInsertSolutionDlg::SetStepColour(CLinkLabel* label, bool available)
{
    label->SetTextColor(available ? RGB(0, 128, 0) : RGB(128, 128, 128));
}

// An empty path skips both lookups, which leaves the description blank and the steps at their
// defaults. A solution with object code alone gets a green C, grey A and B, and only the buttons
// of its available parts enabled.
void CInsertSolutionDlg::OnSelChanged()
{
    const QString base = GetSolutionBase();
    QString description;
    if (!m_tree->GetSelectedPath().isEmpty() && FileExists(base + QStringLiteral(".description")))
        ReadFileToString(base + QStringLiteral(".description"), description);
    m_description->setPlainText(description);
    CSolutionSteps steps;
    if (!m_tree->GetSelectedPath().isEmpty())
        steps = SolutionStepsFor(base);
    m_demo->setEnabled(steps.demo);
    m_copy->setEnabled(steps.resources);
    m_viewResources->setEnabled(steps.resources);
    m_locateHead->setEnabled(steps.head);
    m_insertHead->setEnabled(steps.head);
    m_insertObject->setEnabled(steps.object);
    SetStepColour(m_stepA, steps.resources);
    SetStepColour(m_stepB, steps.head);
    SetStepColour(m_stepC, steps.object);
}

void CInsertSolutionDlg::OnSeeDemo() { platform::OpenInBrowser(GetSolutionBase() + QStringLiteral(".htm")); }

void CInsertSolutionDlg::OnViewResources() { platform::OpenWithDesktop(GetSolutionBase() + QStringLiteral("Res")); }

// The resources go into the document's own folder, so a document that has not been saved has no
// target and the user is asked to save first.
void CInsertSolutionDlg::OnCopy()
{
    CScintillaMDIView* view = GetActiveCodeView();
    if (!view)
        return;
    const QString folder = view->GetDocFolder();
    if (folder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Please save the document first"), 2000, this);
        return;
    }
    const QString source = GetSolutionBase() + QStringLiteral("Res");
    CFolderUtil folders;
    // Success takes both a good result from CopyTree and an empty list of failed sources. For a
    // base ending in "Menu", the source folder ends in "MenuRes".
    if (folders.CopyTree(source, folder) && folders.FailedSources().isEmpty())
        ShowTimedMessage(QStringLiteral("All resource files copied successfully"), 2000, nullptr);
    else
        platform::MessageBox(QStringLiteral("Could not copy the folder ") + source + QStringLiteral(" to ") + folder,
                             MB_OK | MB_ICONEXCLAMATION);
}

void CInsertSolutionDlg::OnLocateHead()
{
    CScintillaMDIView* view = GetActiveCodeView();
    if (!view)
        return;
    CScintillaCtrl& c = view->GetCtrl();
    // The tag is matched without regard to case.
    const int found = int(c.GetText().toLower().indexOf("</head>"));
    if (found < 0) {
        ShowTimedMessage(QStringLiteral("Could not find the </head> tag"), 2000, this);
        return;
    }
    // Two equal ends make an empty selection, which puts the caret just before the first match.
    // InsertCode then inserts there. The index found is used unchanged as a position in the
    // control, so the search text must keep the length of the original.
    c.send(B::SCI_SETSEL, uintptr_t(found), found);
    c.setFocus();
}

// Both kinds of code go in at the current selection and differ only in the file suffix. Nothing
// here looks for the head tag, so for head code the caret must already be in place, which is what
// OnLocateHead does.
void CInsertSolutionDlg::InsertCode(bool head)
{
    CScintillaMDIView* view = GetActiveCodeView();
    if (!view)
        return;
    CScintillaCtrl& c = view->GetCtrl();
    const long start = c.send(B::SCI_GETSELECTIONSTART);
    const long end = c.send(B::SCI_GETSELECTIONEND);
    // The indent is worked out from the text between the start of the line and the selection. With
    // a line starting at 200 and a selection at 208, that is the range 200 to 208 and a column of
    // 8.
    const long lineStart = c.PositionFromLine(c.LineFromPosition(start));
    view->m_nTemplateStart = start;
    view->m_nTemplateEnd = end;
    view->m_strTemplateIndent = TemplateIndent(c.GetTextRange(lineStart, start), int(start - lineStart));
    view->InsertTemplateFile(GetSolutionBase() + (head ? QStringLiteral(".head.template") : QStringLiteral(".template")),
                             start, end, view->m_strTemplateIndent);
    c.setFocus();
}
