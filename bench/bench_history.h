#pragma once
// A generated account set with years of history, shared by the benchmarks.
//
// KAV_BENCH_ROWS (or KAV_BENCH_APPROVAL_ROWS) sets the number of stock-ledger
// rows (default 1,000,000) over 5,000 goods in 3 warehouses and the two years
// 2024 and 2025; every five rows are one document with a party-ledger row
// (250 parties) and a cash row (4 accounts). The running balances of the
// stock ledger, the parties and the accounts are replayed, as postings leave
// them.
#include "core/session.h"

#include <QTemporaryDir>

#include <memory>

namespace kavbench {

constexpr int kGoods = 5000;
constexpr int kCustomers = 200; // as many as the generated party rows name
constexpr int kSuppliers = 50;

qint64 historyRows();
QString goodsCode(int g);

class History {
public:
    History();
    kav::Session& session() { return *session_; }

private:
    void generate(qint64 rows);

    QTemporaryDir dir_;
    std::unique_ptr<kav::Session> session_;
};

// One history per benchmark process, made on first use.
History& history();

} // namespace kavbench
