/*
 * Lets the user choose code formatting options and shows a small sample formatted with the option
 * under the mouse. A table of keys, ids and texts drives the check boxes; their object names hold
 * the ids as decimal text, from which the event filter finds the example to show. Options travel
 * as one CReformatOptions value between the controls, the program's settings and option files. The
 * settings are read when the dialog is built and written only when it is accepted.
 */
#include "langtools/ui/reformatcodedlg.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "langtools/cleanup_ids.h"
#include "langtools/ui/optionfile.h"
#include "platform/prompt.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The key names the option in CReformatOptions and in m_boxes, the id becomes the control's object
// name, and the text is its label.
struct BoxInfo {
    const char* key;
    int id;
    const char* text;
};
// The boxes appear in this order. The ids have gaps, so an id is looked up here and never computed
// from a position.
const BoxInfo kBoxes[] = {
    {"AddLineToBlock", 1151, "Start code block with an empty line"},
    {"StartBlockForConditionals", 1152, "Start new code block for every conditional"},
    {"AlignConditionals", 1153, "Align conditional statements"},
    {"SplitElseIf", 1154, "Split 'else-if' statements to 'else' and 'if' lines"},
    {"SpaceParens", 1155, "Add space before and after parenthesis"},
    {"SpaceOpers", 1157, "Add space before and after operators"},
    {"SingleLineBlocks", 1158, "Keep multiple blocks in a single line"},
    {"KeepSingleLineStatements", 1159, "Keep multiple statements in a single line"},
    {"ConvertTabsToSpaces", 1163, "Convert tabs to spaces"},
    {"IndentCases", 1164, "Indent case statements"},
    {"IndentBrackets", 1165, "Indent brackets"},
    {"IndentBody", 1166, "Indent body"},
    {"IndentNamespace", 1167, "Indent namespace"},
    {"IndentClass", 1169, "Indent class access statements"},
};

const char kHint[] = "For an example, move the mouse over the option";

// Small enough to read at a glance, with something for every option to change.
const QByteArray kSample = "function show(list, n) {\n"
                           "if (n > 0) { total = n * 2; count++; }\n"
                           "else if (list) { switch (n) { case 1: go(); break; } }\n"
                           "while (n--) { step(n); }\n"
                           "}\n";

QString SettingsFolder()
{
    return GetAppFolder() + QLatin1String(langtools::kReformatFolder);
}

const QString kFilter = QStringLiteral("Code reformat settings (*.ini)");
}

// Gives 0 for a key that is not in the table.
int CReformatCodeDlg::BoxId(const char* key)
{
    for (const BoxInfo& b : kBoxes)
        if (qstrcmp(b.key, key) == 0)
            return b.id;
    return 0;
}

CReformatCodeDlg::CReformatCodeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(langtools::kIddReformat));
    setWindowTitle(QStringLiteral("Code reformatting"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    auto* styleBox = new QGroupBox(QStringLiteral("Brackets style"), this);
    auto* styleLayout = new QHBoxLayout(styleBox);
    m_style = new QButtonGroup(this);
    const char* styles[] = {"ANSI", "Java", "Unix"};
    // The group ids 0, 1 and 2 are also the values of bracketsStyle, so the order of the names
    // must not change. Options and SetOptions use the ids directly.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(styles[i]), styleBox);
        // ExampleFor subtracts kIdcAnsi again to get the style, so the three control ids must
        // follow one another.
        radio->setObjectName(QString::number(kIdcAnsi + i));
        radio->installEventFilter(this);
        m_style->addButton(radio, i);
        styleLayout->addWidget(radio);
    }
    left->addWidget(styleBox);

    auto* widthRow = new QHBoxLayout;
    m_width = new QLineEdit(this);
    m_width->setObjectName(QString::number(kIdcSpacesPerTab));
    m_width->setMaximumWidth(60);
    m_width->installEventFilter(this);
    auto* widthLabel = new QLabel(QStringLiteral("Spaces per tab"), this);
    widthLabel->setBuddy(m_width);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_width);
    widthRow->addStretch();
    left->addLayout(widthRow);

    for (const BoxInfo& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), this);
        box->setObjectName(QString::number(b.id));
        box->installEventFilter(this);
        // Options the formatter in use no longer has are shown off and cannot be chosen.
        if (!IsReformatBoxAvailable(b.key)) {
            // The tool tip does double duty: ExampleFor returns it in place of a sample for such
            // an option.
            box->setEnabled(false);
            box->setToolTip(QStringLiteral("Not available: the code formatter in use has no such option "
                                           "(the brackets style decides where brackets and bodies go)"));
        }
        left->addWidget(box);
        // Keyed by the option's name, so reading and setting the boxes needs neither ids nor the
        // table.
        m_boxes.insert(QByteArray(b.key), box);
    }

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save settings..."), this);
    save->setObjectName(QString::number(langtools::kIdcReformatSave));
    auto* load = new QPushButton(QStringLiteral("Load settings..."), this);
    load->setObjectName(QString::number(langtools::kIdcReformatLoad));
    auto* ok = new QPushButton(QStringLiteral("Do it!"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    for (QPushButton* b : {save, load, ok, cancel})
        buttons->addWidget(b);
    left->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &CReformatCodeDlg::OnSaveSettings);
    connect(load, &QPushButton::clicked, this, &CReformatCodeDlg::OnLoadSettings);
    connect(ok, &QPushButton::clicked, this, &CReformatCodeDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CReformatCodeDlg::reject);

    m_example = new QLabel(QString::fromLatin1(kHint), this);
    m_example->setObjectName(QString::number(langtools::kIdcReformatExample));
    m_example->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_example->setMinimumWidth(320);
    m_example->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Code contains characters such as < and &, which automatic detection could take for markup.
    m_example->setTextFormat(Qt::PlainText);
    top->addWidget(m_example);

    // Comes last because SetOptions reaches for the style buttons, the width field and the boxes,
    // which must exist by then.
    ReadFrom(theSettings);
}

// Formats the sample anew on each call, with fixed options rather than those now chosen in the
// dialog, so the example shows the effect of one control alone.
QString CReformatCodeDlg::ExampleFor(int controlId) const
{
    QStringList args;
    if (controlId >= kIdcAnsi && controlId <= kIdcUnix) {
        CReformatOptions style;
        // For the second button, kIdcAnsi + 1, this gives style 1, Java.
        style.bracketsStyle = short(controlId - kIdcAnsi);
        style.spacesPerTab = QStringLiteral("4");
        style.SetBox("ConvertTabsToSpaces", 1);
        args = style.BuildArguments();
    } else {
        const char* key = nullptr;
        // Ids without an example of their own, such as the width field's or 1169, find no key and
        // get the hint.
        for (const BoxInfo& b : kBoxes)
            if (b.id == controlId && b.id != 1169)
                key = b.key;
        if (!key)
            return QString::fromLatin1(kHint);
        if (!IsReformatBoxAvailable(key))
            return m_boxes.value(QByteArray(key))->toolTip();
        // The common base is Java style, four spaces per tab and tabs turned into spaces; the
        // option in question is switched on over it.
        CReformatOptions one;
        one.bracketsStyle = 1;
        one.spacesPerTab = QStringLiteral("4");
        one.SetBox("ConvertTabsToSpaces", 1);
        one.SetBox(key, 1);
        args = one.BuildArguments();
    }
    QStringList problems;
    const QByteArray formatted = FormatCode(kSample, args, &problems);
    // When the formatter reports problems, they are shown one per line instead of its result.
    return problems.isEmpty() ? QString::fromUtf8(formatted) : problems.join(QLatin1Char('\n'));
}

QString CReformatCodeDlg::ShownExample() const
{
    return m_example->text();
}

bool CReformatCodeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The object name turns back into the id here; a name that is no number gives 0 and so the
    // hint. The event is only watched: it still goes to the base class and on to the control.
    if (event->type() == QEvent::Enter)
        m_example->setText(ExampleFor(watched->objectName().toInt()));
    else if (event->type() == QEvent::Leave)
        m_example->setText(QString::fromLatin1(kHint));
    return QDialog::eventFilter(watched, event);
}

CReformatOptions CReformatCodeDlg::Options() const
{
    CReformatOptions options;
    // checkedId is -1 when no style is chosen, which can happen after SetOptions with an unknown
    // style.
    options.bracketsStyle = short(m_style->checkedId());
    options.spacesPerTab = m_width->text();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        options.SetBox(it.key().constData(), it.value()->isChecked() ? 1 : 0);
    return options;
}

void CReformatCodeDlg::SetOptions(const CReformatOptions& options)
{
    // An exclusive group does not let its checked button be unchecked. Lifting that for the loop
    // lets the buttons follow the options exactly, so a style outside 0 to 2 leaves none checked.
    m_style->setExclusive(false);
    for (QAbstractButton* b : m_style->buttons())
        b->setChecked(m_style->id(b) == options.bracketsStyle);
    m_style->setExclusive(true);
    m_width->setText(options.spacesPerTab);
    // An unavailable option stays unchecked even if the options have it on, so Options later
    // reports it as 0.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(it.value()->isEnabled() && options.Box(it.key().constData()) != 0);
}

// Serves the program's settings and a loaded file alike; the controls are overwritten, the store
// is only read.
void CReformatCodeDlg::ReadFrom(const CIniFile& store)
{
    CReformatOptions options;
    options.Read(store);
    SetOptions(options);
}

// The save flag goes on to Write: false for an option file, which SaveOptionFile writes itself,
// true for the program's settings.
void CReformatCodeDlg::WriteTo(CIniFile& store, bool save)
{
    Options().Write(store, save);
}

void CReformatCodeDlg::OnSaveSettings()
{
    // The options are taken from the controls only once a file has been chosen, and the program's
    // settings are not touched.
    SaveOptionFile(QStringLiteral("Save code reformat settings"), SettingsFolder(), kFilter,
                   [this](CIniFile& store) { WriteTo(store, false); });
}

void CReformatCodeDlg::OnLoadSettings()
{
    // Loaded values go into the controls only; cancelling the dialog afterwards still leaves the
    // program's settings as they were.
    LoadOptionFile(QStringLiteral("Load code reformat settings"), SettingsFolder(), kFilter,
                   [this](const CIniFile& store) { ReadFrom(store); });
}

// Overrides the base so that the settings are stored before the dialog closes with OK; reject has
// no such step.
void CReformatCodeDlg::accept()
{
    WriteTo(theSettings, true);
    QDialog::accept();
}

// The caller's options are replaced only after OK; otherwise they keep their values.
bool ShowReformatDialog(CReformatOptions& options)
{
    CReformatCodeDlg dlg;
    if (platform::Prompt().ExecDialog(dlg) != IDOK)
        return false;
    options = dlg.Options();
    return true;
}
