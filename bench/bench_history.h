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

// Opens a fresh account set for a benchmark in `session`: the file
// data/<fileName> of its program folder, or, when KAV_BENCH_SERVER names a
// server location ("postgresql://user@host:port/database", an existing
// database the benchmark may fill), every table made anew on that server.
// The same benchmarks so measure both engines.
void openBenchAccountSet(kav::Session& session, const QString& fileName);
QString goodsCode(int g);

// A fresh account set of a benchmark file's own: a temporary program folder
// whose set data/qmv.mdb (or the KAV_BENCH_SERVER database) is open in
// `session`, with admin logged in. The file's set fills it.
struct BenchSet {
    BenchSet();
    QTemporaryDir dir;
    std::unique_ptr<kav::Session> session;
};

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
