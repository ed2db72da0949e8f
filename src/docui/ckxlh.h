#pragma once

#include "widgets/modal_dialog.h"

class QLabel;
class QPlainTextEdit;

namespace kav {

// "查看序列号": the serial numbers of one document line. The opener puts the
// goods code into seleSn and the line's serial list into callerMode, and
// clears both afterwards. Nothing is saved.
class TF_Ckxlh : public ModalDialog {
    Q_OBJECT
public:
    TF_Ckxlh(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    QLabel* lSn;
    QLabel* lName;
    QLabel* lGg;
    QLabel* lColor;
    QPlainTextEdit* mXlh;

protected:
    void FormActivate() override;
};

} // namespace kav
