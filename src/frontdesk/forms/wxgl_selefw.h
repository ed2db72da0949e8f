#pragma once

#include "widgets/modal_dialog.h"

namespace kav {

// "故障维修-维修服务": a service line of a repair order with its labour fee.
class TF_Wxgl_SeleFw : public ModalDialog {
    Q_OBJECT
public:
    // `lineId` 0 adds a service line to the order; otherwise that line changes.
    TF_Wxgl_SeleFw(Session& session, QWidget* parent, Prompt* prompt, const QString& number, qint64 lineId);

    QLabel* ldjh = nullptr;
    QLineEdit* txmmc = nullptr;
    QLineEdit* tgsj = nullptr;
    QLineEdit* tbz = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    QString number_;
    qint64 lineId_;
};

} // namespace kav
