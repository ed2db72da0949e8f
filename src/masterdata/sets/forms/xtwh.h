/*
 * Declares the maintenance panel, the tip window and the contact page, all modal dialogs whose
 * controls are public members. The panel finds its work by button name, while the tip window
 * leaves choosing the text to its TipOfTheDay member.
 */
#pragma once

#include "masterdata/sets/tip_of_the_day.h"
#include "widgets/modal_dialog.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace kav {

// "系统维护": the panel of maintenance windows, each behind its check.
class TF_Xtwh : public ModalDialog {
    Q_OBJECT
public:
    TF_Xtwh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    // By name: btn_Menu6_Btn9, btn_Menu6_BtnB, btn_Menu6_BtnG, btn_Menu6_BtnD, btn_Menu6_BtnF.
    QHash<QString, QToolButton*> buttons;

    // Takes a key of `buttons`; other names are ignored.
    void buttonClick(const QString& name);
};

// "每日一贴".
class TF_Mryt : public ModalDialog {
    Q_OBJECT
public:
    TF_Mryt(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* picture = nullptr;
    QLabel* lMsg = nullptr;
    QCheckBox* chkDisp = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnExit = nullptr;

    void btnPrevClick();
    void btnNextClick();
    void btnExitClick();

protected:
    void FormActivate() override;
    // Esc takes the path of 退出, so the check box is handed to logic_ before the window closes.
    void escapeKey() override { btnExitClick(); }

private:
    TipOfTheDay logic_;
};

// "联系我们": the vendor's contact page.
class TF_Lxwm : public ModalDialog {
    Q_OBJECT
public:
    TF_Lxwm(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTextEdit* memo = nullptr;
    QPushButton* btnSite = nullptr; // 官方网站
    QPushButton* btnClose = nullptr;
};

} // namespace kav
