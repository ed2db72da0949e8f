/*
 * Declares the data clearing dialog: two exclusive modes, a confirm button and the DataClearing
 * that carries out the choice.
 */
#pragma once

#include "masterdata/sets/data_clearing.h"
#include "widgets/modal_dialog.h"

class QPushButton;
class QRadioButton;

namespace kav {

// "软件数据清理(系统初始化)".
class TF_Sjql : public ModalDialog {
    Q_OBJECT
public:
    TF_Sjql(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QRadioButton* rSele21 = nullptr; // 保留基本信息
    QRadioButton* rSele22 = nullptr; // 删除所有数据(admin密码为空)
    QPushButton* btnOK2 = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOK2Click();

protected:
    // The save key takes the same path as the confirm button, F5 in its caption.
    void saveKey() override { btnOK2Click(); }

private:
    DataClearing logic_;
};

} // namespace kav
