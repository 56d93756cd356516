#pragma once
// Where a floating window stood, as its section of the settings has always kept it.
// Three forms are in stored files and each window keeps its own, but all of them
// are read and written here:
// - RectText: one key, "left,top,width,height" (the Resource Manager's "s" and "b");
// - FourKeys: the keys "x", "y", "Width" and "Height", 16-bit numbers (Quick Help);
// - RectValue: one key, "left,top,right,bottom" as the store's rectangle (the
//   debugger's windows, "Placement").
#include <QRect>
#include <QString>

class CIniFile;

class CWindowPlace {
public:
    enum class Form { RectText, FourKeys, RectValue };

    CWindowPlace(Form form, const QString& section, const QString& key = QString());

    // Reads the rectangle. RectText and RectValue give all or nothing: a missing
    // or damaged value, or a size no window can have, gives false and leaves rect
    // as it was. FourKeys takes each key that is present and keeps the rest of
    // rect; false when none is.
    bool Load(const CIniFile& store, QRect& rect) const;
    // Writes the rectangle, touching only the keys whose value changed.
    void Save(CIniFile& store, const QRect& rect) const;

    // The RectText form.
    static bool ParseRectText(const QString& text, QRect* rect);
    static QString RectText(const QRect& rect);

private:
    Form m_form;
    QString m_section;
    QString m_key;
};
