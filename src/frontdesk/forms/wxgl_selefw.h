#pragma once

#include "core/db/shown_row.h"
#include "widgets/modal_dialog.h"

namespace kav {

// "故障维修-维修服务": a service line of a repair order with its labour fee.
class TF_Wxgl_SeleFw : public ModalDialog {
    Q_OBJECT
public:
    // `lineId` 0 adds a service line to the order as the workbench showed it;
    // otherwise that line changes, as this dialog read it.
    TF_Wxgl_SeleFw(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order, qint64 lineId);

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
    ShownRow order_;
    QString number_;
    qint64 lineId_;
    ShownRow line_; // the line changed, as read when the dialog opened
};

} // namespace kav
