#pragma once

#include "masterdata/goods/forms/goods_edit_form.h"
#include "masterdata/goods/spxxgl_add.h"

namespace kav {

// "增加商品". Opened with djContext telling who asks (the goods list, or a
// purchase or sales form); a save from a document form leaves the new code in
// seleSn and closes. A copy starts from the goods whose id is in callerMode.
class TF_Spxxgl_Add : public GoodsEditForm {
    Q_OBJECT
public:
    TF_Spxxgl_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spxxgl_Add() override;

    SpxxglAdd& logic() { return logic_; }
    void btnOKClick() override;

signals:
    // A goods item was saved and the dialog stays for the next one.
    void goodsSaved(const QString& code);

protected:
    void FormActivate() override;
    void done(int r) override;
    ExtraRowMode newRowMode() const override { return ExtraRowMode::Add; }
    ExtraRowMode focusedRowMode() const override { return ExtraRowMode::Modi; }
    SqlQuery unitsQuery() const override;
    SqlQuery barcodesQuery() const override;
    void chooseClass(int key) override;
    void takePhoto() override;
    void clearPhoto() override;
    void photoButtonClick() override;
    void afterBrowse() override;

private:
    SpxxglAdd logic_;
};

} // namespace kav
