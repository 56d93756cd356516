#pragma once
// The owner-drawn button: push, check, radio or auto-repeat, its look and
// behaviour described by a chain of codes ("C:&New~U:<NEW~L:1~") kept apart from
// text(), which holds only the caption. Its numeric objectName is its control id;
// what the original sent its parent as commands comes out of the command signal.
#include "foundation/text/buttoncodes.h"

#include <QAbstractButton>
#include <QTimer>

class CBmpBtn : public QAbstractButton {
    Q_OBJECT
public:
    // Notification code of the auto-repeat ticks and of the pointer over a push button.
    static constexpr int kRepeatNotify = 5;
    // Added to the id when the pointer enters a button with its own cursor.
    static constexpr int kCursorNotifyOffset = 1024;

    explicit CBmpBtn(QWidget* parent = nullptr);
    CBmpBtn(int id, const QString& codes, QWidget* parent);

    void SetCodes(const QString& codes);
    const QString& GetCodes() const { return m_codes; }
    int GetId() const;

    // 'U' up, 'C' checked; an auto-repeat button keeps its interval digit here.
    char GetState() const { return m_state; }
    char GetKind() const { return m_parsed.kind; }
    void SetCheck(bool check);
    bool IsChecked() const { return m_state == 'C'; }
    // The first button of a group of radio buttons (stops the walk over siblings).
    void SetGroupStart(bool start) { m_groupStart = start; }
    void UncheckGroup();
    // The id of the checked button of this one's group; -1 when none or without parent.
    int GetCheckedInGroup() const;
    bool IsMouseOver() const;

    // The looks DrawState draws.
    enum Look { LookPressed = 0, LookNormal = 1, LookDisabled = 2, LookHover = 3 };
    // Draws one look into the painter over the button's rectangle; returns the frame width.
    int DrawState(QPainter& painter, int look);

    QSize sizeHint() const override;

signals:
    // What the original sent its parent as WM_COMMAND: the id and a notification code.
    void command(int id, int notifyCode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnPressed();
    void OnReleased();
    void OnClicked();
    void OnRepeat();
    void UpdateCursor();
    template <class Visit> void WalkGroup(Visit visit) const;

    QString m_codes;
    ButtonCodes m_parsed;
    char m_state = 'U';
    bool m_groupStart = false;
    bool m_hover = false;
    bool m_cursorSet = false;
    QTimer m_repeat;
};

// Replaces or appends one whole code ("U:<NONE~", "f:5#255~") and repaints.
void SetButtonCode(CBmpBtn& button, const QString& code);
// The value of the code, empty when absent or unterminated.
QString GetButtonCode(const CBmpBtn& button, QChar letter);
// The face colour as "W:R%dG%dB%d~".
void SetButtonColorCode(CBmpBtn& button, COLORREF color);
// The face colour of the R, G, B form of the W code; silver without one.
COLORREF GetButtonColor(const CBmpBtn& button);
// The colour dialog (objectName "ColorDialog") at the button's colour; the chosen
// colour, or the old one after Cancel.
COLORREF ChooseButtonColor(CBmpBtn& button);
// The caption colour as "f:5#%d~" (a decimal COLORREF); both names are in use.
void SetButtonTextColorCode(CBmpBtn& button, int color);
void SetButtonFontCode(CBmpBtn& button, int color);
void SetButtonCaption(CBmpBtn& button, const QString& caption);
// A press and a release at (1, 1), as a user's click.
void ClickButton(CBmpBtn& button);
void ClickAndCheck(CBmpBtn& button);
// The caption font of a spec "height,bold,italic,face" over the widget's font.
QFont CreateFontFromSpec(const QString& spec, const QFont& base);
// The image a name stands for: '<' and '>' the program's button images, '=' and '_'
// an image of the button resources or the image library (nothing while they are
// not loaded, and the program loads neither), else an image file. Files are read
// once and kept while their time and size stay; a damaged file gives a null image
// and no message.
QImage LoadButtonImage(const QString& name);

// Image libraries are Qt resource files (rcc -binary); an image is named by its
// path in the file, its extension optional. Loading frees the one loaded before;
// false when the file cannot be read as one.
bool LoadButtonImageLibrary(const QString& path);
void FreeButtonImageLibrary();
// The button resources: "zvres32.rcc" in the program folder.
inline constexpr char kButtonResourcesFile[] = "zvres32.rcc";
bool LoadButtonResources();
void FreeButtonResources();
