#pragma once
// A page of the Customize dialog. Pages live in the folder of what they edit and
// are handed to the dialog by the program; the dialog prepares a page the first
// time it is shown, applies it on Apply, and asks it on OK and Cancel.
#include <QWidget>

class CCustomizePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // First display: fill the controls from the current settings.
    virtual void PreparePage() {}
    // Takes the controls' values into effect; false (after telling the user) when
    // they are refused, which keeps the dialog open on OK.
    virtual bool ApplyPage() { return true; }
    // The dialog closes: with OK the page applies itself, with Cancel nothing is
    // applied. False keeps the dialog open.
    virtual bool OnManagerClose(bool ok) { return !ok || ApplyPage(); }
    // The name under which the page may keep its own stored state.
    virtual void StoreProfileName(const QString& name) { m_profileName = name; }
    QString ProfileName() const { return m_profileName; }

    bool IsPrepared() const { return m_prepared; }
    void SetPrepared() { m_prepared = true; }

private:
    QString m_profileName;
    bool m_prepared = false;
};
