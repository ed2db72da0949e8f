/*
 * Declares the dialog that modifies one stored goods item, supplying the queries, category choice
 * and photo handling that GoodsEditForm leaves to its subclasses.
 */
#pragma once

#include "masterdata/goods/forms/goods_edit_form.h"
#include "masterdata/goods/spxxgl_modi.h"

namespace kav {

// "修改商品": the goods with the given id (the goods list's focused row).
class TF_Spxxgl_Modi : public GoodsEditForm {
    Q_OBJECT
public:
    TF_Spxxgl_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 goodsId);
    ~TF_Spxxgl_Modi() override;

    SpxxglModi& logic() { return logic_; }
    void btnOKClick() override;

protected:
    void FormActivate() override;
    void done(int r) override;
    ExtraRowMode newRowMode() const override { return ExtraRowMode::Add2; }
    ExtraRowMode focusedRowMode() const override { return ExtraRowMode::Modi2; }
    // The same value both queries bind, so extra rows follow it and not the text in the code box.
    QString goodsCodeForRows() const override { return logic_.oldCode(); }
    SqlQuery unitsQuery() const override;
    SqlQuery barcodesQuery() const override;
    void chooseClass(int key) override;
    void takePhoto() override;
    void clearPhoto() override;
    // Deliberately empty: here photos are taken through takePhoto.
    void photoButtonClick() override { }

private:
    SpxxglModi logic_;
    qint64 goodsId_;
};

} // namespace kav
