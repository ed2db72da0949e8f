#pragma once

#include "masterdata/imports/import_goods_values.h"
#include "widgets/import_fixed_form.h"

class QComboBox;

namespace kav {

// The imports that change goods which exist already; one window per kind.
class GoodsValueImportForm : public FixedImportForm {
    Q_OBJECT
public:
    GoodsValueImportForm(Session& session, QWidget* parent, Prompt* prompt, GoodsValueImport::Kind kind);

    GoodsValueImport& logic() { return logic_; }

protected:
    GoodsValueImport logic_;
};

// "商品单价信息导入": one price kind of existing goods.
class TF_Spxxgl_ImportDj : public GoodsValueImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportDj(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    QComboBox* comDj = nullptr; // "选择导入的单价："

protected:
    void FormActivate() override;
};

// "商品库位信息导入": the shelf of existing goods.
class TF_Spxxgl_ImportKw : public GoodsValueImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportKw(Session& session, QWidget* parent, Prompt* prompt = nullptr);
};

// "商品辅助单位数据导入": auxiliary units of existing goods.
class TF_Spxxgl_ImportFzdw : public GoodsValueImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportFzdw(Session& session, QWidget* parent, Prompt* prompt = nullptr);
};

} // namespace kav
