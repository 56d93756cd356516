/*
 * Shows the cleaner's options as radio groups, size fields and check boxes, and moves them between
 * the controls, the program's settings and option files. CTidyOptionSet is the common form:
 * ReadFrom fills a set and hands it to SetOptions, while WriteTo takes one from Options and writes
 * it. Radio choices are stored as an index within their group and check boxes by key. Accepting
 * the dialog first corrects the sizes, then writes the settings, and ShowCleanupDialog finally
 * hands the same values to the caller.
 */
#include "langtools/ui/tidyhtmldlg.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "langtools/cleanup_ids.h"
#include "langtools/ui/optionfile.h"
#include "platform/prompt.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
struct BoxText {
    const char* key;
    const char* text;
};
// Labels are found by key, so the order here does not matter; the order on screen comes from
// BoxKeys. A doubled ampersand shows as a single one, since Qt takes a lone one as the mark of a
// shortcut letter: "&&quot;" appears as "&quot;".
const BoxText kBoxTexts[] = {
    {"BodyOnly", "Output body only (no head)"},
    {"UppercaseTags", "Uppercase tags"},
    {"UppercaseAttrs", "Uppercase attributes"},
    {"LowerLiterals", "Change known attributes to lowercase"},
    {"WrapAttVals", "Wrap attribute values"},
    {"WrapScriptlets", "Wrap JavaScript literals"},
    {"WrapSection", "Wrap section code"},
    {"WrapAsp", "Wrap ASP code"},
    {"WrapJste", "Wrap JSTE code"},
    {"WrapPhp", "Wrap PHP code"},
    {"NumEntities", "Use numerics"},
    {"QuoteMarks", "Replace \" by &&quot;"},
    {"QuoteNbsp", "Replace non-breaking spaces by &&nbsp;"},
    {"QuoteAmpersand", "Replace && by &&amp;"},
    {"JoinClasses", "Merge class attributes together"},
    {"JoinStyles", "Merge multiple styles together"},
    {"MergeDivs", "Merge multiple DIV-s together"},
    {"MakeBare", "Bare HTML"},
    {"MakeClean", "Clean up presentation code"},
    {"Word2000", "Clean up Word code"},
    {"DropPropAttrs", "Omit empty property attributes"},
    {"DropFontTags", "Omit font tags"},
    {"HideComments", "Omit comments"},
    {"OmitEndTags", "Omit optional end tags"},
    {"Emphasis", "Replace <i> by <em> and <b> by <strong>"},
    {"ReplaceColor", "Replace color values with names"},
    {"LiteralAttribs", "Allow newlines in attributes"},
    {"AsciiChars", "Convert quote/dash/hyphen to ASCII"},
    {"EscapeCdata", "Replace CDATA with escape sequences"},
    {"DropEmptyParas", "Omit empty"},
    {"EncloseBodyText", "Enclose body"},
    {"EncloseBlockText", "Enclose blocks"},
    {"IndentCdata", "Indent CDATA"},
};

QString BoxLabel(const char* key)
{
    for (const BoxText& t : kBoxTexts)
        if (qstrcmp(t.key, key) == 0)
            return QString::fromUtf8(t.text);
    // A key without a label shows itself, so an option added to the set still gets a usable box.
    return QString::fromLatin1(key);
}

// Turns the checked button's id into an index by subtracting the id of the group's first button,
// which AddRadios also stored as its object name. With 1108 checked in the output group, which
// starts at 1107, the result is 1. No checked button gives -1.
int Checked(const QButtonGroup* group)
{
    return group->checkedId() < 0 ? -1 : group->checkedId() - group->buttons().first()->objectName().toInt();
}

void Check(QButtonGroup* group, int index)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    // An exclusive group does not let its checked button be cleared, so exclusivity is off while
    // the buttons are set. An index outside the group, such as -1, therefore leaves none checked,
    // which Checked reads back as -1.
    group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
    group->setExclusive(true);
}

QString SettingsFolder()
{
    // No separator is put between the two parts, so one of them has to bring it.
    return GetAppFolder() + QLatin1String(langtools::kCleanupFolder);
}

const QString kFilter = QStringLiteral("Cleanup settings files (*.ini)");
}

CTidyHTMLDlg::CTidyHTMLDlg(bool xmlFlag, QWidget* parent) : QDialog(parent), m_xml(xmlFlag)
{
    setObjectName(QString::number(langtools::kIddCleanup));
    setWindowTitle(QStringLiteral("Clean up, fix & re-format XML / XHTML / HTML code"));
    auto* top = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    top->addLayout(radios);
    m_onError = AddRadios(radios, QStringLiteral("If there are errors / warnings"), kIdcOnError,
                          {"Report and continue", "Stop on errors", "Stop on warnings"});
    m_input = AddRadios(radios, QStringLiteral("Input"), kIdcInput, {"Auto", "XML", "XHTML / HTML"});
    m_output = AddRadios(radios, QStringLiteral("Output"), kIdcOutput, {"XML", "XHTML", "HTML"});
    m_docType = AddRadios(radios, QStringLiteral("Output document type"), kIdcDocType,
                          {"Omit", "Auto", "Strict", "Transitional"});
    // idClicked comes from the user's clicks and not from setChecked, which is why SetOptions
    // calls OnOutputChosen itself.
    connect(m_output, &QButtonGroup::idClicked, this, [this](int) { OnOutputChosen(); });

    auto* sizes = new QHBoxLayout;
    top->addLayout(sizes);
    auto addEdit = [&](const QString& label, int id) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        edit->setMaximumWidth(60);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        sizes->addWidget(caption);
        sizes->addWidget(edit);
        return edit;
    };
    m_wrapLen = addEdit(QStringLiteral("Line size"), kIdcWrapLen);
    m_tabSize = addEdit(QStringLiteral("Tab size"), kIdcTabSize);
    m_indent = addEdit(QStringLiteral("Indent size"), kIdcIndent);
    sizes->addStretch();

    auto* boxes = new QGridLayout;
    top->addLayout(boxes);
    int n = 0;
    // A box's id and place both follow from its position in BoxKeys: the fifth key has n = 4, so
    // it gets id 1204 and goes to the second row, second column. Inserting a key earlier in that
    // list shifts the ids of the boxes after it.
    for (const char* key : CTidyOptionSet::BoxKeys()) {
        auto* box = new QCheckBox(BoxLabel(key), this);
        box->setObjectName(QString::number(kIdcFirstBox + n));
        boxes->addWidget(box, n / 3, n % 3);
        m_boxes.insert(QByteArray(key), box);
        ++n;
    }

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* save = new QPushButton(QStringLiteral("Save settings..."), this);
    save->setObjectName(QString::number(langtools::kIdcCleanupSave));
    auto* load = new QPushButton(QStringLiteral("Load settings..."), this);
    load->setObjectName(QString::number(langtools::kIdcCleanupLoad));
    auto* ok = new QPushButton(QStringLiteral("Do it!"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    buttons->addWidget(save);
    buttons->addWidget(load);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &CTidyHTMLDlg::OnSaveSettings);
    connect(load, &QPushButton::clicked, this, &CTidyHTMLDlg::OnLoadSettings);
    connect(ok, &QPushButton::clicked, this, &CTidyHTMLDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTidyHTMLDlg::reject);

    // Has to come after the controls are built, because SetOptions writes to the radio groups, the
    // edits and the boxes.
    ReadFrom(theSettings);
}

// Gives each radio consecutive ids from firstId, both as object name and as group id. Checked
// depends on the two being equal and on the buttons being added in order. The group is no widget,
// so the dialog owns it, while the radios belong to the visible frame.
QButtonGroup* CTidyHTMLDlg::AddRadios(QBoxLayout* into, const QString& title, int firstId, const QStringList& texts)
{
    auto* frame = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], frame);
        radio->setObjectName(QString::number(firstId + i));
        group->addButton(radio, firstId + i);
        layout->addWidget(radio);
    }
    into->addWidget(frame);
    return group;
}

void CTidyHTMLDlg::OnOutputChosen()
{
    // The box is used without a null check, so BoxKeys must go on containing "BodyOnly".
    QCheckBox* bodyOnly = m_boxes.value("BodyOnly");
    const int output = Checked(m_output);
    // Body-only output is offered for XHTML (1) and HTML (2). For XML (0) the box is also cleared,
    // so a disabled box cannot carry a checked value into Options. With no output chosen (-1) it
    // is disabled but keeps its state.
    bodyOnly->setEnabled(output == 1 || output == 2);
    if (output == 0)
        bodyOnly->setChecked(false);
}

CTidyOptionSet CTidyHTMLDlg::Options() const
{
    CTidyOptionSet set;
    set.onError = short(Checked(m_onError));
    set.inputType = short(Checked(m_input));
    set.outputType = short(Checked(m_output));
    set.docType = short(Checked(m_docType));
    // Sizes are taken as typed text; their limits are applied in accept.
    set.wrapLen = m_wrapLen->text();
    set.tabSize = m_tabSize->text();
    set.indentSize = m_indent->text();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        set.SetBox(it.key().constData(), it.value()->isChecked() ? 1 : 0);
    return set;
}

void CTidyHTMLDlg::SetOptions(const CTidyOptionSet& set)
{
    Check(m_onError, set.onError);
    Check(m_input, set.inputType);
    Check(m_output, set.outputType);
    Check(m_docType, set.docType);
    m_wrapLen->setText(set.wrapLen);
    m_tabSize->setText(set.tabSize);
    m_indent->setText(set.indentSize);
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(set.Box(it.key().constData()) != 0);
    // Follows the loop over the boxes so that the output type has the last word: a set with XML
    // output and BodyOnly on ends with that box cleared and disabled.
    OnOutputChosen();
}

void CTidyHTMLDlg::ReadFrom(const CIniFile& store)
{
    // Reading goes into a new set, so the values now in the controls play no part in the result.
    CTidyOptionSet set;
    set.Read(store);
    SetOptions(set);
}

void CTidyHTMLDlg::WriteTo(CIniFile& store, bool save)
{
    Options().Write(store, save);
}

void CTidyHTMLDlg::OnSaveSettings()
{
    // The file gets what the controls show at that moment, and the dialog stays open. The false
    // passed on to the option set's Write differs from the true used in accept for the program's
    // own settings.
    SaveOptionFile(QStringLiteral("Save cleanup settings"), SettingsFolder(), kFilter,
                   [this](CIniFile& store) { WriteTo(store, false); });
}

void CTidyHTMLDlg::OnLoadSettings()
{
    LoadOptionFile(QStringLiteral("Load cleanup settings"), SettingsFolder(), kFilter,
                   [this](const CIniFile& store) { ReadFrom(store); });
}

void CTidyHTMLDlg::accept()
{
    bool ok = false;
    // The line size is at least 20. Text that is no number converts to 0, so "abc" and an empty
    // field become 20 just as "19" does, while "80" stays.
    if (m_wrapLen->text().trimmed().toInt(&ok) <= 19 || !ok)
        m_wrapLen->setText(QStringLiteral("20"));
    // Tab and indent sizes may be zero but not negative: "-2" becomes "0" and "4" stays.
    if (m_tabSize->text().trimmed().toInt() < 0)
        m_tabSize->setText(QStringLiteral("0"));
    if (m_indent->text().trimmed().toInt() < 0)
        m_indent->setText(QStringLiteral("0"));
    // WriteTo reads the edits again, so the corrections above must already be in them.
    WriteTo(theSettings, true);
    QDialog::accept();
}

bool ShowCleanupDialog(bool xmlFlag, CTidyOptionSet& options)
{
    CTidyHTMLDlg dlg(xmlFlag);
    // The caller's options are replaced only after the dialog was accepted; on cancel they stay as
    // they were.
    if (platform::Prompt().ExecDialog(dlg) != IDOK)
        return false;
    options = dlg.Options();
    return true;
}
