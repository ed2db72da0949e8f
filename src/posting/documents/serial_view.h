#pragma once

#include <QString>

namespace kav {

class Session;

// What the serial-number view shows of a goods item.
struct SerialViewGoods {
    QString code, name, model, colour;
};

// The goods row of `code`; empty fields when there is none.
SerialViewGoods serialViewGoods(Session& session, const QString& code);

} // namespace kav
