#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/grid_query.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The refusal of an empty quantity box of the label window.
inline const QString kCountRequired = QStringLiteral("请输入打印数量！");

// The barcode label queue ("条码打印"): goods with the number of labels
// wanted (qmv_tm), kept between sessions and after printing, and the labels
// of one print (qmv_txm, one row a label).
class BarcodeLabels {
public:
    BarcodeLabels(Session& session, Prompt& prompt);

    // The queue in its order, with each goods' name, barcode and retail price.
    static QString queueSql();
    // The enabled goods that have a barcode (the pseudo goods left out).
    static QString goodsSql();
    // The goods panel's search: name, short code, code or barcode contains
    // the trimmed key.
    static FilterGroup goodsSearch(const QString& key);

    // "增加(F4)": the goods with the typed code gets the number of labels in
    // `countText` (the quantity box) more (after the question when it is
    // queued already), or joins the queue with them. False when refused or
    // answered No.
    bool addByCode(const QString& codeText, const QString& countText);
    // "确定(F5)" of the goods panel: every goods chosen, in order, gets the
    // number in `countText` more labels without a question. False when the
    // number is refused.
    bool addGoods(const QStringList& codes, const QString& countText);
    // The queue row as the window shows it: its identity, goods and number.
    static ShownRow queueRow(Db& db, qint64 queueId);
    static const QStringList& queueColumns();
    // "保存(F5)" of the number dialog over the queue row as it showed it;
    // refused below 0, and when another PC removed the row (or queued the
    // goods anew) or changed its number meanwhile.
    bool setCount(const ShownRow& row, int count);
    bool setCount(qint64 queueId, int count);
    // "删除": the goods of the row the list showed leaves the queue after the
    // question; refused when another PC removed the row meanwhile.
    bool remove(const ShownRow& row);
    bool remove(const QString& goods);

    // "打印": rebuilds the label table from the queue (a goods' number read as
    // a whole number; 0 or less prints nothing) and returns the labels in
    // order, each the queued goods' row with its barcode as tm_code.
    Rows prepareLabels();

    // The label template under report/.
    static QString templateFile() { return QStringLiteral("txm.fr3"); }

private:
    // The number of the quantity box; nothing (after the message) when the
    // box holds none.
    std::optional<int> count(const QString& countText);
    void raise(const QString& goods, int count);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
