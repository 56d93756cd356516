#pragma once
// The cleaner's option set: what the cleanup dialog shows and what the settings
// section "Cleanup" or an options file in "Cleanup/" holds.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class CIniFile;

class CTidyOptionSet {
public:
    // "OnError": what stops the result from being used.
    enum { kReportAndContinue = 0, kStopOnErrors = 1, kStopOnWarnings = 2 };

    short onError = -1;
    short inputType = -1;  // 0 the caller's XML flag, 1 XML, other values HTML
    short outputType = -1; // 0 XML, 1 XHTML, other values HTML
    short docType = -1;    // 0 omit, 1 auto, 2 strict, 3 transitional
    QString wrapLen, tabSize, indentSize;

    // The check boxes, by settings key; 0 unless set.
    short Box(const char* key) const { return m_boxes.value(QByteArray(key), 0); }
    void SetBox(const char* key, short value) { m_boxes.insert(QByteArray(key), value); }
    static const QList<const char*>& BoxKeys();
    // Every key in the order it is written.
    static const QList<const char*>& Keys();

    // Missing keys keep the built-in values.
    void Read(const CIniFile& store);
    void Write(CIniFile& store, bool save) const;

    // Hands every value to the cleaner; the input type decides its XML flag.
    void ApplyToCleaner(bool xmlFlag) const;

private:
    QMap<QByteArray, short> m_boxes;
};
