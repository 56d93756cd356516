#pragma once
// A button that picks a folder and writes it into another control.
#include <QPointer>
#include <QPushButton>

class CGetDirButton : public QPushButton {
    Q_OBJECT
public:
    explicit CGetDirButton(QWidget* parent = nullptr);
    void SetTarget(QWidget* target, const QString& folder, const QString& title);
    QString GetFolder() const { return m_folder; }

private:
    void OnClicked();

    QString m_folder;
    QString m_title;
    QPointer<QWidget> m_target;
};
