/*
 * Holds two small dialogs opened from the goods dialog, one for an auxiliary unit with its factor,
 * barcode and prices, the other for an extra barcode with its note. Both work alike: FormActivate
 * loads the row through logic_ and fills the boxes, and btnOKClick passes the boxes back to
 * logic_.saveValue. When logic_.reread() reports that the row no longer stands as it was read, the
 * dialog rejects so that the opener reads its rows again. The unit dialog also proposes prices
 * from those of the goods while a new unit's factor is being changed.
 */
#include "masterdata/goods/forms/spxxgl_dw.h"

#include "core/figure_rights.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/goods/dictionary.h"
#include "masterdata/goods/forms/dictionary_forms.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace {

const QString kLevelCaptions[5] = { QStringLiteral("一级批发价："), QStringLiteral("二级批发价："),
    QStringLiteral("三级批发价："), QStringLiteral("四级批发价："), QStringLiteral("五级批发价：") };

} // namespace

// logic_ is declared before ctx_ and so is initialised first: it gets its context before std::move
// hands the parameter over to ctx_. Swapping the two members would give logic_ a moved-from
// context.
TF_Spxxgl_Dw::TF_Spxxgl_Dw(
    Session& session, QWidget* parent, Prompt* prompt, ExtraRowContext context, UnitPrices goodsPrices)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_, context)
    , ctx_(std::move(context))
    , goodsPrices_(goodsPrices)
{
    setWindowTitle(QStringLiteral("辅助单位设置"));
    comDw = new QComboBox;
    comDw->setEditable(true);
    holdColumn(comDw, { QStringLiteral("qmv_goodsdw.dw_name"), QStringLiteral("qmv_goodsdwtmp.dw_name") }, 32);
    tzhxs = makeNumberEdit(4);
    limitTyping(tzhxs, 9);
    tsptm = new QLineEdit;
    holdColumn(tsptm, { QStringLiteral("qmv_goodsdw.g_sptm"), QStringLiteral("qmv_goodsdwtmp.g_sptm") });
    tjj = makeAmountEdit(session.settings.numberFormat());
    tsj = makeAmountEdit(session.settings.numberFormat());
    for (auto& e : tsjLevels)
        e = makeAmountEdit(session.settings.numberFormat());
    tlsj = makeAmountEdit(session.settings.numberFormat());
    auto* form = new QFormLayout;
    // A price shows as the settings offer it and as the rights over figures
    // let the operator see it. A box hidden still takes the price the unit
    // is given (the goods' price times the factor, or the one it has) and
    // the save writes it back as it was: an operator without the cost right
    // saw the cost of a new unit of factor 2 as twice the goods' hidden one.
    const FigureRights rights = figureRights(session);
    // Each price gets a box even when it is hidden, so loading, proposing and saving can go
    // through them all without asking which are shown. The caption has to be hidden along with its
    // box, or it would stand alone in the row.
    auto row = [form](const QString& caption, QWidget* box, bool shown) {
        form->addRow(caption, box);
        form->labelForField(box)->setVisible(shown);
        box->setVisible(shown);
    };
    form->addRow(QStringLiteral("单        位："), comDw);
    form->addRow(QStringLiteral("转换系数："), tzhxs);
    form->addRow(QStringLiteral("商品条码："), tsptm);
    row(QStringLiteral("预设进价："), tjj, rights.maySee(QStringLiteral("g_jj")));
    row(QStringLiteral("预设售价："), tsj, rights.maySee(QStringLiteral("g_sj")));
    const bool levels = session.settings.cs_cs013();
    bool levelShown = false;
    for (int i = 0; i < 5; ++i) {
        // Each level has its own right, from g_sj1 for i = 0 to g_sj5 for i = 4, and the setting
        // can switch off all five together. The hint below appears as soon as one level shows.
        const bool shown = levels && rights.maySee(QStringLiteral("g_sj%1").arg(i + 1));
        row(kLevelCaptions[i], tsjLevels[size_t(i)], shown);
        levelShown = levelShown || shown;
    }
    if (levelShown)
        form->addRow(new QLabel(QStringLiteral("不同级别的客户对应不同的批发价格。\n零级别的客户使用预设售价。")));
    const bool retail = session.settings.cs_lsj() && rights.maySee(QStringLiteral("g_lsj"));
    row(QStringLiteral("零  售  价："), tlsj, retail);
    if (retail)
        form->addRow(new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。")));
    btnOK = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Dw::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tzhxs, &QDoubleSpinBox::valueChanged, this, &TF_Spxxgl_Dw::tzhxsChange);
    connect(comDw, &QComboBox::activated, this, &TF_Spxxgl_Dw::comDwSelect);
}

void TF_Spxxgl_Dw::fillUnits(const QString& select)
{
    fillCombo(comDw, Dictionary(session_, *prompt_, Dictionary::Kind::Unit).comboItems());
    // findText gives -1 for a name the dictionary does not list, which leaves no entry selected.
    // The name is then set as free text, so a unit missing from the list still shows and is saved
    // unchanged.
    comDw->setCurrentIndex(comDw->findText(select));
    if (comDw->currentIndex() < 0)
        comDw->setEditText(select);
}

void TF_Spxxgl_Dw::FormActivate()
{
    // Setting the factor below fires valueChanged, and for a new unit tzhxsChange would answer
    // with proposed prices. The flag keeps it quiet until the loaded values are all in place.
    loading_ = true;
    session_.dlg.callerForm = QStringLiteral("spxxgl_dw");
    const UnitValues v = logic_.load();
    if (logic_.reread()) {
        // Deleted by another PC since the goods dialog read it.
        prompt_->info(kRowGone);
        // This early exit must lower the flag too, or later changes of the factor would be
        // ignored.
        loading_ = false;
        reject();
        return;
    }
    fillUnits(v.unit);
    tzhxs->setValue(v.factor);
    tsptm->setText(v.barcode);
    tjj->setValue(v.prices.jj);
    tsj->setValue(v.prices.sj);
    for (size_t i = 0; i < 5; ++i)
        tsjLevels[i]->setValue(v.prices.levels[i]);
    tlsj->setValue(v.prices.lsj);
    loading_ = false;
    comDw->setFocus();
}

void TF_Spxxgl_Dw::tzhxsChange()
{
    // Only a new unit follows the goods' prices; one being edited keeps its own when the factor
    // changes. For a new unit each change of the factor overwrites all eight prices, including
    // those typed by hand, so the factor has to be entered first.
    if (loading_ || ctx_.editing())
        return;
    const UnitPrices p = SpxxglDw::proposePrices(tzhxs->value(), goodsPrices_);
    tjj->setValue(p.jj);
    tsj->setValue(p.sj);
    for (size_t i = 0; i < 5; ++i)
        tsjLevels[i]->setValue(p.levels[i]);
    tlsj->setValue(p.lsj);
}

void TF_Spxxgl_Dw::comDwSelect()
{
    if (comDw->count() == 0) {
        prompt_->info(QStringLiteral("请添加商品单位！"));
        return;
    }
    if (comDw->currentText() != Dictionary::info(Dictionary::Kind::Unit).extraItem)
        return;
    // The entry that opens the dictionary is not a unit, so its caption must not stay in the box,
    // where btnOKClick would read it as the unit's name. If nothing is picked, the box stays
    // empty. Filling the list again does not lead back here, since activated fires only on the
    // user's choice.
    comDw->setEditText(QString());
    // The unit list is filled again only when the dictionary wrote a name back.
    if (const auto picked
        = pickFromDictionary(session_, this, prompt_, Dictionary::Kind::Unit, QStringLiteral("spxxgl_dw")))
        fillUnits(*picked);
}

void TF_Spxxgl_Dw::btnOKClick()
{
    UnitValues v;
    v.unit = comDw->currentText();
    v.factor = tzhxs->value();
    v.barcode = tsptm->text();
    v.prices.jj = tjj->value();
    v.prices.sj = tsj->value();
    for (size_t i = 0; i < 5; ++i)
        v.prices.levels[i] = tsjLevels[i]->value();
    v.prices.lsj = tlsj->value();
    // A refused save whose row still stands keeps the dialog open with everything typed, so the
    // operator can correct it and save again.
    if (logic_.saveValue(v))
        accept();
    else if (logic_.reread())
        reject(); // the goods dialog reads its units again
}

// Unlike the unit dialog, this one keeps no copy of the context: logic_ alone uses it, so it is
// moved straight in.
TF_Spxxgl_Tm::TF_Spxxgl_Tm(Session& session, QWidget* parent, Prompt* prompt, ExtraRowContext context)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_, std::move(context))
{
    setWindowTitle(QStringLiteral("一品多码设置"));
    tsptm = new QLineEdit;
    holdColumn(tsptm, { QStringLiteral("qmv_goodstm.g_sptm"), QStringLiteral("qmv_goodstmp.g_sptm") }, 60);
    tnote = new QLineEdit;
    holdColumn(tnote, { QStringLiteral("qmv_goodstm.g_tmbz"), QStringLiteral("qmv_goodstmp.g_tmbz") }, 16);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品条码："), tsptm);
    form->addRow(QStringLiteral("条码备注："), tnote);
    form->addRow(new QLabel(QStringLiteral("条码备注在商品销售或POS销售时会出现在商品名称后面")));
    btnOK = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Tm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Tm::FormActivate()
{
    const SpxxglTm::Values v = logic_.load();
    // Checked before the boxes are filled, so values of a row that is gone never appear.
    if (logic_.reread()) {
        // Deleted by another PC since the goods dialog read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tsptm->setText(v.barcode);
    tnote->setText(v.note);
    tsptm->setFocus();
}

void TF_Spxxgl_Tm::btnOKClick()
{
    // As with the unit, a refusal closes the dialog only when the row has to be read again;
    // otherwise both texts stay for correction.
    if (logic_.saveValue({ tsptm->text(), tnote->text() }))
        accept();
    else if (logic_.reread())
        reject(); // the goods dialog reads its barcodes again
}

} // namespace kav
