#pragma once
// The error list: the places a run or a check reported as problems, walked with
// First, Previous, Next and Last Error. Each entry is "file;line;column" with the
// index of the Output line that reported it.
#include "foundation/app/frameroles.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CErrHandler : public IErrorList {
public:
    void Clear() override;
    void AddError(const QString& file, int outputIndex, int line, int column) override;
    int GetCount() const override { return int(m_entries.size()); }

    // Each moves the current entry (wrapping around at both ends) and returns it;
    // on an empty list they change nothing and give an empty text.
    QString First();
    QString Last();
    QString Next();
    QString Previous();

    // The Output index recorded with the current entry; -1 when there is none.
    int GetCurrentOutputIndex() const;
    int GetCurrentIndex() const { return m_current; }
    QString GetEntry(int index) const { return m_entries.value(index); }
    // The first entry reported by that Output line becomes current and is returned;
    // empty (current entry unchanged) when no entry has that index.
    QString FindByOutputIndex(int outputIndex);

    // The fields of an entry: the text before the first ';' is the file, the text up
    // to the next ';' the line; a field whose ';' is missing stays empty.
    static void SplitEntry(const QString& entry, QString& file, QString& line);

private:
    QStringList m_entries;
    QVector<int> m_outputIndexes;
    int m_current = -1;
};
