#pragma once

#include "widgets/modal_dialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;
class Session;

// "商品套料选择": the kit-materials picker of the sales bill, the purchase
// receipt and the requisition. The opener empties callerMode, sets atCost
// (DocKind::kitPickerAtCost) and shows it; on a choice callerMode is "ok" and gsn, gname and tsl hold the
// product and the number of kits. Created once by its opener and kept.
class TF_Spxs_Clsele : public ModalDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Clsele(Session& session, QWidget* parent = nullptr);
    ~TF_Spxs_Clsele() override;

    QLineEdit* tkey = nullptr;
    DataGrid* gridProducts = nullptr;
    DataGrid* gridMaterials = nullptr;
    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLineEdit* tsl = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // The kit is priced at cost (the requisition). Its prices show by the
    // rights over figures whatever it is priced at.
    bool atCost = false;

    void FormActivate() override;
    void productClick();
    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }
};

} // namespace kav
