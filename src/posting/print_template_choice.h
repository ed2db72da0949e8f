#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class Session;

// The choice of template variant before a sales bill ("spxs") or a purchase
// receipt ("cgjh") is printed. The choice is written into the loaded settings
// (ReportFiles) at once and holds until the settings are loaded again.
class PrintTemplateChoice {
public:
    PrintTemplateChoice(Session& session, const QString& kind);

    // Captions of the offered variants, in order.
    QStringList captions() const;
    // The variant the next printout uses (an empty choice becomes the first).
    int current();
    void choose(int index);
    // The template file of the kind as it stands.
    QString file() const;

private:
    QString& slot() const;
    QStringList files() const;

    Session& s_;
    bool sales_;
};

} // namespace kav
