#pragma once
// The picture behind the document windows: the program's own (bitmap 202) or one
// the user chose, centred, tiled or stretched over the empty document area, or
// none. Its settings live in the profile and are edited on the Background page.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;

struct CBackgroundSettings {
    enum Layout : int { Centre = 0, Tile = 1, Stretch = 2 };
    bool shown = true;
    int layout = Centre;
    QString picture; // empty: the program's own picture

    bool operator==(const CBackgroundSettings& o) const
    {
        return shown == o.shown && layout == o.layout && picture == o.picture;
    }
};

class CMdiBackground : public QObject {
    Q_OBJECT
public:
    explicit CMdiBackground(QMdiArea* area);

    static QString BuiltInPicture();
    // The stored settings; a missing or damaged value keeps its default.
    static CBackgroundSettings Load(const QString& profileKey);
    static void Save(const QString& profileKey, const CBackgroundSettings& settings);

    // Shows the settings; a picture that cannot be read gives the program's own.
    void Apply(const CBackgroundSettings& settings);
    const CBackgroundSettings& Settings() const { return m_settings; }
    // The picture shown now (null when none).
    const QImage& Picture() const { return m_picture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With covered set, a canvas that a maximised window hides is made only when the
    // area is drawn.
    void Repaint(bool covered = true);

    QPointer<QMdiArea> m_area;
    CBackgroundSettings m_settings;
    QImage m_picture;
    bool m_repaintPending = false;
    // The canvas was not made for the area's size: a maximised window hid it.
    bool m_canvasStale = false;
};
