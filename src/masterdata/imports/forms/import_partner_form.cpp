/*
 * Lays out the two-page customer and supplier import from widgets that MappedImportForm holds,
 * with PartnerKind deciding captions and click behaviour. The factory given to the base makes a
 * PartnerImport, which is what lets logic() cast base() to that type. Page one leads to page two
 * and back, and activation starts again at the mapping.
 */
#include "masterdata/imports/forms/import_partner_form.h"

#include "core/session.h"
#include "masterdata/imports/forms/import_mapping_view.h"
#include "masterdata/partners/partner_kind.h"
#include "widgets/excel_staging_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kav {

// The factory holds `kind` by reference, so the object must still exist when the base calls it.
PartnerImportForm::PartnerImportForm(Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind)
    : MappedImportForm(
        session, parent, prompt, [&kind](Session& s, Prompt& p) { return std::make_unique<PartnerImport>(s, p, kind); },
        kind.isCustomer() ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"))
{
    // Kept as a copy because rowsTitle() is const and cannot call the non-const logic().
    party_ = logic().partyWord();
    resize(720, 520);
    // The party imports' mapping rows carry an icon; in the supplier window,
    // whose tick holds the field, a click on a ticked row goes on to its field.
    gridFields->setIconColumn(true);
    gridFields->setClickFocusesField(!kind.isCustomer());
    auto* one = new QWidget;
    auto* ov = new QVBoxLayout(one);
    ov->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称")));
    ov->addWidget(new TemplateLink(session.programDir(), logic().templateName()));
    ov->addWidget(grpFields, 1);
    auto* btnCancel1 = new QPushButton(QStringLiteral("取消"));
    ov->addLayout(buttonRow({ btnOpen, btnFieldsNext, btnCancel1 }));
    // The order of the two addWidget calls sets the page indexes: this page must be 0 and the next
    // 1, as fieldsPage() and rowsPage() return.
    pages->addWidget(one);

    auto* two = new QWidget;
    auto* tv = new QVBoxLayout(two);
    tv->addWidget(new QLabel(QStringLiteral("说明：不能导入重复的") + logic().partyWord() + QStringLiteral("名称")));
    // A heading without a count; rowsTitle() supplies the one with the number of rows.
    grpRows->setTitle(kind.isCustomer() ? QStringLiteral("选择要导入的客户") : QStringLiteral("选择要导入的 供货商"));
    tv->addWidget(grpRows, 1);
    tv->addWidget(cbAll);
    auto* btnBack = new QPushButton(QStringLiteral("上一步"));
    auto* btnCancel2 = new QPushButton(QStringLiteral("取消"));
    tv->addLayout(buttonRow({ btnBack, btnImport, btnCancel2, btnExportRows }));
    pages->addWidget(two);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
    // Going back only switches the page. Unlike FormActivate() it does not call resetFields(), so
    // the mapping stays as the user left it.
    connect(btnBack, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(fieldsPage()); });
}

void PartnerImportForm::FormActivate()
{
    pages->setCurrentIndex(fieldsPage());
    resetFields();
}

QString PartnerImportForm::rowsTitle(int n) const
{
    // arg() applies to the last literal alone, so party_ is never searched for a placeholder. With
    // n = 12 the text ends in "资料（共12条记录）".
    return QStringLiteral("选择要导入的 ") + party_ + QStringLiteral("资料（共%1条记录）").arg(n);
}

TF_Khgl_Import::TF_Khgl_Import(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerImportForm(session, parent, prompt, customerKind())
{
    setWindowTitle(QStringLiteral("导入客户数据"));
}

// Differs from the customer window only in the kind it passes on and in its title.
TF_Ghsgl_Import::TF_Ghsgl_Import(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerImportForm(session, parent, prompt, supplierKind())
{
    setWindowTitle(QStringLiteral("导入供货商信息"));
}

} // namespace kav
