// The columns and boxes the trade windows show by the tax setting (cs_hs) and
// the discount setting (cs_jhzk), for the texts such a setting can hold. Each
// place reads its setting by one of two rules: as it stands (an empty text is
// off) or the price-column rule (only "0" and "False" are off, an empty text
// is on). The operator may see cost and sale prices throughout, so the rights
// decide nothing here.
#include "purchase/forms/cgjh_import_dd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import_dd.h"
#include "sales/forms/xsth.h"
#include "stock_form_fixture.h"
#include "widgets/form_registry.h"

#include <QItemSelectionModel>
#include <QLabel>

#include <memory>

namespace {

enum class Rule {
    AsItStands, // isTrueValue: empty, "0" and "False" are off
    PriceColumn, // isPriceColVisible: "0" and "False" are off, empty is on
};

bool expected(Rule rule, const QString& text)
{
    if (rule == Rule::AsItStands)
        return !(text.isEmpty() || text == "0" || text == "False");
    return !(text == "0" || text == "False");
}

// Where a window shows the column or box: a grid of the window, the staged
// list of its goods picker, a grid of its order-import dialog, or a box of its
// line editor (opened for the first goods item of the picker).
enum class Place { Entry, PendingLines, QueryLines, DetailView, Staged, GiftStaged, Editor, Import, ImportLines };

const char* placeName(Place p)
{
    const char* const names[] = { "entry grid", "pending lines", "query lines", "detail view", "picker",
        "gift picker", "line editor", "order import's order lines", "order import's line view" };
    return names[int(p)];
}

struct Case {
    const char* window;
    Place place;
    const char* field; // column field, or the editor box's name
    Rule rule;
};

// clang-format off
const Case kCases[] = {
    // Sales bill: the entry grid's 折扣 and 折后价 and the pending lines'
    // 打折率 by the discount setting as it stands; only the query's lines take
    // the price-column rule. The tax columns by the price-column rule.
    { "spxs", Place::Entry, "ls_dzl", Rule::AsItStands },
    { "spxs", Place::Entry, "dj", Rule::AsItStands },
    { "spxs", Place::Entry, "ls_taxdj", Rule::PriceColumn },
    { "spxs", Place::PendingLines, "ls_dzl", Rule::AsItStands },
    { "spxs", Place::QueryLines, "gl_dzl", Rule::PriceColumn },
    { "spxs", Place::QueryLines, "gl_taxdj", Rule::PriceColumn },
    // Its goods and gift pickers: 含税单价 by the tax setting, 打折率 and
    // 折后价 by the discount setting, both as they stand.
    { "spxs", Place::Staged, "ts_taxdj", Rule::AsItStands },
    { "spxs", Place::Staged, "ts_dzl", Rule::AsItStands },
    { "spxs", Place::Staged, "g_sj", Rule::AsItStands },
    { "spxs", Place::GiftStaged, "ts_taxdj", Rule::AsItStands },
    { "spxs", Place::GiftStaged, "ts_dzl", Rule::AsItStands },
    { "spxs", Place::GiftStaged, "g_sj", Rule::AsItStands },
    // Its line editor: the discount box and the price after it as the
    // setting stands, the tax boxes by the price-column rule.
    { "spxs", Place::Editor, "tdzl", Rule::AsItStands },
    { "spxs", Place::Editor, "lzhj", Rule::AsItStands },
    { "spxs", Place::Editor, "ttax", Rule::PriceColumn },
    { "spxs", Place::Import, "ls_dzl", Rule::AsItStands },
    { "spxs", Place::ImportLines, "ls_dzl", Rule::AsItStands },
    // Sales order: as the bill for the entry grid, the pending lines, the
    // picker and the editor; the query's 折扣 by the setting as it stands.
    { "spdd", Place::Entry, "ls_dzl", Rule::AsItStands },
    { "spdd", Place::Entry, "dj", Rule::AsItStands },
    { "spdd", Place::Entry, "ls_taxdj", Rule::PriceColumn },
    { "spdd", Place::PendingLines, "ls_dzl", Rule::AsItStands },
    { "spdd", Place::QueryLines, "ls_dzl", Rule::AsItStands },
    { "spdd", Place::DetailView, "ls_dzl", Rule::AsItStands },
    { "spdd", Place::Staged, "ts_taxdj", Rule::AsItStands },
    { "spdd", Place::Staged, "ts_dzl", Rule::AsItStands },
    { "spdd", Place::Staged, "g_sj", Rule::AsItStands },
    { "spdd", Place::Editor, "tdzl", Rule::AsItStands },
    { "spdd", Place::Editor, "lzhj", Rule::AsItStands },
    { "spdd", Place::Editor, "ttax", Rule::PriceColumn },
    // Sales return: every discount column and box by the price-column rule;
    // its picker's 含税单价 by the tax setting as it stands.
    { "xsth", Place::Entry, "th_dzl", Rule::PriceColumn },
    { "xsth", Place::Entry, "th_taxdj", Rule::PriceColumn },
    { "xsth", Place::PendingLines, "th_dzl", Rule::PriceColumn },
    { "xsth", Place::QueryLines, "gl_dzl", Rule::PriceColumn },
    { "xsth", Place::Staged, "ts_taxdj", Rule::AsItStands },
    { "xsth", Place::Staged, "ts_dzl", Rule::PriceColumn },
    { "xsth", Place::Editor, "tdzl", Rule::PriceColumn },
    { "xsth", Place::Editor, "ttax", Rule::PriceColumn },
    // Purchase receipt, return and order: the discount columns of their
    // grids and of the order import as the setting stands; the pickers and
    // line editors, and every tax column, by the price-column rule.
    { "cgjh", Place::Entry, "jh_dzl", Rule::AsItStands },
    { "cgjh", Place::Entry, "jh_taxdj", Rule::PriceColumn },
    { "cgjh", Place::PendingLines, "jh_dzl", Rule::AsItStands },
    { "cgjh", Place::QueryLines, "gl_dzl", Rule::AsItStands },
    { "cgjh", Place::Staged, "ts_dzl", Rule::PriceColumn },
    { "cgjh", Place::Staged, "ts_taxdj", Rule::PriceColumn },
    { "cgjh", Place::Editor, "tdzl", Rule::PriceColumn },
    { "cgjh", Place::Editor, "ttax", Rule::PriceColumn },
    { "cgjh", Place::Import, "jh_dzl", Rule::AsItStands },
    { "cgjh", Place::ImportLines, "jh_dzl", Rule::AsItStands },
    { "cgth", Place::Entry, "th_dzl", Rule::AsItStands },
    { "cgth", Place::Entry, "th_taxdj", Rule::PriceColumn },
    { "cgth", Place::PendingLines, "th_dzl", Rule::AsItStands },
    { "cgth", Place::QueryLines, "gl_dzl", Rule::AsItStands },
    { "cgd", Place::Entry, "jh_dzl", Rule::AsItStands },
    { "cgd", Place::Entry, "jh_taxdj", Rule::PriceColumn },
    { "cgd", Place::PendingLines, "jh_dzl", Rule::AsItStands },
    { "cgd", Place::DetailView, "jh_dzl", Rule::AsItStands },
    { "cgd", Place::Editor, "tdzl", Rule::PriceColumn },
};
// clang-format on

class SettingsColumnsFormTest : public kavtest::StockFormTest {
protected:
    void SetUp() override
    {
        StockFormTest::SetUp();
        // Every goods item is offered by every picker, the return's too.
        acc.session().settings.values.insert("cs_xt", "0");
        acc.session().settings.values.insert("cs_kc", "1");
        acc.session().settings.canSeeCbj = acc.session().settings.canSeeXsj = true;
    }

    // The window of the kind named, shown; the return has its customer.
    std::unique_ptr<kav::DocFrameForm> window(const QString& name)
    {
        const QString form = QStringLiteral("TF_") + name.left(1).toUpper() + name.mid(1);
        QDialog* d = kav::FormRegistry::instance().create(form, acc.session(), nullptr, &prompt);
        std::unique_ptr<kav::DocFrameForm> w(dynamic_cast<kav::DocFrameForm*>(d));
        if (!w) {
            delete d;
            ADD_FAILURE() << form.toStdString();
            return w;
        }
        w->show();
        if (auto* ret = dynamic_cast<kav::TF_Xsth*>(w.get()))
            ret->setParty("100001", acc.db().value("select kh_name from qmv_khxx where kh_sn='100001'"));
        return w;
    }

    static bool boxShown(kav::DocLineEditorDialog* e, const QString& name)
    {
        QWidget* box = name == "tdzl" ? static_cast<QWidget*>(e->tdzl)
            : name == "ttax"          ? static_cast<QWidget*>(e->ttax)
                                      : static_cast<QWidget*>(e->lzhj);
        return box->isVisibleTo(e);
    }

    // Whether the window `name` shows each place of `cases` with both
    // settings holding `text`; the places come back in the order of `cases`.
    std::vector<bool> shown(const QString& name, const std::vector<Case>& cases)
    {
        std::vector<bool> out(cases.size());
        auto w = window(name);
        if (!w)
            return out;
        auto grid = [&w](Place p) -> kav::DataGrid* {
            switch (p) {
            case Place::Entry:
                return w->gridLines;
            case Place::PendingLines:
                return w->cxGrid3View;
            case Place::QueryLines:
                return w->cxGrid32View;
            case Place::DetailView:
                return w->cxGrid5View;
            default:
                return nullptr;
            }
        };
        std::unique_ptr<kav::OrderImportDialog> import;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            if (kav::DataGrid* g = grid(c.place))
                out[i] = g->isColumnShown(c.field);
            if (c.place == Place::Import || c.place == Place::ImportLines) {
                if (!import) {
                    if (name == "spxs")
                        import = std::make_unique<kav::TF_Spxs_ImportDD>(acc.session(), w.get(), &prompt);
                    else
                        import = std::make_unique<kav::TF_Cgjh_ImportDD>(acc.session(), w.get(), &prompt);
                }
                out[i] = (c.place == Place::Import ? import->gridOrderLines : import->gridLines)->isColumnShown(c.field);
            }
        }
        // The picker and the line editor it opens for the first goods item;
        // the gift picker of the sales bill.
        for (const bool gift : { false, true }) {
            bool wanted = false;
            for (const Case& c : cases)
                wanted = wanted || (gift ? c.place == Place::GiftStaged : c.place == Place::Staged || c.place == Place::Editor);
            if (!wanted)
                continue;
            bool opened = false;
            onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
                opened = true;
                for (size_t i = 0; i < cases.size(); ++i)
                    if (cases[i].place == (gift ? Place::GiftStaged : Place::Staged))
                        out[i] = p->cxGrid1View->isColumnShown(cases[i].field);
                if (!gift) {
                    ASSERT_GT(p->gridGoods->rowCount(), 0) << name.toStdString();
                    p->gridGoods->setCurrentRow(0);
                    auto* sel = p->gridGoods->view()->selectionModel();
                    sel->clearSelection();
                    sel->select(p->gridGoods->model()->index(0, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    bool edited = false;
                    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                        edited = true;
                        for (size_t i = 0; i < cases.size(); ++i)
                            if (cases[i].place == Place::Editor)
                                out[i] = boxShown(e, cases[i].field);
                        e->reject();
                    });
                    p->btnSele->click();
                    EXPECT_TRUE(edited) << name.toStdString();
                }
                prompt.answers.push_back(kav::Prompt::Answer::No);
                p->btnCancel->click();
            });
            if (gift)
                static_cast<kav::TF_Spxs*>(w.get())->btnZpAdd->click();
            else
                w->btnAddOld->click();
            EXPECT_TRUE(opened) << name.toStdString() << (gift ? " gifts" : "");
            prompt.answers.clear();
        }
        w->service().discardDraft(w->djh());
        return out;
    }
};

// Each place of each window shows for the texts its rule counts as on: an
// empty setting shows the price-column places and hides the others.
TEST_F(SettingsColumnsFormTest, EachPlaceReadsItsSettingByItsRule)
{
    const char* const names[] = { "spxs", "spdd", "xsth", "cgjh", "cgth", "cgd" };
    for (const char* text : { "", "0", "1", "True", "False", "false", "-1" }) {
        for (const char* setting : { "cs_hs", "cs_jhzk" })
            acc.session().settings.values.insert(setting, QString::fromUtf8(text));
        for (const char* name : names) {
            std::vector<Case> cases;
            for (const Case& c : kCases)
                if (QString::fromUtf8(c.window) == QString::fromUtf8(name))
                    cases.push_back(c);
            const std::vector<bool> got = shown(QString::fromUtf8(name), cases);
            for (size_t i = 0; i < cases.size(); ++i)
                EXPECT_EQ(got[i], expected(cases[i].rule, QString::fromUtf8(text)))
                    << name << " " << placeName(cases[i].place) << " " << cases[i].field << " with \"" << text
                    << "\"";
        }
    }
}

} // namespace
