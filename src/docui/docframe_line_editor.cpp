#include "docui/docframe_line_editor.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kav {

namespace {

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

DocLineEditorDialog::DocLineEditorDialog(Session& session, const DocKind& kind, const LineEditorTarget& target,
    const QString& caption, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(std::make_unique<LineEditor>(session, kind, target))
{
    setWindowTitle(caption);

    auto* top = new QGridLayout;
    auto label = [&](const QString& caption, QLabel*& value, int row, int col) {
        auto* l = new QLabel(caption, this);
        top->addWidget(l, row, col);
        value = new QLabel(this);
        l->setBuddy(value);
        value->setStyleSheet(QStringLiteral("color:#1f3f8f"));
        top->addWidget(value, row, col + 1);
    };
    label(QStringLiteral("商品编号："), gsn, 0, 0);
    label(QStringLiteral("商品名称："), gname, 0, 2);
    label(QStringLiteral("单位："), dwname, 1, 0);
    label(QStringLiteral("规格型号："), ggname, 1, 2);
    label(QStringLiteral("颜色："), colorname, 2, 0);
    label(QStringLiteral("生产厂商："), gsccs, 2, 2);
    label(QStringLiteral("当前库存："), gkc, 3, 0);
    label(QStringLiteral("上次进价："), gscjj, 3, 2);
    label(QStringLiteral("备注："), gbz, 4, 0);

    auto* edits = new QGridLayout;
    auto number = [&](const QString& caption, QLineEdit*& box, int row, int col) {
        auto* l = new QLabel(caption, this);
        edits->addWidget(l, row, col);
        box = new QLineEdit(this);
        l->setBuddy(box);
        box->setValidator(new QDoubleValidator(box));
        box->setAlignment(Qt::AlignRight);
        edits->addWidget(box, row, col + 1);
    };
    number(QStringLiteral("参考进价："), tgpjjj, 0, 0);
    number(QStringLiteral("数量："), tsl, 0, 2);
    auto* unitLabel = new QLabel(QStringLiteral("单位："), this);
    edits->addWidget(unitLabel, 1, 0);
    comDw = new QComboBox(this);
    unitLabel->setBuddy(comDw);
    edits->addWidget(comDw, 1, 1);
    number(QStringLiteral("打折率："), tdzl, 1, 2);
    auto* discountHint = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), this);
    discountHint->setBuddy(tdzl);
    edits->addWidget(discountHint, 1, 4);
    number(QStringLiteral("税率："), ttax, 2, 0);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setBuddy(ttax);
    edits->addWidget(percent, 2, 4);
    number(QStringLiteral("含税单价："), ttaxdj, 2, 2);
    number(QStringLiteral("总计："), tzje, 3, 0);
    edits->addWidget(new QLabel(QStringLiteral("备注："), this), 3, 2);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(64);
    edits->addWidget(tnote, 3, 3);

    pages = new QTabWidget(this);
    gridHistory = new DataGrid(session_.db(), pages);
    const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    const CellFormat qty = cellFormat(setSlColFormat(session_.settings.numberFormat()));
    gridHistory->setColumns({ GridColumn(kind.history().dateCol, QStringLiteral("供货日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
        GridColumn(kind.history().line.price, QStringLiteral("采购单价"), 90)
            .formatted(amount)
            .allow(session_.settings.canSeeCbj),
        GridColumn(kind.history().line.qty, QStringLiteral("数量"), 80).formatted(qty),
        GridColumn(kind.history().line.total, QStringLiteral("总金额"), 90)
            .formatted(amount)
            .allow(session_.settings.canSeeCbj) });
    const SqlQuery h = logic_->historyQuery();
    gridHistory->setQuery(h.sql, h.params);
    auto* serialPage = new QWidget(pages);
    auto* sl = new QVBoxLayout(serialPage);
    txlh = new QPlainTextEdit(serialPage);
    txlh->setLineWrapMode(QPlainTextEdit::NoWrap);
    sl->addWidget(new QLabel(QStringLiteral("每行一个商品的出厂序列号,每输完一个序列号请回车。"), serialPage));
    sl->addWidget(txlh);
    sl->addWidget(new QLabel(QStringLiteral("同一个序列号必须连续,不能断开。"), serialPage));
    pages->addTab(gridHistory, QStringLiteral("该商品进货记录"));
    pages->addTab(serialPage, QStringLiteral("输入商品序列号"));
    pages->setCurrentIndex(1);

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnPic = new QPushButton(QStringLiteral("查看图片(F4)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPic);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(edits);
    lay->addWidget(pages, 1);
    lay->addLayout(buttons);

    // Values and visibility.
    const LineEditor::Goods& g = logic_->goods();
    gsn->setText(g.code);
    gname->setText(g.name);
    dwname->setText(logic_->figures().unit);
    colorname->setText(g.colour);
    gbz->setText(g.remark);
    ggname->setText(g.modelNo);
    gsccs->setText(g.maker);
    gkc->setText(g.stock);
    gscjj->setText(g.lastPrice);
    fillCombo(comDw, logic_->units());
    comDw->setCurrentText(logic_->figures().unit);
    txlh->setPlainText(QString(logic_->figures().serials).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    tnote->setText(logic_->figures().note);
    const bool cost = session_.settings.canSeeCbj;
    const PriceRights rights = session_.settings.priceRights();
    for (QWidget* w : { static_cast<QWidget*>(tgpjjj), static_cast<QWidget*>(tzje), static_cast<QWidget*>(gscjj),
             static_cast<QWidget*>(pages) })
        w->setVisible(cost);
    const bool tax = isPriceColVisible(session_.settings.text(QStringLiteral("cs_hs")), kind.priceColumnKind, rights);
    ttax->setVisible(tax);
    ttaxdj->setVisible(tax);
    tdzl->setVisible(
        isPriceColVisible(session_.settings.text(QStringLiteral("cs_jhzk")), kind.priceColumnKind, rights));
    comDw->setVisible(session_.settings.cs_fzdw());
    colorname->setVisible(session_.settings.cs_cs026());
    if (!kind.linesPriced) {
        // Lines without a price of their own: quantity, remark and serials only.
        pages->setVisible(true);
        for (QWidget* w : { static_cast<QWidget*>(tgpjjj), static_cast<QWidget*>(tzje), static_cast<QWidget*>(tdzl),
                 static_cast<QWidget*>(ttax), static_cast<QWidget*>(ttaxdj), static_cast<QWidget*>(comDw),
                 static_cast<QWidget*>(gscjj) })
            w->setVisible(false);
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() && !l->buddy()->isVisibleTo(this))
                l->setVisible(false);
        pages->setCurrentIndex(1);
    }
    show();

    connect(tsl, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->quantityChanged(t.toDouble());
        show(tsl);
    });
    connect(tdzl, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->discountChanged(t.toDouble());
        show(tdzl);
    });
    connect(ttax, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->taxChanged(t.toDouble());
        show(ttax);
    });
    connect(tgpjjj, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->priceChanged(t.toDouble());
        show(tgpjjj);
    });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->taxPriceTyped(t.toDouble());
        show(ttaxdj);
    });
    connect(tzje, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->totalTyped(t.toDouble());
        show(tzje);
    });
    connect(tnote, &QLineEdit::textEdited, this, [this](const QString& t) { logic_->noteChanged(t); });
    connect(comDw, &QComboBox::activated, this, [this](int) {
        logic_->unitChanged(comDw->currentText());
        dwname->setText(comDw->currentText());
        show();
    });
    connect(txlh, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        logic_->serialsChanged(txlh->toPlainText());
        show();
    });
    txlh->installEventFilter(this);
    tsl->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &DocLineEditorDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPic, &QPushButton::clicked, this, &DocLineEditorDialog::btnPicClick);
    tsl->setFocus();
    tsl->selectAll();
    resize(720, 520);
}

DocLineEditorDialog::~DocLineEditorDialog() = default;

void DocLineEditorDialog::show(QLineEdit* except)
{
    showing_ = true;
    const LineEditor::Figures& f = logic_->figures();
    const int p = session_.settings.amountDecimals;
    auto put = [&](QLineEdit* box, const QString& text) {
        if (box != except)
            box->setText(text);
    };
    put(tgpjjj, fixed(f.price, p));
    put(tsl, fixed(f.qty, session_.settings.qtyDecimals));
    put(tdzl, fixed(f.discount, 4));
    put(ttax, fixed(f.tax, 4));
    put(ttaxdj, fixed(f.taxPrice, p));
    put(tzje, fixed(f.total, session_.settings.totalDecimals()));
    showing_ = false;
}

void DocLineEditorDialog::btnOKClick()
{
    if (logic_->confirm(*prompt_))
        accept();
}

void DocLineEditorDialog::btnPicClick()
{
    session_.dlg.picName = logic_->goods().code + QStringLiteral(".jpg");
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(QStringLiteral("TF_Spxxgl_Pic2"), session_, this));
    if (d)
        d->exec();
    session_.dlg.picName.clear();
}

bool DocLineEditorDialog::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F4)
        return false;
    btnPicClick();
    return true;
}

bool DocLineEditorDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == tsl && k->key() == Qt::Key_Minus)
            return true;
        if (o == txlh) {
            // The serial box refuses what search boxes refuse.
            static const QString refused = QStringLiteral("!\"%&',=?@[\\]^");
            if (!k->text().isEmpty() && refused.contains(k->text()))
                return true;
        }
    } else if (e->type() == QEvent::KeyRelease && o == txlh) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || key == Qt::Key_Space
            || key == Qt::Key_Delete) {
            const QString tidy = LineEditor::withoutBlankLines(txlh->toPlainText());
            const QString typed = txlh->toPlainText();
            // Keep the line being started after Enter; drop the blank ones between serials.
            if (tidy != typed && !(typed.endsWith(QLatin1Char('\n')) && tidy + QLatin1Char('\n') == typed)) {
                txlh->setPlainText(tidy);
                txlh->moveCursor(QTextCursor::End);
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kav
