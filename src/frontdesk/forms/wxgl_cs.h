/*
 * Declares a modal dialog whose search, add and delete handlers sit beside one RepairPhrases
 * member that lives as long as the dialog; the widget pointers start null and are public, so code
 * outside can reach them.
 */
#pragma once

#include "frontdesk/wxgl_phrases.h"
#include "widgets/modal_dialog.h"

class QComboBox;

namespace kav {

class DataGrid;

// "维修参数清理": the phrase lists the repair order editor offers.
class TF_Wxgl_Cs : public ModalDialog {
    Q_OBJECT
public:
    TF_Wxgl_Cs(Session& session, QWidget* parent, Prompt* prompt);

    QComboBox* comWxlx = nullptr;
    QPushButton* btnSearch3 = nullptr;
    DataGrid* cxGrid34View = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;

    void btnSearch3Click();
    void btn_AddClick();
    void btn_DeleClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    RepairPhrases logic_;
};

} // namespace kav
