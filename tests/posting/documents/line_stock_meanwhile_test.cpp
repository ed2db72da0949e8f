// The line editors that take goods out of a warehouse check the quantity
// against the stock. Another PC sells the goods after the editor opened, or
// while the operator reads one of the check's questions: the check decides
// on the stock as it stands when the line is written, so the line is refused
// with the check's own text (or, where the check would now ask a question it
// did not ask, with the text that the stock changed meanwhile) and nothing
// is written. A question the operator answered stands when the check is made
// again. Every kind whose line check reads the stock; both engines.
#include "approval_fixture.h"

#include "meanwhile.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgth.h"
#include "sales/spxs.h"
#include "stock/bmly_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/scrk_doc.h"

#include <memory>

using namespace kav;

namespace kavtest {
namespace {

class LineStockMeanwhileTest : public ApprovalTest { };

struct StockKind {
    const char* code;
    const DocKind& (*kind)();
    // The check's refusal of a quantity above the stock (negative stock not allowed).
    QString refusal;
    // The check asks about a serial number not in the warehouse.
    bool asksSerials;
};

const std::vector<StockKind>& stockKinds()
{
    static const std::vector<StockKind> kinds {
        { "XS", salesBillKind, spxs::kNoStock, true },
        { "XS gifts", salesGiftKind, spxs::kGiftNoStock, true },
        { "CT", purchaseReturnKind, cgth::kStockRefused, true },
        { "DB", stockTransferKind, QStringLiteral("调拨数量不能大于库存数量，重新输入！"), true },
        { "LY", requisitionKind, bmly::kStockRefused, true },
        { "ST", productionReturnKind, scrk::kReturnStockRefused, false },
    };
    return kinds;
}

// How the other PC takes the stock, and when.
enum class When { BeforeConfirm, DuringQuestion };

struct Scene {
    const char* name;
    bool negativeAllowed; // cs_kc
    double stock; // of the goods in W1 before
    double qty; // typed
    bool serial; // one serial number not in the warehouse typed (the quantity becomes 1)
    double sold; // what the other PC's approved sale takes
    When when;
    // The refusal expected: the kind's own, the stock-changed text, or none (written).
    enum class Told { KindsRefusal, StockChanged, Nothing } told;
};

TEST_F(LineStockMeanwhileTest, TheLineIsCheckedOnTheStockAsItStandsWhenItIsWritten)
{
    using T = Scene::Told;
    const Scene scenes[] = {
        // Sold after the editor opened: refused with the check's text.
        { "sold before confirm", false, 10, 6, false, 8, When::BeforeConfirm, T::KindsRefusal },
        // Sold while a question of the check was open: the check made again
        // inside the write refuses with its own text.
        { "sold during the serial question", false, 10, 1, true, 10, When::DuringQuestion, T::KindsRefusal },
        // Negative stock allowed: the check would now ask about negative
        // stock, which it cannot ask inside the write: refused, try again.
        { "negative stock question now due", true, 10, 1, true, 10, When::DuringQuestion, T::StockChanged },
        // The negative-stock question answered Yes stands when the check is
        // made again on a stock lower still.
        { "negative stock answered", true, 4, 6, false, 2, When::DuringQuestion, T::Nothing },
        // Enough left: written.
        { "enough left", false, 10, 6, false, 3, When::BeforeConfirm, T::Nothing },
    };
    int made = 0;
    // A goods item staged in the picker, and a new line of the entry tab.
    for (const LineEditMode mode : { LineEditMode::StageAdd, LineEditMode::New })
        for (const StockKind& sk : stockKinds()) {
            const DocKind& k = sk.kind();
            const QString table = mode == LineEditMode::StageAdd ? k.stagingTable : k.lineTable;
            for (const Scene& sc : scenes) {
                if (sc.serial && !sk.asksSerials)
                    continue;
                const QString name = QString::fromLatin1(sk.code)
                    + (mode == LineEditMode::StageAdd ? QStringLiteral(" staged, ") : QStringLiteral(" new line, "))
                    + QString::fromLatin1(sc.name);
                std::shared_ptr<LineEditor> editor;
                QString sale;
                // Goods of their own, with a stock card of this scene alone.
                const QString goods = QStringLiteral("G%1").arg(++made);
                QString told;
                if (sc.told == T::KindsRefusal)
                    told = sk.refusal;
                else if (sc.told == T::StockChanged)
                    told = LineEditor::kStockChanged;
                runMeanwhile(s(), prog.dir(),
                    { MeanwhileCase(
                        name,
                        [&] {
                            setting(QStringLiteral("cs_kc"), sc.negativeAllowed ? "True" : "False");
                            addGoods(goods);
                            stockIn(goods, sc.stock, 5, "2025-02-01 09:00");
                            sale = this->sale("XS", "2025-03-01 07:00", { { goods, 100, sc.sold } }, 0);
                        },
                        [&](Prompt&) {
                            editor = std::make_shared<LineEditor>(s(), k,
                                LineEditorTarget { mode, goods, 0, "", "2025-03-01", W1, QStringLiteral("100001") });
                            editor->priceChanged(100);
                            editor->quantityChanged(sc.qty);
                            if (sc.serial)
                                editor->serialsChanged(QStringLiteral("S-NOT-HERE"));
                        },
                        [&](Session& other) {
                            ScriptedPrompt there;
                            ASSERT_EQ(
                                DocumentService(other, salesBillKind()).approve(there, sale), ApproveResult::Posted)
                                << there.texts().join('|').toStdString();
                        },
                        sc.when == When::DuringQuestion, [&](Prompt& p) { return editor->confirm(p); }, told) });
                // Refused: no row of the goods but the sale's; written: the one row.
                EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where g_sn=?%2")
                                   .arg(table, mode == LineEditMode::New ? QStringLiteral(" and gl_djh<>?") : QString()),
                              mode == LineEditMode::New ? Params { goods, sale } : Params { goods }),
                    told.isEmpty() ? "1" : "0")
                    << name.toStdString();
            }
        }
}

} // namespace
} // namespace kavtest
