#pragma once

#include "core/lookups.h"

#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The serial-number row editor, the movement history of one serial number
// and the document query by serial number, goods or party.
class SerialTools {
public:
    SerialTools(Session& session, Prompt& prompt);

    // The choices of the serial-number row editor, in this order.
    static QStringList actions();
    // Keeps (t_sl 1), cancels (t_sl 0) or, after the question, deletes serial
    // row `id`. False when the operator declined a deletion.
    bool setSerial(qint64 id, const QString& action);

    // Every ledger row whose serial list holds `serial`, newest first.
    SqlQuery history(const QString& serial) const;
    // Document rows carrying serial numbers that match `key` (serial, goods
    // code, name or short code) and `party` (code or name); nothing when the
    // key is empty.
    SqlQuery documents(const QString& key, const QString& party) const;

private:
    Session& session_;
    Prompt& prompt_;
};

inline const QString kKeepSerial = QStringLiteral("保留序列号");
inline const QString kCancelSerial = QStringLiteral("取消序列号");
inline const QString kDeleteSerial = QStringLiteral("删除序列号");
inline const QString kDeleteSerialQuestion = QStringLiteral("序列号删除之后不能恢复，确认删除吗？");

} // namespace kav
