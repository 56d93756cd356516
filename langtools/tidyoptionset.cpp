/*
 * Keeps the cleanup options by settings key and moves them between a settings store and the
 * cleaner. Each key belongs to one of three kinds: a text field, a radio value with its own
 * member, or a check box in the map. Keys() lists them all, and Read and Write sort each key by
 * asking IsText first and Radio second. ApplyToCleaner then turns the members into the option
 * values that a cleaner run uses.
 */
#include "langtools/tidyoptionset.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/inifile.h"
#include "langtools/cleanup_ids.h"
#include "langtools/cleaneroptions.h"

namespace {
const QString& Section()
{
    static const QString name = QString::fromLatin1(kSecCleanup);
    return name;
}

// Must name the same keys as Text(), which returns the indent field for any key it does not test.
bool IsText(const char* key)
{
    return qstrcmp(key, "WrapLen") == 0 || qstrcmp(key, "TabSize") == 0 || qstrcmp(key, "sIndent") == 0;
}

// nullptr means the key has no radio member. That holds for text keys too, so callers rule those
// out with IsText before they treat the key as a check box.
short* Radio(CTidyOptionSet& set, const char* key)
{
    if (qstrcmp(key, "OnError") == 0)
        return &set.onError;
    if (qstrcmp(key, "InputType") == 0)
        return &set.inputType;
    if (qstrcmp(key, "OutputType") == 0)
        return &set.outputType;
    if (qstrcmp(key, "DocType") == 0)
        return &set.docType;
    return nullptr;
}

QString* Text(CTidyOptionSet& set, const char* key)
{
    if (qstrcmp(key, "WrapLen") == 0)
        return &set.wrapLen;
    if (qstrcmp(key, "TabSize") == 0)
        return &set.tabSize;
    return &set.indentSize;
}

// " 80 " gives 80 and "40000" is held at 32767. Empty text, letters or a number too large for int
// give 0.
short Number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? short(qBound(-32768, v, 32767)) : 0;
}
}

const QList<const char*>& CTidyOptionSet::Keys()
{
    // A key added here is handled as a check box unless IsText, Text or Radio is extended as well.
    static const QList<const char*> keys = {
        "OnError", "InputType", "OutputType", "DocType", "BodyOnly", "UppercaseTags", "UppercaseAttrs",
        "LowerLiterals", "WrapLen", "WrapAttVals", "WrapScriptlets", "WrapSection", "WrapAsp", "WrapJste",
        "WrapPhp", "NumEntities", "QuoteMarks", "QuoteNbsp", "QuoteAmpersand", "JoinClasses", "JoinStyles",
        "MergeDivs", "TabSize", "MakeBare", "MakeClean", "Word2000", "DropPropAttrs", "DropFontTags",
        "HideComments", "OmitEndTags", "Emphasis", "ReplaceColor", "LiteralAttribs", "AsciiChars", "EscapeCdata",
        "DropEmptyParas", "EncloseBodyText", "EncloseBlockText", "sIndent", "IndentCdata",
    };
    return keys;
}

const QList<const char*>& CTidyOptionSet::BoxKeys()
{
    // Worked out once from Keys(), in the same order. The probe is there only because Radio needs
    // a set to point into; its values are not read.
    static const QList<const char*> keys = [] {
        QList<const char*> boxes;
        CTidyOptionSet probe;
        for (const char* key : Keys())
            if (!IsText(key) && !Radio(probe, key))
                boxes << key;
        return boxes;
    }();
    return keys;
}

void CTidyOptionSet::Read(const CIniFile& store)
{
    for (const char* key : Keys()) {
        const QString name = QString::fromLatin1(key);
        if (IsText(key)) {
            store.GetString(Section(), name, *Text(*this, key));
            continue;
        }
        short v = 0;
        // A key that cannot be read leaves the member or box as it is, so reading into a used set
        // keeps its earlier values.
        if (!store.GetInt(Section(), name, v))
            continue;
        if (short* radio = Radio(*this, key))
            *radio = v;
        else
            SetBox(key, v);
    }
}

void CTidyOptionSet::Write(CIniFile& store, bool save) const
{
    // Radio and Text return pointers for writing, hence the cast; here they are only read. A box
    // that was never set is written as 0.
    auto& self = const_cast<CTidyOptionSet&>(*this);
    for (const char* key : Keys()) {
        const QString name = QString::fromLatin1(key);
        if (IsText(key))
            store.SetString(Section(), name, *Text(self, key));
        else if (short* radio = Radio(self, key))
            store.SetInt(Section(), name, *radio);
        else
            store.SetInt(Section(), name, Box(key));
    }
    if (save)
        store.Save();
}

void CTidyOptionSet::ApplyToCleaner(bool xmlFlag) const
{
    using cleaner::Value;
    cleaner::SetOption(Value::OutputType, outputType);
    cleaner::SetOption(Value::DocType, docType);
    // Input type 0 takes xmlFlag, 1 gives 1, and any other value, including the initial -1, gives
    // 0.
    cleaner::SetOption(Value::InputXml, inputType == 0 ? short(xmlFlag) : short(inputType == 1));
    cleaner::SetOption(Value::WrapLen, Number(wrapLen));
    cleaner::SetOption(Value::TabSize, Number(tabSize));
    cleaner::SetOption(Value::Indent, Number(indentSize));
    // A box without a row in the cleaner's table is skipped. onError is not passed on either: it
    // is about using the result, not about cleaning.
    for (const char* key : BoxKeys())
        if (const cleaner::Row* row = cleaner::FindRow(key))
            cleaner::SetOption(row->value, Box(key));
}
