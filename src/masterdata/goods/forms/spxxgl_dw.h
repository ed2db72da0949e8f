#pragma once

#include "masterdata/goods/goods_extra_rows.h"
#include "masterdata/partners/forms/partner_form.h"

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace kav {

// "辅助单位设置": one auxiliary unit of the goods being added or modified.
class TF_Spxxgl_Dw : public PartnerForm {
    Q_OBJECT
public:
    // `goodsPrices` are the prices currently in the goods dialog, from which a
    // new unit proposes its own.
    TF_Spxxgl_Dw(Session& session, QWidget* parent, Prompt* prompt, ExtraRowContext context, UnitPrices goodsPrices);

    QComboBox* comDw = nullptr;
    QDoubleSpinBox* tzhxs = nullptr;
    QLineEdit* tsptm = nullptr;
    QDoubleSpinBox* tjj = nullptr;
    QDoubleSpinBox* tsj = nullptr;
    std::array<QDoubleSpinBox*, 5> tsjLevels {};
    QDoubleSpinBox* tlsj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    void tzhxsChange();
    void comDwSelect();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    void fillUnits(const QString& select);

    SpxxglDw logic_;
    ExtraRowContext ctx_;
    UnitPrices goodsPrices_;
    bool loading_ = false;
};

// "一品多码设置": one extra barcode.
class TF_Spxxgl_Tm : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Tm(Session& session, QWidget* parent, Prompt* prompt, ExtraRowContext context);

    QLineEdit* tsptm = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    SpxxglTm logic_;
};

} // namespace kav
