#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace kav {

class Session;

// The module forms the main window can open, by their class name ("TF_Cgjh").
// Each module's forms library registers its windows at start-up; a name that
// nobody registered is a module not yet provided.
class FormRegistry {
public:
    using Factory = std::function<QDialog*(Session&, QWidget* parent)>;

    static FormRegistry& instance();
    void add(const QString& formName, Factory factory);
    bool has(const QString& formName) const;
    // nullptr when the form is not registered.
    QDialog* create(const QString& formName, Session& session, QWidget* parent) const;

private:
    QHash<QString, Factory> factories_;
};

}  // namespace kav
