/*
 * Declares the goods version of the mapped import form. Its overrides tell the base which panels
 * hold the mapping and the rows, how to title the rows and what to copy before an import. The
 * widget pointers stay null until the constructor fills them; Qt's parent chain then owns the
 * widgets.
 */
#pragma once

#include "masterdata/imports/forms/import_mapped_form.h"
#include "masterdata/imports/import_goods.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kav {

class CategoryTree;

// "导入商品信息": the goods import in four panels: instructions, category,
// mapping of the sheet's columns, staged rows.
class TF_Spxxgl_Import : public MappedImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_Import(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    // The cast is unchecked; it holds because the constructor's factory creates a GoodsImport.
    GoodsImport& logic() { return static_cast<GoodsImport&>(base()); }

    CategoryTree* tvClass = nullptr;
    QLabel* lblClass = nullptr;
    QPushButton* btnClassNext = nullptr;
    QCheckBox* cbAutoSn = nullptr;
    QCheckBox* cbUniqueName = nullptr;
    QCheckBox* cbUniqueBarcode = nullptr;
    QComboBox* comCk = nullptr;

    void btnStartClick();
    void tvClassClick();
    void btnClassNextClick();

protected:
    void FormActivate() override;
    // Must match the position at which the constructor adds the panel to the stack, counted from
    // 0.
    int fieldsPage() const override { return 2; }
    int rowsPage() const override { return 3; }
    QString rowsTitle(int n) const override;
    void beforeImport() override;

private:
    QWidget* page(const QString& title, QWidget* body, std::initializer_list<QPushButton*> buttons);
};

} // namespace kav
