#pragma once

#include "masterdata/goods/bulk_class_move.h"
#include "masterdata/goods/bulk_goods.h"
#include "masterdata/partners/forms/partner_form.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kav {

class CategoryTree;

// The goods the goods list hands a bulk tool: its selection and focus.
struct GoodsSelection {
    QList<qint64> ids; // selected rows in the order they were selected
    qint64 focusedId = 0;
    int classKey = -1; // the category selected in the list's tree
    ShownRow classNode; // that category as the tree read it
    QString className;

    // The selection of the goods list `list` (empty for any other window).
    static GoodsSelection of(QWidget* list);
};

// "简码修改": the short code of the focused goods item.
class TF_Spxxgl_JmModi : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_JmModi(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel);

    QLineEdit* tjm = nullptr;
    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }

private:
    BulkGoods logic_;
    ShownRow goods_; // what the dialog shows
};

// "批量设置库存下限": the minimum stock of the selected goods.
class TF_Spxxgl_Zdkc : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Zdkc(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel);

    QDoubleSpinBox* tzdkc = nullptr;
    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }

private:
    BulkGoods logic_;
    QList<qint64> ids_;
};

// "批量定义批发价": one price of many goods as a ratio of another.
class TF_Spxxgl_Pfj : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Pfj(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel);

    QComboBox* comTarget = nullptr; // "批发价级别："
    QComboBox* comBase = nullptr; // "批发价="
    QDoubleSpinBox* tratio = nullptr;
    QRadioButton* rbClass = nullptr; // "当前类别"
    QRadioButton* rbAll = nullptr; // "全部商品"
    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }

private:
    BulkGoods logic_;
    qint64 focusedId_ = 0;
    BulkGoods::Category category_;
    QLabel* lblCategory_ = nullptr;
};

// "商品类别移动": a category with its subtree to another place of the tree.
class TF_Spxxgl_Move : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Move(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel);

    CategoryTree* tvTarget = nullptr;
    QLabel* lblTarget = nullptr;
    QRadioButton* rbChild = nullptr; // "下级类别"
    QRadioButton* rbNext = nullptr; // "同级下一行"
    QRadioButton* rbPrev = nullptr; // "同级上一行"
    void btnMoveClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnMoveClick(); }

private:
    ClassMove logic_;
    ShownRow source_;
    Rows targets_; // the tree as read
};

// "修改商品类别": the category the selected goods get (handed back in seleSn).
class TF_Spxxgl_Class : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Class(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    CategoryTree* tvClass = nullptr;
    QLabel* lblClass = nullptr;
    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    void reject() override;

private:
    QString count_;
    QString chosen_;
};

// "批量删除商品": deletes the selected goods that nothing refers to.
class TF_Spxxgl_Dele : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl_Dele(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel);

    QPlainTextEdit* mresult = nullptr; // "删除结果提示"
    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }
    void reject() override;

private:
    BulkGoods logic_;
    QList<qint64> ids_;
};

} // namespace kav
