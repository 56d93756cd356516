/*
 * Steps through the misspelt words of a UTF-8 text and replaces them in the dialog's own copy,
 * m_text. The byte range m_start to m_end marks the word on show, and an empty range means there
 * is none. ShowNextMisspelt searches and hands the result to ShowWord or ClearWord, which keep
 * range, highlight, suggestions and the Replace button in step. Every change of dictionary goes
 * through SetDictionary and must be followed by a new search. The dictionary list is read from the
 * user's profile on construction and written back on destruction.
 */
#include "editor/ui/spellcheckdlg.h"

#include "editor/editor_ids.h"
#include "editor/spellcheck.h"
#include "foundation/app/output.h"
#include "foundation/files/pathutil.h"
#include "foundation/ui/linklabel.h"
#include "platform/profilestore.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {
const char kDictionariesPage[] = "https://wiki.openoffice.org/wiki/Dictionaries";

QPushButton* Button(QWidget* parent, const QString& text, int id)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
    // focused one; this leaves Enter to OK, the explicit default.
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    return l;
}
}

QString SpellCheckerProfileKey() { return QStringLiteral("Software/Ostrany/Quarn/SpellChecker"); }

CSpellCheckDlg::CSpellCheckDlg(const QString& dictionaryPath, const QByteArray& text, QWidget* parent)
    : QDialog(parent), m_text(text), m_dictionary(dictionaryPath)
{
    setObjectName(QString::number(IDD_SPELL_CHECKER));
    setWindowTitle(QStringLiteral("Spell Checker"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, QStringLiteral("Ac&tive Dictionary:")), 0, 0);
    m_dictionaries = new QComboBox(this);
    m_dictionaries->setObjectName(QString::number(IDC_SPELL_DICTIONARY));
    grid->addWidget(m_dictionaries, 0, 1);
    auto* browse = Button(this, QStringLiteral("Bro&wse"), IDC_SPELL_BROWSE);
    grid->addWidget(browse, 0, 2);
    auto* download = new CLinkLabel(IDC_SPELL_DOWNLOAD, QStringLiteral("Download More Dictionaries"), this);
    download->SetLink(true, QLatin1String(kDictionariesPage)).SetUnderline(true).SetTextColor(RGB(0, 0, 255)).SetLinkCursor(Qt::PointingHandCursor);
    grid->addWidget(download, 1, 1);
    grid->addWidget(Label(this, QStringLiteral("C&hecking Text:")), 2, 0);
    m_textBox = new QTextEdit(this);
    m_textBox->setObjectName(QString::number(IDC_SPELL_TEXT));
    m_textBox->setReadOnly(true);
    m_textBox->setAcceptRichText(false);
    grid->addWidget(m_textBox, 3, 0, 1, 2);
    auto* restart = Button(this, QStringLiteral("R&estart"), IDC_SPELL_RESTART);
    grid->addWidget(restart, 3, 2, Qt::AlignTop);
    grid->addWidget(Label(this, QStringLiteral("Replace:")), 4, 0);
    m_word = new QLabel(this);
    m_word->setObjectName(QString::number(IDC_SPELL_WORD));
    grid->addWidget(m_word, 4, 1);
    grid->addWidget(Label(this, QStringLiteral("&With:")), 5, 0, Qt::AlignTop);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QString::number(IDC_SPELL_SUGGESTIONS));
    // Sorting puts the suggestions in alphabetical order, so the row ShowWord preselects is the
    // first by spelling, not the first the checker returned.
    m_suggestions->setSortingEnabled(true);
    grid->addWidget(m_suggestions, 5, 1, 2, 1);
    m_replace = Button(this, QStringLiteral("&Replace"), IDC_SPELL_REPLACE);
    grid->addWidget(m_replace, 5, 2, Qt::AlignTop);
    auto* next = Button(this, QStringLiteral("&Next Word"), IDC_SPELL_NEXT);
    grid->addWidget(next, 6, 2, Qt::AlignTop);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 7, 0, 1, 3);
    auto* ok = Button(this, QStringLiteral("OK"), IDOK);
    ok->setDefault(true);
    auto* cancel = Button(this, QStringLiteral("Cancel"), IDCANCEL);
    grid->addWidget(ok, 8, 1, Qt::AlignRight);
    grid->addWidget(cancel, 8, 2);

    connect(browse, &QPushButton::clicked, this, &CSpellCheckDlg::OnBrowse);
    connect(restart, &QPushButton::clicked, this, &CSpellCheckDlg::OnRestart);
    connect(m_replace, &QPushButton::clicked, this, &CSpellCheckDlg::OnReplace);
    connect(next, &QPushButton::clicked, this, &CSpellCheckDlg::OnNextWord);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_suggestions, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list loses its current row, as when it is cleared for another
        // word.
        m_replace->setEnabled(item && !item->text().isEmpty());
    });
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_suggestions->count() > 0 && m_suggestions->currentItem())
            OnReplace();
    });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call
    // inside SetDictionary does not lead back here.
    connect(m_dictionaries, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        SetDictionary(m_dictionaries->itemText(index));
        ShowNextMisspelt(m_start);
    });

    m_textBox->setPlainText(QString::fromUtf8(m_text));
    m_replace->setEnabled(false);
    LoadDictionaryList();
    // A path given by the caller wins over the one remembered in the profile.
    if (m_dictionary.isEmpty())
        platform::UserProfile().ReadString(SpellCheckerProfileKey(), QStringLiteral("ActiveDictionary"), m_dictionary);
    SetDictionary(m_dictionary);
}

// Runs however the dialog was closed, so a dictionary chosen before Cancel is remembered too.
CSpellCheckDlg::~CSpellCheckDlg() { SaveDictionaryList(); }

void CSpellCheckDlg::LoadDictionaryList()
{
    platform::CProfileStore& profile = platform::UserProfile();
    std::uint32_t count = 0;
    profile.ReadDword(SpellCheckerProfileKey(), QStringLiteral("DictionaryCount"), count);
    // The limit of 1000 bounds the loop should the stored count be absurd. Paths whose file is
    // gone and repeated paths are dropped, and the next save numbers the remaining ones from 0
    // without gaps.
    for (std::uint32_t i = 0; i < count && i < 1000; ++i) {
        QString path;
        if (profile.ReadString(SpellCheckerProfileKey(), QStringLiteral("Dictionary%1").arg(i), path) && FileExists(path)
            && m_dictionaries->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_dictionaries->addItem(path);
    }
}

void CSpellCheckDlg::SaveDictionaryList()
{
    platform::CProfileStore& profile = platform::UserProfile();
    profile.WriteString(SpellCheckerProfileKey(), QStringLiteral("ActiveDictionary"), m_dictionary);
    profile.WriteDword(SpellCheckerProfileKey(), QStringLiteral("DictionaryCount"), std::uint32_t(m_dictionaries->count()));
    for (int i = 0; i < m_dictionaries->count(); ++i)
        profile.WriteString(SpellCheckerProfileKey(), QStringLiteral("Dictionary%1").arg(i), m_dictionaries->itemText(i));
}

// Makes the path the active dictionary and moves it to the top of the list, so the list runs from
// the most recently used down. An empty path leaves no new entry. The result is true in every case
// and says nothing about whether the dictionary could be loaded.
bool CSpellCheckDlg::SetDictionary(const QString& path)
{
    // An unusable dictionary finds no misspelt words rather than calling every word one.
    m_checker = SharedSpellChecker(path);
    m_dictionary = path;
    const int at = m_dictionaries->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        m_dictionaries->removeItem(at);
    if (!path.isEmpty()) {
        m_dictionaries->insertItem(0, path);
        m_dictionaries->setCurrentIndex(0);
    }
    SetHighlight(m_start, m_end, false);
    // Collapsing the range makes the following search judge the same word again. With a word at 10
    // to 14 the range becomes 10 to 10; if the new dictionary also rejects the word, ShowWord sees
    // a different range and refills the suggestions. Left at 14, it would return early with the
    // old ones. The highlight has to go first, since SetHighlight ignores an empty range.
    m_end = m_start;
    return true;
}

int CSpellCheckDlg::DoModal(bool endWhenClean)
{
    ShowNextMisspelt(0);
    // The search above already covered the whole text, so an empty range here means no misspelt
    // word, and the dialog is never opened.
    if (endWhenClean && m_start == m_end) {
        WriteOutput(QString());
        WriteOutput(QStringLiteral("Spell check complete"));
        return SPELL_END_CLEAN;
    }
    return platform::Prompt().ExecDialog(*this);
}

void CSpellCheckDlg::SetText(const QByteArray& text)
{
    m_text = text;
    m_textBox->setPlainText(QString::fromUtf8(m_text));
    // Without this reset, a word at the same offsets as the previous text's word would be taken
    // for the one already shown and get no highlight.
    m_start = m_end = 0;
    ShowNextMisspelt(0);
}

void CSpellCheckDlg::ShowNextMisspelt(int from)
{
    int start = 0, end = 0;
    if (FindNextMisspelt(m_text, from, m_checker, start, end)) {
        ShowWord(start, end);
        return;
    }
    // Clearing before the search wraps to the top leaves the dialog empty when nothing is found,
    // and lets ShowWord draw the word afresh when the only one left is the one just shown.
    ClearWord();
    if (FindNextMisspelt(m_text, 0, m_checker, start, end))
        ShowWord(start, end);
}

void CSpellCheckDlg::ClearWord()
{
    SetHighlight(m_start, m_end, false);
    m_start = m_end = 0;
    m_word->clear();
    m_suggestions->clear();
    m_replace->setEnabled(false);
}

void CSpellCheckDlg::ShowWord(int start, int end)
{
    if (start == m_start && end == m_end)
        return;
    SetHighlight(m_start, m_end, false);
    m_start = start;
    m_end = end;
    const QByteArray word = m_text.mid(start, end - start);
    m_word->setText(QStringLiteral("'%1'").arg(QString::fromUtf8(word)));
    SetHighlight(start, end, true);
    m_suggestions->clear();
    QStringList suggestions;
    if (m_checker)
        m_checker->CheckSpelling(word, suggestions);
    m_suggestions->addItems(suggestions);
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
    // Replace has to stay disabled without a suggestion, because OnReplace would put an empty
    // string in the word's place.
    m_replace->setEnabled(m_suggestions->count() > 0);
}

// Converts a byte offset in m_text to a position in the text box, which counts UTF-16 units. In "é
// teh" the word starts at byte 3, since é takes two bytes, but at position 2.
int CSpellCheckDlg::CharPos(int byteOffset) const
{
    return int(QString::fromUtf8(m_text.left(byteOffset)).size());
}

void CSpellCheckDlg::SetHighlight(int start, int end, bool on)
{
    if (start == end)
        return;
    QTextCursor cursor(m_textBox->document());
    if (on) {
        cursor.setPosition(CharPos(start));
        cursor.setPosition(CharPos(end), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QColor(255, 0, 0));
        format.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(format);
        // Dropping the selection lets the red show, as selection colours would cover it.
        cursor.setPosition(CharPos(end));
        m_textBox->setTextCursor(cursor);
        m_textBox->ensureCursorVisible();
    } else {
        // Switching off resets the whole document, so the range only decides where the cursor
        // goes.
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(QColor(0, 0, 0));
        format.setFontWeight(QFont::Normal);
        cursor.mergeCharFormat(format);
        // The character count includes the final paragraph separator: "abc" counts 4 and its last
        // valid position is 3.
        cursor.setPosition(qMin(CharPos(end), int(m_textBox->document()->characterCount()) - 1));
        m_textBox->setTextCursor(cursor);
    }
}

void CSpellCheckDlg::OnReplace()
{
    if (!m_checker || m_start == m_end)
        return;
    QListWidgetItem* item = m_suggestions->currentItem();
    const QByteArray suggestion = item ? item->text().toUtf8() : QByteArray();
    // Done while m_text still matches the range, because SetHighlight converts its offsets through
    // m_text.
    SetHighlight(m_start, m_end, false);
    m_text = m_text.left(m_start) + suggestion + m_text.mid(m_end);
    // The end follows the replacement's length in bytes. In "a lott b" the range 2 to 6 replaced
    // by "lot" becomes 2 to 5, and the search goes on from 6, at the "b".
    m_end = m_start + int(suggestion.size());
    m_textBox->setPlainText(QString::fromUtf8(m_text));
    OnNextWord();
}

void CSpellCheckDlg::OnNextWord()
{
    if (!m_checker)
        return;
    // The range 0 to 0 means no word is shown, so the search starts at the very first byte;
    // otherwise it skips the word and the one byte after it.
    ShowNextMisspelt(m_start == 0 && m_end == 0 ? 0 : m_end + 1);
}

void CSpellCheckDlg::OnRestart()
{
    if (m_checker)
        ShowNextMisspelt(0);
}

void CSpellCheckDlg::OnBrowse()
{
    const QString path = platform::Prompt().GetOpenFileName(QStringLiteral("Select Dictionary"), m_dictionary,
                                                             QStringLiteral("Dictionaries (*.dic)"));
    if (path.isEmpty() || !FileExists(path))
        return;
    SetDictionary(path);
    // Goes on from the current word rather than the top, so changing dictionaries keeps the user's
    // place.
    ShowNextMisspelt(m_start);
}
