#include "editor/editorsettings.h"

#include "editor/editor_ids.h"
#include "editor/editorpage.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/sectionnames.h"

namespace {
CEditorSettingsOwner* g_installed = nullptr;

void ReadMargin(const CIniFile& store, const char* key, bool& on)
{
    short value = 0;
    if (store.GetInt(QString::fromLatin1(kSecGeneral), QString::fromLatin1(key), value))
        on = value != 0;
}
} // namespace

CEditorSettings::CEditorSettings() { m_looks.SetDefaults(); }

void CEditorSettings::Load(const CIniFile& store)
{
    m_looks.SetDefaults();
    // A partly read section must leave nothing behind.
    if (!m_looks.LoadFrom(store))
        m_looks.SetDefaults();
    // Values no control can show or the page could have given: the control took a
    // tab width of 0 as none and a huge one from a negative number.
    JSScintillaSettings defaults;
    defaults.SetDefaults();
    if (m_looks.m_tabWidth < kMinTabWidth || m_looks.m_tabWidth > kMaxTabWidth)
        m_looks.m_tabWidth = defaults.m_tabWidth;
    if (EditorFontHeightToPoints(m_looks.m_font.lfHeight) < 1)
        m_looks.m_font.lfHeight = defaults.m_font.lfHeight;
    ReadMargin(store, kKeyLineNo, m_lineNumbers);
    ReadMargin(store, kKeyFoldMargin, m_foldMargin);
}

void CEditorSettings::LoadKeywords(const QString& path) { m_keywords.Load(path); }

bool CEditorSettings::Save(CIniFile& store) const
{
    // The section is written as the record writes it, but only the values whose text
    // changed reach the store: an unchanged Apply leaves the file as it is (a store
    // written at all lists the keys of a bucket in the order of their writing).
    CIniFile section;
    m_looks.SaveTo(section);
    const QString name = QString::fromLatin1(kSecEditor);
    for (const QString& key : section.GetKeyNames(name)) {
        QByteArray wanted, stored;
        section.GetBytes(name, key, wanted);
        if (!store.GetBytes(name, key, stored) || stored != wanted)
            store.SetBytes(name, key, wanted);
    }
    return store.Save() != 0;
}

bool CEditorSettings::SameLooks(const CEditorSettings& other) const
{
    return m_looks == other.m_looks && m_keywords == other.m_keywords;
}

bool CEditorSettings::operator==(const CEditorSettings& other) const
{
    return SameLooks(other) && m_lineNumbers == other.m_lineNumbers && m_foldMargin == other.m_foldMargin;
}

CEditorSettingsOwner::CEditorSettingsOwner(QObject* parent) : QObject(parent) {}

CEditorSettingsOwner::~CEditorSettingsOwner()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void CEditorSettingsOwner::Set(const CEditorSettings& settings)
{
    if (settings == m_settings)
        return;
    const CEditorSettings previous = m_settings;
    m_settings = settings;
    emit Changed(previous);
}

void InstallEditorSettings(CEditorSettingsOwner* owner) { g_installed = owner; }

CEditorSettingsOwner* InstalledEditorSettings() { return g_installed; }

const CEditorSettings& CurrentEditorSettings()
{
    static const CEditorSettings defaults;
    return g_installed ? g_installed->Get() : defaults;
}
