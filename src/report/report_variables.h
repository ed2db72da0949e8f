#pragma once

// Header-only on purpose: headless logic (the print binding) builds these
// values without linking the report engine, and a form hands them over with
// Report::applyVariables.

#include <QList>
#include <QPair>
#include <QString>

namespace kav {

// Named report variables as plain text. A value is printed exactly as given,
// never read as an expression, so quotes or brackets in a customer's name
// print as they are.
struct ReportVariables {
    // True: the template's own variables are dropped before these are set.
    bool replaceAll = false;
    QList<QPair<QString, QString>> values;

    // Sets or overwrites one value (names compare without case), keeping the
    // order of first setting.
    void set(const QString& name, const QString& value)
    {
        for (auto& v : values) {
            if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
                v.second = value;
                return;
            }
        }
        values.append({ name, value });
    }
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QString value(const QString& name) const
    {
        const int i = indexOf(name);
        return i >= 0 ? values[i].second : QString();
    }
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

} // namespace kav
