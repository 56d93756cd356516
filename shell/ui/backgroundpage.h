#pragma once
// The Background page of the Customize dialog: whether a picture shows behind the
// documents, which one and how it is laid out. Nothing changes before Apply or OK.
#include "platform/ui/customizepage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class CCustomizeManager;

class CBackgroundPage : public CCustomizePage {
    Q_OBJECT
public:
    explicit CBackgroundPage(CCustomizeManager* manager);

    void PreparePage() override;
    bool ApplyPage() override;

private:
    CCustomizeManager* m_manager;
    QCheckBox* m_show;
    QComboBox* m_layout;
    QLineEdit* m_picture;
};
